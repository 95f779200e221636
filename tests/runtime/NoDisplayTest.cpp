// Without a display the program says so and halts with exit code 2, whatever
// first needs the user interface; it never aborts with a core dump.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/MessageBox.h"
#include "runtime/Window.h"
#include "runtime/qt/QtModules.h"

namespace {

void WithoutDisplay() {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  for (const ModuleInitializer& module : QtRuntimeModules()) module.step(INIT_START);
}

TEST(NoDisplayTest, AMessageBoxWithoutDisplayHaltsWithExitCode2) {
  EXPECT_EXIT(
      {
        WithoutDisplay();
        MessageBoxShow("text", "caption");
      },
      ::testing::ExitedWithCode(2), "cannot open the display");
}

TEST(NoDisplayTest, AWindowDefinitionWithoutDisplayHaltsWithExitCode2) {
  EXPECT_EXIT(
      {
        WithoutDisplay();
        Window* window = nullptr;
        WindowDefine(window, "no$such", "WINDOW", {});
      },
      ::testing::ExitedWithCode(2), "cannot open the display");
}

}  // namespace
