#include "Form.h"

#include "WindowRegistry.h"
#include "paper/CountdownCaption.h"
#include "platform/Clock.h"
#include "platform/WindowStyle.h"
#include "store/SharedState.h"

#include <QCloseEvent>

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
