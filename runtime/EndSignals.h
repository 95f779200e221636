// SIGTERM, SIGINT and SIGHUP (a desktop logout, a Ctrl+C in the terminal)
// ask the program to end as a close request does.
//
// The handler only records the request and writes one byte to a pipe, both
// safe in a signal handler; everything else runs on the program's own thread.
// The current window takes the request at its next event as one close request,
// queued behind the input that came before it (Window.cpp); a request that
// comes before any window is open (during start-up, while the data file's key
// is derived) waits for the first window's first event. The user-interface
// layer watches the pipe's read end so that its wait for input wakes up.
//
// Further signals change nothing: the request is made once and stays made, so
// a second signal during the shut-down only writes to the pipe again (a full
// pipe drops the byte). A signal that was ignored when the program started
// (nohup, a background job) stays ignored.
#pragma once

// Installs the handlers; a second call does nothing. When the pipe cannot be
// made, no handler is installed and the signals keep their default action.
void InstallEndSignals();

// Whether one of the three signals has come since InstallEndSignals.
bool EndSignalReceived();

// The pipe's read end, readable once a signal has come; -1 before
// InstallEndSignals or when it installed nothing. Never closed.
int EndSignalFd();

// Reads what the pipe holds, so that its read end waits again.
void DrainEndSignalFd();
