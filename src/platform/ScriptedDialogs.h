#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>

namespace platform {

// Test double: records every box and answers from queues. When the queue is empty a message
// box gets its affirmative answer (Yes or OK) and an input box is cancelled.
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
    };

    void queueAnswer(Answer a) { answers.enqueue(a); }
    void queueInput(std::optional<QString> text) { inputs.enqueue(std::move(text)); }

    const Box& last() const { return boxes.last(); }
    void clear() { boxes.clear(); }

    QList<Box> boxes;
    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;

protected:
    Answer showMessage(const QString& text, const QString& title, Icon icon,
                       Buttons buttons) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& initial, bool password) override;
};

} // namespace platform
