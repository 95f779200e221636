#include "tests/support/Session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace player {
namespace {

std::string MakeTemporaryDirectory(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLineBeginningWith(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text)) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

[[noreturn]] void RunChild(const Script& script, void (*program)(), const std::string& workDir,
                           const SessionOptions& options, const std::string& logPath,
                           const std::string& errorsPath, const std::string& runtimeDir) {
  const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (errors < 0 || dup2(errors, STDERR_FILENO) < 0 || chdir(workDir.c_str()) != 0) _exit(97);
  close(errors);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QEL_TEST_LOG", logPath.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
  PlayWhenStarted(script);
  program();
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

SessionResult RunSession(const Script& script, void (*program)(), const SessionOptions& options) {
  SessionResult result;
  result.workDir =
      options.workDir.empty() ? MakeTemporaryDirectory("qel-session") : options.workDir;
  std::filesystem::create_directories(result.workDir);
  const std::string scratch = MakeTemporaryDirectory("qel-session-log");
  const std::string logPath = scratch + "/boxes.log";
  const std::string errorsPath = scratch + "/stderr.txt";
  const std::string runtimeDir = scratch + "/runtime";
  mkdir(runtimeDir.c_str(), 0700);

  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::abort();
  }
  if (child == 0)
    RunChild(script, program, result.workDir, options, logPath, errorsPath, runtimeDir);

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int status = 0;
  bool signalSent = options.sendSignal == 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (!signalSent && HasLineBeginningWith(ReadWhole(logPath), options.signalAfterLine)) {
      kill(child, options.sendSignal);
      signalSent = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!result.timedOut) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.log = Lines(ReadWhole(logPath));
  result.errors = ReadWhole(errorsPath);
  std::filesystem::remove_all(scratch);
  return result;
}

}  // namespace player
