#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace platform {

// Test double: records every box and answers from queues. It is strict: a box that asks
// something (Yes/No, OK/Cancel, an input box) while its queue is empty was not expected by the
// test; it is refused (No, Cancel, no text) and listed by faults(), which the test harness turns
// into a failed test. So is an answer still queued at the end, for a box that never came. A box
// with only an OK button asks nothing: it is answered OK and read back from boxes.
class ScriptedDialogs : public Dialogs
{
public:
    using Dialogs::input;
    using Dialogs::message;
    struct Box
    {
        QString text;
        QString title; // as shown, so an empty title reads "Orlivane"
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        bool isInput = false;
        bool password = false;
        QString detail; // the technical detail behind the box's 详细信息 button
    };

    void queueAnswer(Answer a) { answers.enqueue(a); }
    void queueInput(std::optional<QString> text) { inputs.enqueue(std::move(text)); }

    const Box& last() const { return boxes.last(); }
    void clear() { boxes.clear(); }

    // Boxes shown without a scripted answer and answers left unused, one line each.
    QStringList faults() const;

    QList<Box> boxes;
    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;
    QStringList unscripted;

protected:
    Answer showMessage(const QString& text, const QString& title, Icon icon, Buttons buttons,
                       const QString& detail) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& initial, bool password) override;
};

} // namespace platform
