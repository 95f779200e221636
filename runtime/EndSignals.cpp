#include "runtime/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs a lock-free flag");
int readEnd = -1;
int writeEnd = -1;

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnEndSignal(int /*signal*/) {
  const int savedErrno = errno;
  received.store(true, std::memory_order_relaxed);
  const char byte = 1;
  if (write(writeEnd, &byte, 1) < 0) {
    // A full pipe is already readable; nothing is lost.
  }
  errno = savedErrno;
}

}  // namespace

void InstallEndSignals() {
  if (readEnd >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd = fds[0];
  writeEnd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  // Calls that a signal interrupts go on, so that no read or write of a file
  // fails with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : kEndSignals) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

bool EndSignalReceived() {
  return received.load(std::memory_order_relaxed);
}

int EndSignalFd() {
  return readEnd;
}

void DrainEndSignalFd() {
  if (readEnd < 0) return;
  char buffer[64];
  while (read(readEnd, buffer, sizeof buffer) > 0) {
  }
}
