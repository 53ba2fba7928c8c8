#pragma once

#include <QString>
#include <optional>

namespace store {
struct SharedState;
}

namespace server {

// Where a candidate stands, as an exam PC tells the room server: on login, when the clock
// starts, every 15 s while answering, and at submission. Progress is no record: an event that
// cannot be sent is dropped.
struct ProgressEvent
{
    enum class State { LoggedIn, Answering, Submitted };

    QString sittingId; // empty before the paper is assembled
    QString hostName;
    QString studentNo;
    QString studentName;
    QString paper;
    int answered = 0;
    int questionCount = 0;
    int secondsLeft = 0;
    State state = State::LoggedIn;

    // The state as the server's progress table writes it.
    static QString stateKey(State state);
    // The state a key of the progress table names; any other key reads as LoggedIn.
    static State stateOfKey(const QString& key);

    // Where the program's candidate stands now: none in practice mode or before a login. With
    // `submitted` the state is Submitted whatever the clock says.
    static std::optional<ProgressEvent> of(const store::SharedState& state, bool submitted = false);
};

} // namespace server
