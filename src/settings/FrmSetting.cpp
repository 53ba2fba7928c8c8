#include "FrmSetting.h"

#include "AccountPanel.h"
#include "FindPanel.h"
#include "PasswordPanel.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "platform/Twips.h"
#include "platform/WindowIcon.h"
#include "platform/WindowStyle.h"
#include "store/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace {
const QString kEditor = WindowNames::kEdit;
}

Frm_Setting::Frm_Setting(Context& context) : Form(context, WindowNames::kSetting)
{
    SST2 = new AccountPanel(context, this);
    Pic1 = new PasswordPanel(context, this);
    Pic2 = new FindPanel(context, this);
    connect(SST2, &AccountPanel::closeRequested, this,
            guardedSlot(ctx.dialogs, this, &Frm_Setting::closeAndEnableEditor));
    connect(Pic1, &PasswordPanel::closeRequested, this,
            guardedSlot(ctx.dialogs, this, &Frm_Setting::closeAndEnableEditor));
    connect(Pic2, &FindPanel::closeRequested, this,
            guardedSlot(ctx.dialogs, this, &Frm_Setting::closeAndEnableEditor));
}

void Frm_Setting::load()
{
    setWindowTitle(QStringLiteral("高级用户设置"));
    platform::loadWindowIcon(
        this, QDir(ctx.state.settings.programDir).filePath(QStringLiteral("icon4.ico")));
    const QRect screenArea = screen()->geometry();
    move(screenArea.left() + screenArea.width() / 3, screenArea.top() + screenArea.height() / 3);
    platform::StripWindowButtons(this);
    // A dialog of the program to the window system (transient for the program's window group),
    // so that a window manager keeps it above the editor that opened it. No Qt parent and no
    // transient parent window: Qt would then count the editor as the active window while the
    // settings window has the focus, and keystrokes would not reach the settings window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SST2->hide();
    Pic1->hide();
    Pic2->hide();
}

// Every showing sets the panel up, also one that finds the window open already (the editor's
// menus show it with another panel number) and one that the window manager does not activate.
void Frm_Setting::setVisible(bool visible)
{
    Form::setVisible(visible);
    if (visible && isVisible()) {
        m_setUpPending = false;
        setUpPanel();
    }
}

bool Frm_Setting::event(QEvent* e)
{
    // The panel is set up when the window becomes active after another window of the program
    // was; closing one of its own message boxes is no new activation.
    if (e->type() == QEvent::WindowDeactivate) {
        QWidget* active = QApplication::activeWindow();
        if (!active || qobject_cast<Form*>(active))
            m_setUpPending = true;
    }
    if (e->type() == QEvent::WindowActivate && m_setUpPending) {
        m_setUpPending = false;
        setUpPanel();
    }
    return Form::event(e);
}

void Frm_Setting::setUpPanel()
{
    using store::SettingsPage;
    const SettingsPage panel = ctx.state.SettingsPanel;
    switch (panel) {
    case SettingsPage::AddUser:
    case SettingsPage::DeleteUser:
    case SettingsPage::UserRights:
        Pic1->hide();
        Pic2->hide();
        SST2->show();
        SST2->setUp(static_cast<int>(panel) - static_cast<int>(SettingsPage::AddUser));
        setWindowTitle(QStringLiteral("高级用户设置"));
        fitTo(SST2, 4575, 3015);
        break;
    case SettingsPage::Password:
        setWindowTitle(QStringLiteral("密码修改"));
        Pic1->setUp();
        fitTo(Pic1, 5175, 1935);
        SST2->hide();
        Pic2->hide();
        Pic1->show();
        break;
    case SettingsPage::Find:
        setWindowTitle(QStringLiteral("记录查询"));
        Pic2->setUp();
        fitTo(Pic2, 6375, 3015);
        SST2->hide();
        Pic1->hide();
        Pic2->show();
        break;
    case SettingsPage::None:
        break;
    }
}

// The panel stands at the window's origin; the window takes the panel's size. Where the fonts
// need more room than the design size, the panel grows so that nothing is cut.
void Frm_Setting::fitTo(QWidget* panel, int widthTwips, int heightTwips)
{
    const QSize design(platform::twipsToPixels(widthTwips, this),
                       platform::twipsToPixels(heightTwips, this));
    const QSize size = design.expandedTo(panel->minimumSizeHint());
    panel->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
}

void Frm_Setting::closeAndEnableEditor()
{
    ctx.windows.hide(formName());
    Form* editor = ctx.windows.find(kEditor);
    if (editor)
        editor->setEnabled(true);
    // Without a window on screen the program would run on unseen, holding the lock that keeps a
    // second copy from starting: it ends instead.
    for (const QString& name : ctx.windows.loadedNames()) {
        const Form* form = ctx.windows.find(name);
        if (form && form->isVisible())
            return;
    }
    ctx.state.closeBank();
    ctx.windows.endProgram(0);
}
