// SIGTERM, SIGINT and SIGHUP turned into the window's close request, through a
// fake user-interface layer. An end request stays made for the life of the
// process, so each case runs in a child process of its own.
#include "runtime/EndSignals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ControlKinds.h"
#include "runtime/Window.h"
#include "tests/fakes/FakeWindowBackend.h"

namespace {

using Events = std::vector<std::string>;

constexpr const char* kStructure = R"(
window caption="Signals" size=100,40 font="Arial",8
control 9  at=10,10 size=45,14 text="Press"
)";

// Runs `body` in a child; the child fails with what `body` returns, if anything.
void InChild(const std::function<std::string()>& body) {
  EXPECT_EXIT(
      {
        const std::string failure = body();
        std::fprintf(stderr, "%s", failure.c_str());
        std::fflush(stderr);
        _exit(failure.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

std::string Name(const Event& event) {
  switch (event.kind) {
    case EventKind::OpenWindow:
      return "open";
    case EventKind::Accepted:
      return "accepted " + std::to_string(event.control);
    case EventKind::CloseWindow:
      return "close";
    default:
      return "other";
  }
}

std::string Join(const Events& events) {
  std::string out;
  for (const std::string& event : events) out += "[" + event + "]";
  return out;
}

// Opens the one-button window over `backend` and takes `count` events.
Events RunWindow(FakeWindowBackend& backend, size_t count) {
  InstallButtonControlFactory();
  backend.structures["test$signals/SIGNALS"] = kStructure;
  Window* window = nullptr;
  WindowDefine(window, "test$signals", "SIGNALS", {});
  WindowOpen(window);
  Events seen;
  while (seen.size() < count) seen.push_back(Name(WindowNextEvent()));
  WindowCloseAndDispose(window);
  return seen;
}

bool PipeReadable() {
  pollfd fd{EndSignalFd(), POLLIN, 0};
  return poll(&fd, 1, 0) == 1;
}

TEST(EndSignalsTest, EachSignalIsCaughtAndWakesThePipeOnce) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    InChild([number]() -> std::string {
      InstallEndSignals();
      if (EndSignalReceived() || PipeReadable()) return "a request before any signal";
      raise(number);
      raise(number);  // a second one changes nothing
      if (!EndSignalReceived()) return "no request after the signal";
      if (!PipeReadable()) return "the pipe did not wake";
      DrainEndSignalFd();
      if (PipeReadable()) return "the pipe stays readable after the drain";
      return EndSignalReceived() ? "" : "the request was forgotten";
    });
  }
}

TEST(EndSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  InChild([]() -> std::string {
    signal(SIGHUP, SIG_IGN);
    InstallEndSignals();
    raise(SIGHUP);
    if (EndSignalReceived()) return "an ignored SIGHUP made a request";
    raise(SIGTERM);
    return EndSignalReceived() ? "" : "SIGTERM made no request";
  });
}

// 1: a signal before the window opens closes it at its first chance, before the
//    user's press that was still to come; 2: a signal comes behind a press of the
//    same batch, and a second signal makes no second close request.
TEST(EndSignalsTest, ASignalIsOneCloseRequestOfTheWindowBehindEarlierInput) {
  InChild([]() -> std::string {
    InstallEndSignals();
    raise(SIGTERM);
    FakeWindowBackend backend;
    backend.script = {{[](WindowInput& in) { in.ButtonPressed(1); }}};
    const Events seen = RunWindow(backend, 2);
    return seen == Events{"open", "close"} ? "" : "case 1: " + Join(seen);
  });
  InChild([]() -> std::string {
    InstallEndSignals();
    FakeWindowBackend backend;
    backend.script = {{[](WindowInput& in) {
                        in.ButtonPressed(1);
                        raise(SIGINT);
                        raise(SIGHUP);
                      }},
                      {[](WindowInput& in) { in.ButtonPressed(1); }}};
    const Events seen = RunWindow(backend, 4);
    return seen == Events{"open", "accepted 1", "close", "accepted 1"} ? ""
                                                                       : "case 2: " + Join(seen);
  });
}

}  // namespace
