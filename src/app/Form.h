#pragma once

#include "Context.h"

#include <QWidget>

// Base of every window. The registry creates a form and runs load() before its first showing;
// activated() runs from the window's activation event.
class Form : public QWidget
{
    Q_OBJECT
public:
    Form(Context& context, const QString& name);

    virtual void load() {}
    const QString& formName() const { return m_name; }

protected:
    virtual void activated() {}
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter on a focused push button clicks it, as Space does, in every window.
    void keyPressEvent(QKeyEvent* event) override;

    Context& ctx;

private:
    QString m_name;
};
