#pragma once

#include "base/Error.h"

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
        return showMessage(text, title, icon, buttons, {});
    }

    // A failure told to the user: the error's message in plain words, then `more` (what happens
    // now, what to do). Its technical detail (path, engine text) is kept out of the text: a file
    // quoted with its folders (“/a/b/vexa.mdb”) is named by its file name alone, and the detail
    // with the whole path is shown under the box's 详细信息 button and goes to standard error for
    // the log.
    Answer failure(const base::Error& error, const QString& more, const QString& title,
                   Icon icon = Icon::Error, Buttons buttons = Buttons::Ok);

    // Returns the entered text, or nothing when the box was cancelled. A password box echoes '*'.
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& initial = {}, bool password = false)
    {
        return showInput(prompt, title, initial, password);
    }

    static QString titleOrDefault(const QString& title);

protected:
    // `detail` is empty for a box without technical detail.
    virtual Answer showMessage(const QString& text, const QString& title, Icon icon,
                               Buttons buttons, const QString& detail) = 0;
    virtual std::optional<QString> showInput(const QString& prompt, const QString& title,
                                             const QString& initial, bool password) = 0;
};

// The error as a candidate reads it: every file quoted with its folders in the message named by
// its file name alone, the whole paths added to the detail.
base::Error withoutPaths(const base::Error& error);

// Real Qt boxes, parented to the active window (or the visible one while none is active).
class QtDialogs : public Dialogs
{
public:
protected:
    Answer showMessage(const QString& text, const QString& title, Icon icon, Buttons buttons,
                       const QString& detail) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& initial, bool password) override;
};

} // namespace platform
