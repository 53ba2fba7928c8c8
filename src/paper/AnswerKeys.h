#pragma once

#include "QuestionType.h"

#include <QString>
#include <QStringList>
#include <optional>

// The keys a question of each type can be graded against, as the bank stores them. The import,
// the bank check and the question editor all judge a key by these functions, so a key one of
// them accepts is never reported by another.
namespace paper {

// The bank's form of a key for a type: letters upper case,
// multiple-choice letters sorted, 正确/错误 and T/F as Y/N; nothing when the key has no such form.
std::optional<QString> normalKey(QuestionType type, const QString& key);

// What is wrong with a key of a type given the question's options A..E (a key that names an
// option without text is wrong); empty when nothing. Forms that normalKey converts are accepted.
QString keyProblem(QuestionType type, const QString& key, const QStringList& options);

// What is wrong with a key as the bank holds it: keyProblem, and further a key that is not
// written in the bank's form (letter case aside), such as "T" for "Y" or "BA" for "AB".
QString storedKeyProblem(QuestionType type, const QString& key, const QStringList& options);

} // namespace paper
