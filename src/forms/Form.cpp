#include "Form.h"

#include "WindowRegistry.h"
#include "paper/CountdownCaption.h"
#include "platform/Clock.h"
#include "platform/WindowStyle.h"
#include "store/SharedState.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

Form::Form(Context& context, const QString& name) : QWidget(nullptr), ctx(context), m_name(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QString Form::tickCountdown(paper::CountdownCaption& caption)
{
    store::SharedState& s = ctx.state;
    const store::PaperConfig& c = s.paperConfig;
    const paper::CountdownFacts facts{
        s.StartTime,           s.DurationText,         c.JSsj, c.ZFjs, c.LxKs,
        s.candidate.StudentNo, s.candidate.StudentName};
    return caption.tick(facts, s.ClockNow, ctx.clock.now());
}

void Form::closeEvent(QCloseEvent* e)
{
    // A window without title-bar buttons cannot be closed from outside (Alt+F4 included);
    // any other window is unloaded, as its title-bar close button does.
    e->ignore();
    if (ctx.windows.isEnding() || platform::hasStrippedButtons(this))
        return;
    ctx.windows.unload(m_name);
}

bool Form::event(QEvent* e)
{
    // A push button outside a dialog leaves Enter to its window. Every button of the window is
    // watched from its showing on, so that Enter pressed on the focused button clicks it and
    // a candidate answering by keyboard goes on with Enter. Only keys pressed on the button
    // count: Enter in a text box that moves the focus on is not a click of the next button.
    if (e->type() == QEvent::Show) {
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            button->installEventFilter(this);
    }
    return QWidget::event(e);
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (enter && button && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
