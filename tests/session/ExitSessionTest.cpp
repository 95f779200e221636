// How whole runs of the program end: the exit code, the boxes on the way and
// the files left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "runtime/Program.h"
#include "runtime/Window.h"
#include "tests/fakes/TempDir.h"
#include "tests/session/SessionData.h"

namespace {

using player::Script;
using Log = std::vector<std::string>;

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
  EXPECT_EQ(dir.read("qel.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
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
