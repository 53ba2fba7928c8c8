#include "Form.h"

#include "WindowRegistry.h"
#include "platform/WindowStyle.h"

#include <QCloseEvent>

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
