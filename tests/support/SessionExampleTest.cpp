// The player's own session test: a small program opens a window from a test
// structure; the script types a name, presses the button, which shows a box,
// and closes the window with Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ControlKinds.h"
#include "runtime/MessageBox.h"
#include "runtime/Program.h"
#include "runtime/RuntimeModules.h"
#include "runtime/Window.h"
#include "runtime/qt/QtModules.h"
#include "tests/support/Session.h"

namespace {

// The window gets this variable's address, so the greeting can read what was typed into the entry.
Text<10> name;

void GreeterProgram() {
  static std::vector<ModuleInitializer> modules;
  for (auto layer : {QtRuntimeModules(), RuntimeModules()}) {
    modules.insert(modules.end(), layer.begin(), layer.end());
  }
  RuntimeStartup(ModuleDescriptor{modules}, nullptr);
  InstallStringControlFactory();
  InstallEntryControlFactory();
  InstallButtonControlFactory();
  name.blank();
  Window* window = nullptr;
  WindowDefine(window, "test$support", "PLAYER", {&name});
  WindowOpen(window);
  for (;;) {
    const Event event = WindowNextEvent();
    // Control 1 is a string, which takes no focus; the script then expects the focus on control 2.
    if (event.kind == EventKind::OpenWindow) SelectControl(1);
    if (event.kind == EventKind::Accepted && event.control == 3) {
      MessageBoxShow("Hello " + std::string(name.clip()), "Greeting", ICON_EXCLAMATION);
    }
    if (event.kind == EventKind::CloseWindow) break;
  }
  WindowCloseAndDispose(window);
  // The relative path lands in the session's working directory. The file appears only once the
  // loop has ended through CloseWindow, which is what the test checks by it.
  std::ofstream("closed.txt") << "closed\n";
  ProgramEnd();
  ProgramHalt(0);
}

// The second wait for control 3 holds Escape back until the focus is on the button again, so the
// key reaches the window and not the box. Steps that succeed write nothing to the log, so the
// box's line is the only one expected.
TEST(SessionExampleTest, TypesPressesAndClosesWithEscape) {
  player::Script script;
  script.WaitForWindow("Player")
      .WaitForFocus(2)
      .Type("Ada")
      .Tab()
      .WaitForFocus(3)
      .Click(3)
      .WaitForBox("Greeting")
      .WaitForFocus(3)
      .Escape();
  const player::SessionResult result = player::RunSession(script, GreeterProgram);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, (std::vector<std::string>{"box \"Greeting\" \"Hello Ada\" Exclamation"}));
  EXPECT_TRUE(std::filesystem::exists(result.workDir + "/closed.txt"));
  std::filesystem::remove_all(result.workDir);
}

// StepTimeout adds no step but must come first, since each step copies the limit in force when it
// is added. The window wait is step 1, so the focus wait is reported as step 2. The player ends
// the process itself after about a second, well within the session's 60, hence an exit code and
// not a session timeout.
TEST(SessionExampleTest, AStepThatNeverComesTrueEndsTheSession) {
  player::Script script;
  script.StepTimeout(1000).WaitForWindow("Player").WaitForFocus(1);  // a string takes no focus
  const player::SessionResult result = player::RunSession(script, GreeterProgram);
  EXPECT_EQ(result.exitCode, player::kPlayerTimedOut);
  EXPECT_EQ(result.log,
            (std::vector<std::string>{"player: timed out at step 2: focus on control 1"}));
  // RunSession leaves the working directory to its caller. The EXPECT checks do not stop the test,
  // so this runs even when one has failed.
  std::filesystem::remove_all(result.workDir);
}

}  // namespace
