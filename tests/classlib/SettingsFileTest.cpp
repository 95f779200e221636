#include "classlib/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/FileBytes.h"

namespace {

// Runs each test in a fresh working directory, as the program runs in its own.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("settings-test-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::string& content) {
    std::ofstream("qel.INI", std::ios::binary) << content;
  }
  static std::string Read() { return FileBytes("qel.INI"); }
  // One run of the settings manager as the main routine does it.
  static std::vector<SectorRow> Run() {
    SettingsFile settings;
    SettingsSetUp(settings, "qel.INI");
    std::vector<SectorRow> rows = *settings.SECTORS();
    SettingsBeforeShutDown(settings);
    SettingsShutDown(settings);
    EXPECT_EQ(settings.SECTORS(), nullptr);
    return rows;
  }

  std::filesystem::path old_, dir_;
};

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

TEST_F(SettingsFileTest, StaleRowsOtherEntriesAndSectionsAreKept) {
  const std::string file =
      "[Window]\nX=10\n\n[__Dont_Touch_Me__]\nSectors=0\nSectors_1=old,row,kept\n"
      "Other=1\n\n[Last]\nY=2";
  Write(file);
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(Read(), file);
}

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
  // 1: not a number; 2: negative; 3: far too large to be a list; 4: trailing
  // junk; 5: binary bytes; 6: beyond a long.
  const char* counts[] = {"abc", "-4", "2147483647", "2x", "\x01\xfe", "99999999999999999999999"};
  for (const char* count : counts) {
    const std::string rest = "Sectors_1=x,y,z\n[Keep]\nK=\xff\n";
    Write(std::string("[__Dont_Touch_Me__]\nSectors=") + count + "\n" + rest);
    EXPECT_TRUE(Run().empty()) << count;
    EXPECT_EQ(Read(), "[__Dont_Touch_Me__]\nSectors=0\n" + rest) << count;
  }
}

TEST_F(SettingsFileTest, BinaryFileAndLongLinesLoseNothing) {
  std::string file = std::string("\x00\x01\x02\n", 4) + std::string(100000, 'L') + "\n" +
                     "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=" + std::string(5000, 'f') +
                     ",i,t\n";
  Write(file);
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FAMILY.size(), 5000u);
  EXPECT_EQ(Read(), file);
}

TEST_F(SettingsFileTest, UnwritableFileIsLeftAsItWas) {
  const std::string file = "[__Dont_Touch_Me__]\nSectors=7\n";
  Write(file);
  chmod("qel.INI", 0444);
  Run();
  EXPECT_EQ(Read(), file);
}

}  // namespace
