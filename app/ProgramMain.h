// The main routine: sets up the error manager, the settings file and the
// dictionary, runs the main window and shuts them down again.
#pragma once

inline constexpr const char* kSettingsFileName = "qel.INI";

void ProgramMain();
