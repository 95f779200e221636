// Processes for the tests of sharing and rights: a child that runs a test's
// body, with fewer rights when asked, and another process that holds a table.
#pragma once

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

struct ChildRun {
  int exitCode = -1;       // -1 after a signal
  std::string stderrText;  // message boxes go here while no backend is installed
};

// Runs `body` in a child process, which exits with what `body` returns unless
// `body` ends the process itself. A child that is to run without the right to
// write files that other users own gives up root's rights first, or exits 77.
enum class Rights { Same, Unprivileged };
inline ChildRun InChild(const std::function<int()>& body, Rights rights = Rights::Same) {
  int err[2];
  if (pipe(err) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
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
  ChildRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = read(err[0], buffer, sizeof buffer)) > 0)
    run.stderrText.append(buffer, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// Another process (tests/driver/Holder.cpp) that holds "DIR/MORVANE.RDB"
// until Release or until this object goes: the prefix table open in `mode`,
// or with kWriteLock the sqlcipher shell inside BEGIN EXCLUSIVE, keyed with
// the password that the environment holds. The constructor returns once it
// holds the file or has failed to.
inline constexpr const char* kWriteLock = "lock";

class Holder {
 public:
  Holder(const std::string& dir, uint8_t mode) : Holder(dir, std::to_string(mode)) {}
  Holder(const std::string& dir, const std::string& modeText) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(release[0], STDIN_FILENO);
      dup2(ready[1], STDOUT_FILENO);
      for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
      execl(QEL_DRIVER_HOLDER, QEL_DRIVER_HOLDER, dir.c_str(), modeText.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char result = 'n';
    if (read(ready[0], &result, 1) != 1) result = 'n';
    close(ready[0]);
    holds_ = result == 'y';
  }
  ~Holder() {
    if (pid_ <= 0) return;
    Release();
    waitpid(pid_, nullptr, 0);
  }

  // Lets the other process go; it gives the file up as it ends. Only closes a
  // descriptor, so it may be called from anywhere; a second call does nothing.
  void Release() {
    if (release_ >= 0) close(release_);
    release_ = -1;
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holds_ = false;
};
