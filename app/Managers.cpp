/*
 * Defines the one error reporter and the one settings file.
 */
#include "app/Managers.h"

ErrorReporter Errors;
SettingsFile Settings;
