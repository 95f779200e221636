// The tests' one runner of child processes: a test's body, or an executable,
// in a forked child whose standard error is collected and whose end is waited
// for, up to a time limit. A child that outlives the limit is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ChildRun {
  int exitCode = -1;       // -1 when a signal or the time limit ended the child
  int signalNumber = 0;    // the signal that ended it; 0 when it exited
  bool timedOut = false;   // killed at the time limit
  std::string stderrText;  // message boxes go here while no backend is installed
};

// A child that is to run without the right to write files that other users
// own gives up root's rights first, or exits 77.
enum class Rights { Same, Unprivileged };

// Looks at a running child every few milliseconds until it returns true (as
// a test that sends the child a signal once it is ready).
using ChildWatch = std::function<bool(pid_t)>;

// Runs `body` in a child process, which exits with what `body` returns unless
// `body` ends the process itself. Returns once the child has ended; what its
// own children still write on the inherited standard error is not waited for.
inline ChildRun InChild(const std::function<int()>& body, Rights rights = Rights::Same,
                        std::chrono::seconds limit = std::chrono::seconds(60),
                        const ChildWatch& watch = {}) {
  ChildRun run;
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) {
    run.stderrText = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    run.stderrText = std::string("fork: ") + std::strerror(errno);
    close(err[0]);
    close(err[1]);
    return run;
  }
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    if (rights == Rights::Unprivileged && geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        _exit(77);
    }
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  close(err[1]);

  // Waits on the child's end and its standard error together, so that no
  // sleep decides how soon the end is seen. (Debian 12's glibc declares
  // pidfd_open without C linkage, hence the system call.)
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  const int watchError = errno;
  auto take = [&] {
    char buffer[4096];
    const ssize_t n = read(err[0], buffer, sizeof buffer);
    if (n > 0) run.stderrText.append(buffer, static_cast<size_t>(n));
    return n > 0;
  };
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool errorsOpen = true;
  bool watching = static_cast<bool>(watch);
  constexpr long kWatchMilliseconds = 20;
  while (ended >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
    pollfd watched[2] = {{ended, POLLIN, 0}, {errorsOpen ? err[0] : -1, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(watching ? std::min(left, kWatchMilliseconds) : left)) <
        0) {
      if (errno == EINTR) continue;
      run.stderrText += std::string("poll: ") + std::strerror(errno);
      kill(pid, SIGKILL);
      break;
    }
    if (watched[1].revents != 0) errorsOpen = take();
    if (watched[0].revents != 0) break;
    if (watching) watching = !watch(pid);
  }
  if (ended < 0) {
    kill(pid, SIGKILL);
    run.stderrText += std::string("pidfd_open: ") + std::strerror(watchError);
  } else {
    close(ended);
  }
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  while (take()) {
  }
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && !run.timedOut) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signalNumber = WTERMSIG(status);
  return run;
}

// Runs `executable`, with no arguments, in `workingDirectory` with `env` added
// to the environment. 126: the directory could not be entered; 127: the
// executable could not be started.
inline ChildRun RunChild(const std::string& executable, const std::string& workingDirectory,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         std::chrono::seconds limit = std::chrono::seconds(60)) {
  return InChild(
      [&] {
        if (chdir(workingDirectory.c_str()) != 0) return 126;
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        return 127;
      },
      Rights::Same, limit);
}
