#pragma once

#include "Context.h"

#include <QWidget>

namespace paper {
class CountdownCaption;
}

// Base of every window. The registry creates a form and runs load() before its first showing.
class Form : public QWidget
{
    Q_OBJECT
public:
    Form(Context& context, const QString& name);

    virtual void load() {}
    const QString& formName() const { return m_name; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // One tick of a countdown on the shared state: the caption for now, from the start of the
    // run and the clock's previous tick.
    QString tickCountdown(paper::CountdownCaption& caption);
    bool event(QEvent* event) override;
    // Enter pressed on a focused push button of the window clicks it, as Space does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    Context& ctx;

private:
    QString m_name;
};
