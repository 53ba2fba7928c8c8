#include "Dialogs.h"

#include "PasswordEcho.h"

#include "ScreenText.h"
#include "Twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace platform {

namespace {

// Moves a box that would cover the edit boxes of its window (a box asking to check what was typed
// must leave it in sight) below them, or above them where there is no room below.
void keepClearOfInputs(QMessageBox& box)
{
    QWidget* window = box.parentWidget();
    if (!window)
        return;
    QRect inputs;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible())
            inputs |= QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    if (inputs.isEmpty())
        return;
    box.adjustSize();
    const QScreen* screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect place(QPoint(0, 0), box.frameSize());
    place.moveCenter(window->frameGeometry().center());
    if (!place.intersects(inputs))
        return;
    const int gap = box.fontMetrics().height();
    place.moveTop(inputs.bottom() + gap);
    if (area.isValid() && place.bottom() > area.bottom())
        place.moveBottom(inputs.top() - gap);
    if (area.isValid())
        place.moveTop(
            qBound(area.top(), place.top(), qMax(area.top(), area.bottom() - place.height())));
    box.move(place.topLeft());
}

// The window a box belongs to: the active one, or, between two boxes when no window is active
// yet, the program's visible window, so that the box stands over it at its scale.
QWidget* boxParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

} // namespace

QString Dialogs::titleOrDefault(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Orlivane") : title;
}

base::Error withoutPaths(const base::Error& error)
{
    // A quoted text with a folder separator in it: “/home/…/vexa.mdb”, “c:\考试结果\…”.
    static const QRegularExpression quotedPath(QStringLiteral("“([^”]*[/\\\\][^”]*)”"));
    base::Error plain = error;
    QStringList details;
    if (!error.detail.isEmpty())
        details << error.detail;
    QRegularExpressionMatchIterator it = quotedPath.globalMatch(error.message);
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        const QString name =
            QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        plain.message.replace(QStringLiteral("“%1”").arg(path), QStringLiteral("“%1”").arg(name));
        if (!details.join(QLatin1Char('\n')).contains(path))
            details << path;
    }
    plain.detail = details.join(QLatin1Char('\n'));
    return plain;
}

Answer Dialogs::failure(const base::Error& raw, const QString& more, const QString& title,
                        Icon icon, Buttons buttons)
{
    const base::Error error = withoutPaths(raw);
    if (!error.detail.isEmpty())
        std::fprintf(stderr, "%s\n",
                     qPrintable(titleOrDefault(title) + QStringLiteral("：") + error.message +
                                QStringLiteral(" 详细信息：") + error.detail));
    return showMessage(error.message + more, title, icon, buttons, error.detail);
}

Answer QtDialogs::showMessage(const QString& text, const QString& title, Icon icon, Buttons buttons,
                              const QString& detail)
{
    QMessageBox box(boxParent());
    box.setObjectName(QStringLiteral("MessageBox")); // found by name in automated runs
    // At the scale of the window it belongs to: a candidate's box as large as the candidate's
    // windows.
    box.setFont(scaledApplicationFont(box.parentWidget()));
    box.setWindowTitle(titleOrDefault(title));
    box.setTextFormat(Qt::PlainText); // typed texts quoted in a message are never markup
    box.setText(toScreen(text));
    // Behind the box's 详细信息 button, for the proctor: the candidate reads the plain message.
    if (!detail.isEmpty())
        box.setDetailedText(toScreen(detail));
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
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::OkClosing:
        box.setStandardButtons(QMessageBox::Ok);
        QTimer::singleShot(kClosingSeconds * 1000, &box, [&box] { box.accept(); });
        break;
    }
    keepClearOfInputs(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return asksYesNo(buttons) ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> QtDialogs::showInput(const QString& prompt, const QString& title,
                                            const QString& initial, bool password)
{
    QInputDialog dialog(boxParent());
    dialog.setObjectName(QStringLiteral("InputBox")); // found by name in automated runs
    dialog.setFont(scaledApplicationFont(dialog.parentWidget()));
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
