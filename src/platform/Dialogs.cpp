#include "Dialogs.h"

#include "PasswordEcho.h"

#include "ScreenText.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace platform {

QString Dialogs::titleOrDefault(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Orlivane") : title;
}

Answer QtDialogs::showMessage(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox")); // found by name in automated runs
    box.setWindowTitle(titleOrDefault(title));
    box.setTextFormat(Qt::PlainText); // typed texts quoted in a message are never markup
    box.setText(toScreen(text));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> QtDialogs::showInput(const QString& prompt, const QString& title,
                                            const QString& initial, bool password)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputBox")); // found by name in automated runs
    dialog.setWindowTitle(titleOrDefault(title));
    dialog.setLabelText(toScreen(prompt));
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    // A password shows one `*` a character, as every password box of the program does.
    if (password)
        if (auto* edit = dialog.findChild<QLineEdit*>())
            echoStars(edit);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace platform
