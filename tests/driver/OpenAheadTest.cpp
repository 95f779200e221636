// Opening a data file ahead of its first open: the open takes the attempt's
// connection over or does its own work, and either way ends as an open without
// an attempt would, whatever happened to the file in between.
#include "driver/OpenAhead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "driver/Driver.h"
#include "driver/DriverModule.h"
#include "driver/SqlFaults.h"
#include "runtime/LastError.h"
#include "runtime/Program.h"
#include "tests/driver/TestProcesses.h"
#include "tests/driver/TestTables.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint8_t kReadWriteDenyNone = OPEN_READ_WRITE | OPEN_DENY_NONE;
constexpr uint8_t kReadDenyNone = OPEN_READ | OPEN_DENY_NONE;
constexpr uint8_t kReadWriteDenyAll = OPEN_READ_WRITE | OPEN_DENY_ALL;
constexpr const char* kOtherPassword = "Other987";
constexpr const char* kZetaRow = "INSERT INTO CCP VALUES ('Zeta', '7', 16);";

// A data file with the demo data's tables and one prefix row, "Zeta/7/16".
void MakeZetaFile(const std::string& file) {
  ASSERT_EQ(Shell(file, FileBytes(QEL_SOURCE_DIR "/data/01-tables.sql") + kZetaRow).exitCode, 0);
}

off_t InsideTheLastPage(const std::string& file) {
  return static_cast<off_t>(std::filesystem::file_size(file)) - 2000;
}

// Whether an attempt's thread, which the driver names, is running.
bool AttemptRunning() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "open ahead") return true;
  }
  return false;
}

void WaitForTheAttempt() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (AttemptRunning()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the attempt never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The first prefix row in record order, "CARDTYPE/PREFIXNO/NUMBERLENGTH".
std::string FirstPrefix(TestTables& tables) {
  if (DriverNext(tables.ccp) != DRIVER_OK) return "none: " + ErrorText();
  return std::string(tables.prefix.CARDTYPE.clip()) + "/" +
         std::string(tables.prefix.PREFIXNO.clip()) + "/" +
         std::to_string(tables.prefix.NUMBERLENGTH);
}

// Flips one byte, keeping the size, and gives the file a modification time
// of its own, as a change at any later moment has.
void DamageInPlace(const std::string& file, off_t offset) {
  {
    std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
    bytes.seekg(offset);
    const char c = static_cast<char>(bytes.get() ^ 0x5a);
    bytes.seekp(offset);
    bytes.put(c);
  }
  struct stat st {};
  stat(file.c_str(), &st);
  const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 2, st.st_mtim.tv_nsec}};
  utimensat(AT_FDCWD, file.c_str(), times, 0);
}

class OpenAheadTest : public ::testing::Test {
 protected:
  void SetUp() override { UsePassword(); }
  void TearDown() override {
    SqlClearFault();
    DriverClose(t.ccp);
    DriverClose(t.cct);
    DriverEndAhead(t.ccp);
  }

  std::string DataFile() const { return dir.file("MORVANE.RDB"); }
  void MakeDemoFile() const { ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0); }

  TempDir dir;
  TestTables t{dir.path().string()};
};

// The open after a finished attempt opens no connection of its own, and reads,
// shares and locks as any open does.
TEST_F(OpenAheadTest, TheOpenTakesTheAttemptOverAndWorksAsAlways) {
  MakeDemoFile();
  DriverOpenAhead(t.ccp);
  DriverOpenAhead(t.cct);  // the same file: nothing more is started
  WaitForTheAttempt();
  SqlInjectFault(SqlCall::Open, 0, SQL_FAULT_IOERR);
  ASSERT_EQ(DriverOpen(t.ccp, kReadWriteDenyNone), DRIVER_OK);
  SqlClearFault();
  ASSERT_EQ(DriverOpen(t.cct, kReadWriteDenyNone), DRIVER_OK);
  t.prefix.CARDTYPE.store("Visa");
  ASSERT_EQ(DriverSetByKey(t.prefixKey), DRIVER_OK);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  EXPECT_EQ(t.prefix.PREFIXNO.clip(), "4");
  {
    Holder sharing(dir.path().string(), kReadDenyNone);
    EXPECT_TRUE(sharing.holds());
    Holder denying(dir.path().string(), kReadWriteDenyAll);
    EXPECT_FALSE(denying.holds()) << "the open holds its sharing lock";
  }
  DriverClose(t.ccp);
  DriverClose(t.cct);
  Holder denying(dir.path().string(), kReadWriteDenyAll);
  EXPECT_TRUE(denying.holds()) << "the close gives the lock back";
}

// What the attempt leaves while it waits: no lock against an open that denies
// all, none against another process that writes.
TEST_F(OpenAheadTest, AWaitingAttemptKeepsNobodyOut) {
  MakeDemoFile();
  DriverOpenAhead(t.ccp);
  WaitForTheAttempt();
  {
    Holder denying(dir.path().string(), kReadWriteDenyAll);
    EXPECT_TRUE(denying.holds());
  }
  const ShellResult write = Shell(DataFile(), std::string("DELETE FROM CCP;") + kZetaRow);
  EXPECT_EQ(write.exitCode, 0) << write.output;
  ASSERT_EQ(DriverOpen(t.ccp, kReadWriteDenyNone), DRIVER_OK);
  EXPECT_EQ(FirstPrefix(t), "Zeta/7/16");
}

struct Disagreement {
  const char* name;
  const char* attemptPassword;  // the setting when the attempt starts
  const char* openPassword;     // the setting at the open
  std::function<void(const TempDir&)> change;
  uint8_t holder;  // another process's open during ours; 0 for none
  uint8_t mode;
  DriverError result;
  const char* text;
  const char* firstPrefix;  // after a successful open
};

// The attempt has ended before the file, the lock or the setting changes, so
// that the open finds a finished attempt that no longer fits.
TEST_F(OpenAheadTest, WhenTheFileOrItsUseChangesAfterTheAttemptTheOpenDoesTheRightThing) {
  auto replaced = [](bool damaged) {
    return [damaged](const TempDir& d) {
      MakeZetaFile(d.file("new.RDB"));
      if (damaged) DamageInPlace(d.file("new.RDB"), InsideTheLastPage(d.file("new.RDB")));
      std::filesystem::rename(d.file("new.RDB"), d.file("MORVANE.RDB"));
    };
  };
  auto damaged = [](const TempDir& d) {
    DamageInPlace(d.file("MORVANE.RDB"), InsideTheLastPage(d.file("MORVANE.RDB")));
  };
  auto written = [](const TempDir& d) {
    ASSERT_EQ(Shell(d.file("MORVANE.RDB"), std::string("DELETE FROM CCP;") + kZetaRow).exitCode, 0);
  };
  auto removed = [](const TempDir& d) { std::filesystem::remove(d.file("MORVANE.RDB")); };
  auto nothing = [](const TempDir&) {};
  const Disagreement cases[] = {
      // 1. Another data file put in its place.
      {"replaced", kPassword, kPassword, replaced(false), 0, kReadWriteDenyNone, DRIVER_OK, "",
       "Zeta/7/16"},
      // 2. A damaged file put in its place.
      {"replaced by a damaged file", kPassword, kPassword, replaced(true), 0, kReadWriteDenyNone,
       DRIVER_NOT_A_DATA_FILE, "Data file is damaged", ""},
      // 3. Damaged where it lies, keeping its size.
      {"damaged in place", kPassword, kPassword, damaged, 0, kReadWriteDenyNone,
       DRIVER_NOT_A_DATA_FILE, "Data file is damaged", ""},
      // 4. Written by another process.
      {"written", kPassword, kPassword, written, 0, kReadWriteDenyNone, DRIVER_OK, "", "Zeta/7/16"},
      // 5. Removed: the open finds no file and makes none.
      {"removed", kPassword, kPassword, removed, 0, kReadWriteDenyNone, DRIVER_FILE_NOT_FOUND,
       "File Not Found", ""},
      // 6. Held by another process that denies all.
      {"held, denying all", kPassword, kPassword, nothing, kReadWriteDenyAll, kReadWriteDenyNone,
       DRIVER_ACCESS_DENIED, "Access Denied", ""},
      // 7. Shared by another process while this open would deny all.
      {"shared, this open denying all", kPassword, kPassword, nothing, kReadDenyNone,
       kReadWriteDenyAll, DRIVER_ACCESS_DENIED, "Access Denied", ""},
      // 8. The right password at the attempt, a wrong one at the open.
      {"wrong password at the open", kPassword, kOtherPassword, nothing, 0, kReadWriteDenyNone,
       DRIVER_OWNER_PASSWORD, "Wrong owner password, or the data file is damaged", ""},
      // 9. A wrong password at the attempt, the right one at the open.
      {"wrong password at the attempt", kOtherPassword, kPassword, nothing, 0, kReadWriteDenyNone,
       DRIVER_OK, "", "Visa/4/13"},
  };
  for (const Disagreement& c : cases) {
    TempDir caseDir;
    TestTables tables(caseDir.path().string());
    ASSERT_EQ(ShellLoadDemoData(caseDir.file("MORVANE.RDB")).exitCode, 0) << c.name;
    UsePassword(c.attemptPassword);
    DriverOpenAhead(tables.ccp);
    WaitForTheAttempt();
    UsePassword(c.openPassword);
    c.change(caseDir);
    std::unique_ptr<Holder> other;
    if (c.holder != 0) {
      other = std::make_unique<Holder>(caseDir.path().string(), c.holder);
      ASSERT_TRUE(other->holds()) << c.name;
    }
    EXPECT_EQ(DriverOpen(tables.ccp, c.mode), c.result) << c.name;
    if (c.result == DRIVER_OK) {
      EXPECT_EQ(FirstPrefix(tables), c.firstPrefix) << c.name;
    } else {
      EXPECT_EQ(ErrorText(), c.text) << c.name;
    }
    DriverClose(tables.ccp);
    DriverEndAhead(tables.ccp);
  }
}

// As root, the child gives up root's rights, as the file belongs to root.
TEST_F(OpenAheadTest, AFileThatCannotBeWrittenFallsBackToReadingAsWithoutAnAttempt) {
  MakeDemoFile();
  chmod(DataFile().c_str(), 0444);
  chmod(dir.path().c_str(), 0755);
  const std::string before = FileBytes(DataFile());
  const ChildRun run = InChild(
      [&] {
        DriverOpenAhead(t.ccp);
        if (DriverOpen(t.ccp, kReadWriteDenyNone) != DRIVER_ACCESS_DENIED) return 1;
        if (ErrorText() != "Access Denied") return 2;
        if (DriverOpen(t.ccp, kReadDenyNone) != DRIVER_OK) return 3;
        t.prefix.CARDTYPE.store("Visa");
        if (DriverSetByKey(t.prefixKey) != DRIVER_OK) return 5;
        if (DriverNext(t.ccp) != DRIVER_OK || t.prefix.PREFIXNO.clip() != "4") return 4;
        return 0;
      },
      Rights::Unprivileged);
  if (run.exitCode == 77) GTEST_SKIP() << "cannot give up root's rights here";
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(FileBytes(DataFile()), before);
}

// A run that ends before its first open, while the attempt may still run or
// wait: the halt ends the process at once, with nothing said.
TEST_F(OpenAheadTest, AHaltBeforeTheOpenEndsTheProcessQuietly) {
  MakeDemoFile();
  const std::string before = FileBytes(DataFile());
  for (bool waited : {false, true}) {
    const ChildRun run = InChild([&]() -> int {
      RuntimeStartup(ModuleDescriptor{DriverModules()}, nullptr);
      DriverOpenAhead(t.ccp);
      if (waited) WaitForTheAttempt();
      ProgramHalt(3);
    });
    EXPECT_EQ(run.exitCode, 3) << waited;
    EXPECT_EQ(run.stderrText, "") << waited;
  }
  EXPECT_EQ(FileBytes(DataFile()), before);
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
}

// An attempt ended without an open leaves the open all its own work; no
// password in the setting starts none.
TEST_F(OpenAheadTest, EndedOrNeverStartedAttemptsLeaveTheOpenAsItWas) {
  MakeDemoFile();
  DriverOpenAhead(t.ccp);
  DriverEndAhead(t.ccp);
  EXPECT_FALSE(AttemptRunning());
  ASSERT_EQ(DriverOpen(t.ccp, kReadWriteDenyNone), DRIVER_OK);
  EXPECT_EQ(FirstPrefix(t), "Visa/4/13");
  DriverClose(t.ccp);
  for (const char* password : {static_cast<const char*>(nullptr), "short"}) {
    UsePassword(password);
    SetLastError(0, "");
    DriverOpenAhead(t.cct);
    EXPECT_FALSE(AttemptRunning()) << "nothing started";
    EXPECT_EQ(ErrorCode(), 0) << "nothing recorded";
  }
}

}  // namespace
