// How whole runs of the program end: the exit code, the boxes on the way and
// the files left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "runtime/Program.h"
#include "runtime/Window.h"
#include "tests/session/SessionData.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/TempDir.h"

namespace {

using player::Script;
using Log = std::vector<std::string>;

// What a run writes to a directory without a settings file.
constexpr const char* kEmptySettings = "[__Dont_Touch_Me__]\nSectors=0\n";

void Qel() {
  EntryPoint();
}

// The runtime started as qel starts it, then a window whose structure the
// program's resources do not hold.
void MissingStructure() {
  RuntimeStartup(ModuleDescriptor{ImageModuleTable()}, nullptr);
  Window* window = nullptr;
  WindowDefine(window, "qel$qel002", "NO$SUCH", {});
  WindowOpen(window);
}

TEST(ExitSessionTest, ANormalEndGivesZeroAndWritesTheSettingsFile) {
  TempDir dir;
  const auto result =
      player::RunSession(Script{}.WaitForWindow("Tessaline").WaitForFocus(4).Escape(), Qel,
                         session::Options(dir.path().string()));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{});
  EXPECT_EQ(dir.read("qel.INI"), kEmptySettings);
}

// Sent by another process once the window is up and a card type is chosen.
TEST(ExitSessionTest, EndSignalsEndTheRunAsACloseRequestDoes) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    ASSERT_TRUE(testdata::MakeDemoDataFile(dir.path().string()));
    const std::string before = dir.read("MORVANE.RDB");
    auto options = session::Options(dir.path().string());
    options.sendSignal = number;
    options.signalAfterLine = "player: window up";
    const auto result = player::RunSession(
        Script{}.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1).Mark("window up"),
        Qel, options);
    const char* name = strsignal(number);
    EXPECT_EQ(result.exitCode, 0) << name << result.errors;
    EXPECT_EQ(result.log, Log{"player: window up"}) << name;
    EXPECT_EQ(dir.read("qel.INI"), kEmptySettings) << name;
    EXPECT_EQ(dir.read("MORVANE.RDB"), before) << name;
    EXPECT_EQ(dir.listing(), "MORVANE.RDB qel.INI") << name;  // no journal left behind
  }
}

// The answer box is left open; the signal closes it, and then the window.
TEST(ExitSessionTest, AnEndSignalClosesTheBoxOnScreenAndThenTheWindow) {
  TempDir dir;
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir.path().string()));
  auto options = session::Options(dir.path().string());
  options.sendSignal = SIGTERM;
  options.signalAfterLine = "box \"Verified\"";
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
  script.Click(6).WaitForFocus(6).Type("4111111111111111").Answer(player::kLeaveOpen).Click(7);
  const auto result = player::RunSession(script, Qel, options);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{"box \"Verified\" \"Valid CC Number\" Exclamation"});
  EXPECT_EQ(dir.read("qel.INI"), kEmptySettings);
}

// A signal while a fatal box waits: it closes, and so does the halt's box
// after it; the run still ends as a failure, before the window.
TEST(ExitSessionTest, AnEndSignalDuringAFatalBoxEndsTheRunWithOne) {
  TempDir dir;
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir.path().string()));
  auto options = session::Options(dir.path().string());
  options.environment = {{"QEL_OWNER_PASSWORD", "Wrong123"}};
  options.sendSignal = SIGHUP;
  options.signalAfterLine = "box \"File Access Error\"";
  const auto result = player::RunSession(
      Script{}.Answer(player::kLeaveOpen).Answer(player::kLeaveOpen), Qel, options);
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  ASSERT_EQ(result.log.size(), 2u);
  EXPECT_EQ(result.log[0].rfind("box \"File Access Error\"", 0), 0u) << result.log[0];
  EXPECT_EQ(result.log[1], "box \"Halt\" \"File Access Error\" none");
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
}

TEST(ExitSessionTest, ARuntimeErrorShowsItsBoxAndGivesTwo) {
  TempDir dir;
  const auto result = player::RunSession(Script{}.WaitForBox("Runtime error"), MissingStructure,
                                         session::Options(dir.path().string()));
  EXPECT_EQ(result.exitCode, 2) << result.errors;
  ASSERT_EQ(result.log.size(), 1u);
  EXPECT_NE(result.log[0].find("NO$SUCH"), std::string::npos) << result.log[0];
}

TEST(ExitSessionTest, FatalFileMessagesEndWithOneBeforeTheWindowAndWriteNothing) {
  struct Case {
    const char* what;
    std::string password;
    std::string fileContent;  // empty: a real data file under the test password
  };
  const Case cases[] = {
      {"wrong password", "Wrong123", ""},
      {"password of the wrong length", "short", ""},
      {"no password", "", ""},
      {"a foreign file", testdata::kPassword, "This is a text file, not a data file.\n"},
      {"a file of random bytes", testdata::kPassword, std::string(8192, '\x5a')},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.fileContent.empty()) {
      ASSERT_TRUE(testdata::MakeDemoDataFile(dir.path().string()));
    } else {
      dir.write("MORVANE.RDB", c.fileContent);
    }
    const std::string before = dir.read("MORVANE.RDB");
    auto options = session::Options(dir.path().string());
    options.environment = {{"QEL_OWNER_PASSWORD", c.password}};
    const auto result = player::RunSession(
        Script{}.WaitForBox("File Access Error").WaitForBox("Halt"), Qel, options);
    EXPECT_EQ(result.exitCode, 1) << c.what << result.errors;
    ASSERT_EQ(result.log.size(), 2u) << c.what;
    EXPECT_NE(result.log[0].find("File (MORVANE\\!CCP) could not be opened.  Error: "),
              std::string::npos)
        << result.log[0];
    EXPECT_NE(result.log[0].find("  Press OK to end this application"), std::string::npos);
    EXPECT_EQ(result.log[1], "box \"Halt\" \"File Access Error\" none") << c.what;
    EXPECT_EQ(dir.listing(), "MORVANE.RDB") << c.what;  // no settings file
    EXPECT_EQ(dir.read("MORVANE.RDB"), before) << c.what;
  }
}

}  // namespace
