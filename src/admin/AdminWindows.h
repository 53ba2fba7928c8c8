#pragma once

class WindowRegistry;

// Registers the administration windows with the window registry.
void registerAdminWindows(WindowRegistry& windows);
