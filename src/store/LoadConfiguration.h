#pragma once

namespace store {

struct SharedState;

// Opens the question bank in the program folder, opens the three standing recordsets, counts the
// questions of each type and the accounts, and copies the configuration record into PaperConfig.
// Requires the bank to be closed. A missing or unreadable file, a wrong database password, a
// missing or misplaced table column, an empty UserEdit or paper table or a configuration record
// that ConfigurationRecord refuses throws StoreError with a message naming the file and the
// problem; the bank is then closed.
void LoadConfiguration(SharedState& state);

} // namespace store
