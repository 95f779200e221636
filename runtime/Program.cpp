/*
 * Carries a program from its module start steps to process exit, with the bookkeeping in one
 * process-wide state object. The order recorded at startup is walked backwards at halt, after the
 * exit procedures, and a runtime error takes that same path. End hooks are separate: ProgramEnd
 * runs them, and the halt itself does not.
 */
#include "Program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "MessageBox.h"
#include "Text.h"
#include "Thread.h"

namespace {

struct RuntimeState {
  std::vector<ModuleInitializer> startOrder;  // as the start steps ran
  std::vector<void (*)()> exitProcedures;
  std::vector<std::function<void()>> endHooks;
  std::map<std::string, std::string, std::less<>> envSettings;
  bool programStarted = false;
};

RuntimeState& State() {
  static RuntimeState* state = new RuntimeState;  // never destroyed: used during halt
  return *state;
}

std::string ExecutablePath() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  path.resize(static_cast<size_t>(n));
  return path;
}

// Reads NAME=VALUE lines from the ".ENV" file beside the executable. Lines that
// are not of that form are passed over; the file is read up to 64 KiB only.
void LoadEnvFile() {
  std::ifstream in(ExecutablePath() + ".ENV", std::ios::binary);
  if (!in) return;
  constexpr size_t kMaxBytes = 64 * 1024;
  std::string content(kMaxBytes, '\0');
  in.read(content.data(), static_cast<std::streamsize>(kMaxBytes));
  content.resize(static_cast<size_t>(in.gcount()));
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == 0 || eq == std::string::npos) continue;
    // The first '=' splits the line, so "A=B=C" stores "B=C" under "A"; a repeated name keeps its
    // last value.
    State().envSettings[line.substr(0, eq)] = line.substr(eq + 1);
  }
}

}  // namespace

void RuntimeStartup(const ModuleDescriptor& descriptor, void* /*instance*/) {
  ThreadNumber();  // the starting thread is thread 1
  State().startOrder = ModuleStartOrder(descriptor.modules);
  for (const ModuleInitializer& module : State().startOrder) module.step(INIT_START);
}

void RuntimeFirstUseInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    LoadEnvFile();
  });
}

// A line "NAME=" yields an empty string, not the fallback, which serves only absent names.
std::string RuntimeEnvSetting(std::string_view name, std::string_view fallback) {
  const auto it = State().envSettings.find(name);
  return it == State().envSettings.end() ? std::string(fallback) : it->second;
}

// Against runtime 5.2.0, a Release build for 5.1 or 5.2 passes and one for 5.3 or 4.2 is refused;
// a Beta build passes for 5.2 alone. The sub-release only appears in the message.
int RuntimeVersionCheck(int version, int release, int subRelease, BuildKind kind) {
  const RuntimeVersionNumber own = RuntimeVersion();
  const bool accepted =
      version == own.version &&
      (kind == BuildKind::Release ? release <= own.release : release == own.release);
  if (accepted) return 1;
  char text[256];
  std::snprintf(text, sizeof text,
                "This program needs runtime version %d.%d.%d.|This is runtime version %d.%d.%d.",
                version, release, subRelease, own.version, own.release, own.subRelease);
  MessageBoxShow(text, "Runtime version", ICON_HAND);
  return 0;
}

void ProgramStart() {
  State().programStarted = true;
}

void AddProgramEndHook(std::function<void()> hook) {
  State().endHooks.push_back(std::move(hook));
}

void ProgramEnd() {
  // Moving the list out lets a hook register another without disturbing this loop; the new one
  // waits for a later ProgramEnd.
  auto hooks = std::move(State().endHooks);
  for (auto& hook : hooks) hook();
}

void AddExitProcedure(void (*procedure)()) {
  State().exitProcedures.push_back(procedure);
}

void ProgramHalt(int exitCode, std::string_view message) {
  if (!TextClip(message).empty()) MessageBoxShow(message, "Halt");
  auto& state = State();
  // Each procedure leaves the list before it runs, so one that halts again continues with the rest
  // instead of calling itself endlessly. One registered meanwhile runs next.
  while (!state.exitProcedures.empty()) {
    auto procedure = state.exitProcedures.back();
    state.exitProcedures.pop_back();
    procedure();
  }
  // Emptying the shared list first means a halt from within an exit step finds no steps left and
  // goes straight on to end the process.
  auto order = std::move(state.startOrder);
  for (auto it = order.rbegin(); it != order.rend(); ++it) it->step(INIT_EXIT);
  // _exit does not flush stdio buffers, so pending output would be lost without this.
  std::fflush(nullptr);
  // Static destructors are not run: the managers and the windowing layer have
  // been wound down by the steps above, and a halt may come from deep inside
  // the event loop.
  _exit(exitCode);
}

void RuntimeError(int number, std::string_view text) {
  std::string message = std::string(text) + " (" + std::to_string(number) + ")";
  std::fprintf(stderr, "Runtime error: %s\n", message.c_str());
  MessageBoxShow(message, "Runtime error", ICON_HAND);
  ProgramHalt(EXIT_RUNTIME_ERROR);
}
