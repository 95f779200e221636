/*
 * Checks which sector rows the settings manager reads from qel.INI and what it leaves in the file
 * afterwards. A typical test writes the file, calls Run, which takes one manager from set-up to
 * shut-down, and compares both the rows and the bytes. The file name is relative, so the fixture
 * gives each test a working directory of its own. Across the tests one rule holds: values lacking
 * in a counted row are filled in, while other entries, sections and surplus values stay as they
 * were.
 */
#include "classlib/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"

namespace {

// Runs each test in a fresh working directory, as the program runs in its own.
class SettingsFileTest : public testing::Test {
 protected:
  // The old directory is remembered before the change. The process id and the test name in the
  // path keep tests that run at the same time out of each other's files.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("settings-test-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  // Leaves the directory before removing it, so the process is not left standing in one that no
  // longer exists.
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the next call reads it. Binary mode keeps the bytes as given.
    std::ofstream("qel.INI", std::ios::binary) << content;
  }
  static std::string Read() { return FileBytes("qel.INI"); }
  // One run of the settings manager as the main routine does it.
  static std::vector<SectorRow> Run() {
    SettingsFile settings;
    SettingsSetUp(settings, "qel.INI");
    // A copy, because SECTORS() gives null once the manager is shut down, as checked below.
    std::vector<SectorRow> rows = *settings.SECTORS();
    SettingsBeforeShutDown(settings);
    SettingsShutDown(settings);
    EXPECT_EQ(settings.SECTORS(), nullptr);
    return rows;
  }

  std::filesystem::path old_, dir_;
};

// Starts with no file at all. The first run creates the section with a count of 0, and the second
// finds that count and leaves the bytes alone.
TEST_F(SettingsFileTest, FirstRunWritesOnlySectorsZeroAndSecondRunChangesNothing) {
  EXPECT_TRUE(Run().empty());
  const std::string first = Read();
  EXPECT_EQ(first, "[__Dont_Touch_Me__]\nSectors=0\n");
  Run();
  EXPECT_EQ(Read(), first);
}

TEST_F(SettingsFileTest, RowsAreWrittenBackAsRead) {
  const std::string file =
      "[__Dont_Touch_Me__]\nSectors=2\nSectors_1=one,two,three\nSectors_2=a,b,c\n";
  Write(file);
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FAMILY, "one");
  EXPECT_EQ(rows[0].ITEM, "two");
  EXPECT_EQ(rows[0].TYPE, "three");
  EXPECT_EQ(rows[1].TYPE, "c");
  EXPECT_EQ(Read(), file);
}

// With a count of 0, Sectors_1 is neither read as a row nor removed. The last line has no line
// break, and none is added.
TEST_F(SettingsFileTest, StaleRowsOtherEntriesAndSectionsAreKept) {
  const std::string file =
      "[Window]\nX=10\n\n[__Dont_Touch_Me__]\nSectors=0\nSectors_1=old,row,kept\n"
      "Other=1\n\n[Last]\nY=2";
  Write(file);
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(Read(), file);
}

// The count decides the number of rows: 3 gives three, though only two are in the file. The
// placeholders are then written out, so a later run would read them as ordinary values.
TEST_F(SettingsFileTest, MissingValuesReadAsUnknown) {
  Write("[__Dont_Touch_Me__]\nSectors=3\nSectors_1=only\nSectors_2=a,b\n");
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].FAMILY, "only");
  EXPECT_EQ(rows[0].ITEM, "---Unknown---");
  EXPECT_EQ(rows[1].ITEM, "b");
  EXPECT_EQ(rows[1].TYPE, "---Unknown---");
  EXPECT_EQ(rows[2].FAMILY, "---Unknown---");  // Sectors_3 is absent
  EXPECT_EQ(Read(),
            "[__Dont_Touch_Me__]\nSectors=3\nSectors_1=only,---Unknown---,---Unknown---\n"
            "Sectors_2=a,b,---Unknown---\n"
            "Sectors_3=---Unknown---,---Unknown---,---Unknown---\n");
}

TEST_F(SettingsFileTest, GarbledCountsReadAsNoRows) {
  struct Case {
    const char* count;
    const char* written;  // the count as shut-down leaves it
  };
  // 1: not a number; 2: negative; 3: trailing junk; 4: binary bytes; those are
  // written as 0. 5: just above the cap; 6: far above it; 7: beyond a long;
  // those are left as they stand, with the rows they would have counted.
  const Case cases[] = {
      {"abc", "0"},
      {"-4", "0"},
      {"2x", "0"},
      {"\x01\xfe", "0"},
      {"4097", "4097"},
      {"2147483647", "2147483647"},
      {"99999999999999999999999", "99999999999999999999999"},
  };
  for (const Case& c : cases) {
    // Holds one complete row, so an empty result comes from the count and not from a lack of rows.
    // The byte 0xff in the other section must come through unchanged.
    const std::string rest = "Sectors_1=x,y,z\n[Keep]\nK=\xff\n";
    Write(std::string("[__Dont_Touch_Me__]\nSectors=") + c.count + "\n" + rest);
    EXPECT_TRUE(Run().empty()) << c.count;
    EXPECT_EQ(Read(), std::string("[__Dont_Touch_Me__]\nSectors=") + c.written + "\n" + rest)
        << c.count;
  }
}

// Only the first three values reach the row, but the tail is kept, down to the empty value and the
// closing comma of Sectors_2. The short third row is filled up in the same run, which proves that
// the file was written and not merely left alone.
TEST_F(SettingsFileTest, RowsWithMoreValuesAreWrittenBackWhole) {
  const std::string file =
      "[__Dont_Touch_Me__]\nSectors=3\nSectors_1=a,b,c,d\nSectors_2=e,f,g,,h,\n"
      "Sectors_3=i,j\n";
  Write(file);
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].TYPE, "c");
  EXPECT_EQ(rows[1].TYPE, "g");
  EXPECT_EQ(Read(),
            "[__Dont_Touch_Me__]\nSectors=3\nSectors_1=a,b,c,d\nSectors_2=e,f,g,,h,\n"
            "Sectors_3=i,j,---Unknown---\n");
}

// Opening a FIFO can block until another process opens its other end. The check afterwards shows
// that the FIFO is still there and was not replaced by a regular file.
TEST_F(SettingsFileTest, FifoIsTreatedAsAFileThatCannotBeReadOrWritten) {
  ASSERT_EQ(mkfifo("qel.INI", 0644), 0);
  // In a child, so that a read or write that blocks fails at the time limit.
  EXPECT_EQ(InChild([&] { return Run().empty() ? 0 : 1; }).exitCode, 0);
  struct stat info {};
  ASSERT_EQ(lstat("qel.INI", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The manager read one row at set-up, and the file changes before shut-down. The second row and
// the new section survive only if shut-down works from the file as it then stands and not from
// what it read earlier.
TEST_F(SettingsFileTest, ShutDownKeepsWhatAnotherRunWroteSinceTheSetUp) {
  Write("[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\n");
  SettingsFile settings;
  SettingsSetUp(settings, "qel.INI");
  Write("[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\nSectors_2=d,e,f\n[Other]\nX=1\n");
  SettingsShutDown(settings);
  EXPECT_EQ(Read(),
            "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\nSectors_2=d,e,f\n[Other]\nX=1\n");
}

TEST_F(SettingsFileTest, BinaryFileAndLongLinesLoseNothing) {
  // The length 4 is given because the first byte is zero and would otherwise end the string at
  // once.
  std::string file = std::string("\x00\x01\x02\n", 4) + std::string(100000, 'L') + "\n" +
                     "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=" + std::string(5000, 'f') +
                     ",i,t\n";
  Write(file);
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FAMILY.size(), 5000u);
  EXPECT_EQ(Read(), file);
}

// A count of 7 without rows would have seven placeholder rows written, as
// MissingValuesReadAsUnknown shows for one absent row. The unchanged bytes therefore show that the
// read-only mode was respected, and that the run still ended normally.
TEST_F(SettingsFileTest, UnwritableFileIsLeftAsItWas) {
  const std::string file = "[__Dont_Touch_Me__]\nSectors=7\n";
  Write(file);
  chmod("qel.INI", 0444);
  Run();
  EXPECT_EQ(Read(), file);
}

}  // namespace
