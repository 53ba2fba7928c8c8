/*
 * Builds the progress snapshot an exam PC reports from the shared program state, and converts
 * between progress states and the text keys the server table stores.
 */
#include "server/ProgressEvent.h"

#include "server/ResultDelivery.h"
#include "store/SharedState.h"

#include <algorithm>

namespace server {

QString ProgressEvent::stateKey(State state)
{
    switch (state) {
    case State::LoggedIn:
        return QStringLiteral("logged_in");
    case State::Answering:
        return QStringLiteral("answering");
    case State::Submitted:
        return QStringLiteral("submitted");
    }
    // This line is reached by none of the three listed states; it keeps every path out of the
    // function returning a value.
    return {};
}

ProgressEvent::State ProgressEvent::stateOfKey(const QString& key)
{
    // LoggedIn is left out of the loop because it is also the fallback for an unknown key.
    for (State state : {State::Answering, State::Submitted})
        if (key == stateKey(state))
            return state;
    return State::LoggedIn;
}

std::optional<ProgressEvent> ProgressEvent::of(const store::SharedState& s, bool submitted)
{
    if (!s.paperConfig.LxKs || s.candidate.StudentNo.isEmpty())
        return std::nullopt;
    ProgressEvent e;
    e.hostName = ResultDelivery::hostName();
    e.studentNo = s.candidate.StudentNo;
    e.studentName = s.candidate.StudentName;
    const qint64 examSeconds = qint64(s.paperConfig.JSsj) * 60;
    e.secondsLeft = static_cast<int>(examSeconds);
    e.questionCount = s.paperConfig.totalQuestions();
    // Without a journal, the full exam time and the paper's question total stand, and the state
    // stays LoggedIn.
    if (s.journal) {
        const store::JournalState& j = s.journal->state();
        e.sittingId = j.sittingId;
        e.paper = j.paperLabel;
        e.answered = j.answeredCount();
        e.questionCount = static_cast<int>(j.questions.size());
        // Example: JSsj 90 gives 5400 s; with timeUsed() at 600000 this is 5400 - 600 = 4800. An
        // overrun clamps to 0.
        e.secondsLeft =
            static_cast<int>(std::max<qint64>(0, examSeconds - s.journal->timeUsed() / 1000));
        e.state = j.countdownStarted ? State::Answering : State::LoggedIn;
    }
    if (submitted)
        e.state = State::Submitted;
    return e;
}

} // namespace server
