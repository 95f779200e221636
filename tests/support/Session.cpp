/*
 * Runs a program in a child process under a script and gathers what it leaves: exit code, standard
 * error and log lines. RunSession makes the directories and picks the log path, then hands Play to
 * InChild, which runs it on the child's side. The log file links the two sides: the child appends
 * to it, the watch looks in it for the line that triggers a signal, and the result takes its lines
 * before the scratch directory is removed.
 */
#include "tests/support/Session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"

namespace player {
namespace {

// mkdtemp replaces the six X's in `pattern` itself, so the returned string is the real path. A
// failure aborts, so callers need no check.
std::string MakeTemporaryDirectory(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An empty `start` matches once the log has any line, but not while it is empty.
bool HasLineBeginningWith(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text)) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

// The child's side: enters the working directory, sets the environment, and
// plays the script while the program runs.
int Play(const Script& script, void (*program)(), const std::string& workDir,
         const SessionOptions& options, const std::string& logPath, const std::string& runtimeDir) {
  if (chdir(workDir.c_str()) != 0) return 97;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QEL_TEST_LOG", logPath.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  // Set last and with overwriting on, so a session's own variables can replace even those set
  // above.
  for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
  // Must come before program(): the player looks for the script once, when the QApplication
  // starts.
  PlayWhenStarted(script);
  program();
  return 0;
}

}  // namespace

SessionResult RunSession(const Script& script, void (*program)(), const SessionOptions& options) {
  SessionResult result;
  result.workDir =
      options.workDir.empty() ? MakeTemporaryDirectory("qel-session") : options.workDir;
  std::filesystem::create_directories(result.workDir);
  // Kept apart from the working directory, so the log does not mix with the files a test inspects
  // there.
  const std::string scratch = MakeTemporaryDirectory("qel-session-log");
  const std::string logPath = scratch + "/boxes.log";
  const std::string runtimeDir = scratch + "/runtime";
  mkdir(runtimeDir.c_str(), 0700);

  ChildWatch watch;
  if (options.sendSignal != 0) {
    watch = [&](pid_t child) {
      if (!HasLineBeginningWith(FileBytes(logPath), options.signalAfterLine)) return false;
      kill(child, options.sendSignal);
      return true;
    };
  }
  const ChildRun run =
      InChild([&] { return Play(script, program, result.workDir, options, logPath, runtimeDir); },
              Rights::Same, std::chrono::seconds(options.timeoutSeconds), watch);
  result.timedOut = run.timedOut;
  // After a timeout exitCode keeps its -1. A program ended by SIGTERM (15) gives 143.
  if (!run.timedOut)
    result.exitCode = run.signalNumber != 0 ? 128 + run.signalNumber : run.exitCode;
  result.errors = run.stderrText;
  result.log = Lines(FileBytes(logPath));
  std::filesystem::remove_all(scratch);
  return result;
}

}  // namespace player
