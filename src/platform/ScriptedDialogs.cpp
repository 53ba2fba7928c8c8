/*
 * Each box is recorded in `boxes`, then answered from the front of its queue, or with the refusal
 * or OK that the header's rules prescribe.
 */
#include "ScriptedDialogs.h"

namespace platform {

Answer ScriptedDialogs::showMessage(const QString& text, const QString& title, Icon icon,
                                    Buttons buttons, const QString& detail)
{
    // The box is recorded before it is answered, so a refused box can still be read back.
    boxes.append({text, titleOrDefault(title), icon, buttons, false, false, detail});
    // A queued answer is taken whatever the buttons are, so an OK-only box also uses up one queued
    // answer.
    if (!answers.isEmpty())
        return answers.dequeue();
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkClosing:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        unscripted << QStringLiteral("unscripted Yes/No box: ") + text;
        return Answer::No;
    case Buttons::OkCancel:
        unscripted << QStringLiteral("unscripted OK/Cancel box: ") + text;
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::showInput(const QString& prompt, const QString& title,
                                                  const QString&, bool password)
{
    // An input box is recorded as OK/Cancel without an icon; its initial text is not kept.
    boxes.append(
        {prompt, titleOrDefault(title), Icon::None, Buttons::OkCancel, true, password, {}});
    if (!inputs.isEmpty())
        return inputs.dequeue();
    unscripted << QStringLiteral("unscripted input box: ") + prompt;
    return std::nullopt;
}

QStringList ScriptedDialogs::faults() const
{
    // The unscripted boxes come first, then one line for each queue that still holds entries. For
    // example, two unused answers add "2 scripted answer(s) left for boxes never shown".
    QStringList all = unscripted;
    if (!answers.isEmpty())
        all << QStringLiteral("%1 scripted answer(s) left for boxes never shown")
                   .arg(answers.size());
    if (!inputs.isEmpty())
        all << QStringLiteral("%1 scripted input(s) left for boxes never shown").arg(inputs.size());
    return all;
}

} // namespace platform
