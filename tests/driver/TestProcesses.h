// Processes for the tests of sharing and rights: a child that runs a test's
// body, with fewer rights when asked (tests/support/ChildProcess.h), and
// another process that holds a table.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/ChildProcess.h"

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
