#include "Form.h"

#include "WindowRegistry.h"
#include "platform/WindowStyle.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

Form::Form(Context& context, const QString& name) : QWidget(nullptr), ctx(context), m_name(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(e);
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

void Form::keyPressEvent(QKeyEvent* e)
{
    // A push button outside a dialog leaves Enter to its window; the program's windows treat it
    // as a click of the focused button, so that a candidate answering by keyboard goes on with
    // Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->window() == this && button->isEnabled() && button->isVisible()) {
            e->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
