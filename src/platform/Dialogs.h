#pragma once

#include <QString>
#include <optional>

namespace platform {

enum class Icon { None, Warning, Error, Information };
// YesNoDefaultNo: 是 and 否 with 否 as the default, for a question whose 是 cannot be undone.
// OkClosing: an OK box that closes itself after kClosingSeconds, for a last word before the
// program ends on a machine nobody may be watching.
enum class Buttons { Ok, YesNo, OkCancel, YesNoDefaultNo, OkClosing };
inline constexpr int kClosingSeconds = 5;
inline bool asksYesNo(Buttons b)
{
    return b == Buttons::YesNo || b == Buttons::YesNoDefaultNo;
}
enum class Answer { Ok, Cancel, Yes, No };

// Every message and input box of the program goes through this interface, so that tests can
// script the answers and read back what was shown.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A box without a title of its own passes an empty title and is shown as "Orlivane".
    Answer message(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                   Buttons buttons = Buttons::Ok)
    {
        return showMessage(text, title, icon, buttons);
    }

    // Returns the entered text, or nothing when the box was cancelled. A password box echoes '*'.
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& initial = {}, bool password = false)
    {
        return showInput(prompt, title, initial, password);
    }

    static QString titleOrDefault(const QString& title);

protected:
    virtual Answer showMessage(const QString& text, const QString& title, Icon icon,
                               Buttons buttons) = 0;
    virtual std::optional<QString> showInput(const QString& prompt, const QString& title,
                                             const QString& initial, bool password) = 0;
};

// Real Qt boxes, parented to the active window.
class QtDialogs : public Dialogs
{
public:
protected:
    Answer showMessage(const QString& text, const QString& title, Icon icon,
                       Buttons buttons) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& initial, bool password) override;
};

} // namespace platform
