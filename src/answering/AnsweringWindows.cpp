#include "AnsweringWindows.h"

#include "app/WindowRegistry.h"

void registerAnsweringWindows(WindowRegistry&) {}
