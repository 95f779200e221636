// The error manager and the settings manager: static objects for the whole
// run, set up and shut down by the main routine only.
#pragma once

#include "classlib/ErrorReporter.h"
#include "classlib/SettingsFile.h"

extern ErrorReporter Errors;
extern SettingsFile Settings;
