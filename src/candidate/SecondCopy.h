#pragma once

struct Context;

// Another copy of the program already running: the warning, then this program ends. True when
// that happened; the caller stops.
bool endIfAnotherCopyRuns(Context& ctx);
