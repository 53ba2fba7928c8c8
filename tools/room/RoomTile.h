#pragma once

#include "server/RoomStatus.h"

#include <QPushButton>

// One candidate's tile in the proctor's window: number, name, answered/total and time left,
// coloured by state. A button, so the keyboard reaches it (Tab) and a screen reader reads its
// whole line.
class RoomTile : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kWidth = 132;
    static constexpr int kHeight = 66;

    explicit RoomTile(QWidget* parent = nullptr);
    void showEntry(const server::RoomEntry& entry);

    // Background colour of a state: grey logged in, blue answering, green submitted, red silent.
    static QString colourOf(server::RoomEntry::State state);
};
