// Session tests: the whole program in a child process, on Qt's offscreen
// platform, played by a script, with its boxes logged.
//
// The child starts in the session's working directory with QT_QPA_PLATFORM set
// to offscreen, QEL_TEST_LOG naming the box log and the session's own
// variables set, and calls `program`, which is expected to end the process
// (the program's entry point halts); if it returns, the child exits with 0.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/Player.h"

namespace player {

struct SessionOptions {
  std::string workDir;  // made when missing; empty: a new temporary directory
  std::vector<std::pair<std::string, std::string>> environment;
  int timeoutSeconds = 60;
  // A signal that the session sends to the program, as another program would,
  // once a line of the log begins with `signalAfterLine`; 0 sends none.
  int sendSignal = 0;
  std::string signalAfterLine;
};

struct SessionResult {
  int exitCode = -1;  // 128 + the signal when a signal ended it; -1 after a timeout
  bool timedOut = false;
  std::vector<std::string> log;  // the box log, one line a box, and the player's lines
  std::string errors;            // what the program wrote on standard error
  std::string workDir;           // where it ran, for the files it left behind
};

SessionResult RunSession(const Script& script, void (*program)(),
                         const SessionOptions& options = {});

}  // namespace player
