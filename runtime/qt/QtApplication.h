// The one QApplication of the program, made the first time the user interface
// is needed (a message box or a window), so that a run that shows nothing
// never connects to a display.
//
// When no display can be opened, the program says so on standard error and
// halts with exit code 2; it never aborts with a core dump.
#pragma once

class QApplication;

QApplication& EnsureApplication();
