/*
 * Draws one room entry on a fixed-size button that takes focus from both Tab and click. showEntry
 * sets the visible three-line text, a tooltip with host and paper, a fuller accessible name for
 * screen readers, and a style sheet. The style sheet's background comes from colourOf for the
 * entry's state.
 */
#include "room/RoomTile.h"

RoomTile::RoomTile(QWidget* parent) : QPushButton(parent)
{
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
}

QString RoomTile::colourOf(server::RoomEntry::State state)
{
    switch (state) {
    case server::RoomEntry::State::LoggedIn:
        return QStringLiteral("#d9d9d9");
    case server::RoomEntry::State::Answering:
        return QStringLiteral("#9cc3e6");
    case server::RoomEntry::State::Submitted:
        return QStringLiteral("#a9d18e");
    case server::RoomEntry::State::Silent:
        return QStringLiteral("#f4a6a6");
    }
    // An empty colour is returned only for a value outside the four enumerators.
    return {};
}

void RoomTile::showEntry(const server::RoomEntry& entry)
{
    const server::ProgressEvent& e = entry.event;
    const QString state = server::RoomEntry::label(entry.state());
    // The lines are number and name; state with answered/total; and time left. For example, 12
    // answered of 40 shows "12/40".
    setText(QStringLiteral("%1 %2\n%3  %4/%5\n剩余 %6")
                .arg(e.studentNo, e.studentName, state)
                .arg(e.answered)
                .arg(e.questionCount)
                .arg(entry.timeLeftText()));
    setToolTip(QStringLiteral("考试机 %1，试卷 %2").arg(e.hostName, e.paper));
    // The accessible name spells out answered and total in words, because a screen reader reads it
    // instead of the visible text.
    setAccessibleName(QStringLiteral("%1 %2，%3，已答 %4 题，共 %5 题，剩余 %6，考试机 %7")
                          .arg(e.studentNo, e.studentName, state)
                          .arg(e.answered)
                          .arg(e.questionCount)
                          .arg(entry.timeLeftText(), e.hostName));
    // On focus the border grows from 1 px to 3 px black, so the tile the keyboard is on stands out
    // among the coloured tiles.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #808080; "
                                 "text-align: left; padding: 2px; }"
                                 "QPushButton:focus { border: 3px solid #000000; }")
                      .arg(colourOf(entry.state())));
}
