#pragma once

#include "store/BankWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// A question table in tab-separated text: a header line with the nine columns of the subjects
// table (subjectid, Section, Content, SubjectKey, selectA .. selectE), then one question per
// line, UTF-8. Every line is checked before anything is written into a bank: nine fields, a
// five-digit question id whose sequence numbers run 1, 2, 3, ... within each type, and a key in
// the form of its type. A bad line throws store::StoreError naming the source and the line.
class QuestionFile
{
public:
    static QList<store::BankWriter::Question> parse(const QByteArray& bytes,
                                                    const QString& sourceName);
    // Reads a file (also a Qt resource path) and parses it.
    static QList<store::BankWriter::Question> read(const QString& path);

    // Number of questions of each type 1..4 (index 0 is type 1).
    static std::array<int, 4> countByType(const QList<store::BankWriter::Question>& questions);

    static const QStringList& header();
};
