#include "CandidateWindows.h"

#include "app/WindowRegistry.h"

void registerCandidateWindows(WindowRegistry&) {}
