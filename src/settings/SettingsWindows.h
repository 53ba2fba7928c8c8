#pragma once

class WindowRegistry;

// Registers the windows of this folder with the window registry.
void registerSettingsWindows(WindowRegistry& windows);
