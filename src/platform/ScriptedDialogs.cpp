#include "ScriptedDialogs.h"

namespace platform {

Answer ScriptedDialogs::showMessage(const QString& text, const QString& title, Icon icon,
                                    Buttons buttons)
{
    boxes.append({text, titleOrDefault(title), icon, buttons, false, false});
    if (!answers.isEmpty())
        return answers.dequeue();
    return asksYesNo(buttons) ? Answer::Yes : Answer::Ok;
}

std::optional<QString> ScriptedDialogs::showInput(const QString& prompt, const QString& title,
                                                  const QString&, bool password)
{
    boxes.append({prompt, titleOrDefault(title), Icon::None, Buttons::OkCancel, true, password});
    if (!inputs.isEmpty())
        return inputs.dequeue();
    return std::nullopt;
}

} // namespace platform
