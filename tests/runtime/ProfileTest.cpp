#include "runtime/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/FileBytes.h"

namespace {

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("profile-test-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "qel.INI").string();
  }
  void TearDown() override {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string Read() { return FileBytes(path_); }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(ProfileTest, MissingFileReadsFallbackAndIsCreatedOnSave) {
  ProfileFile profile(path_);
  EXPECT_EQ(profile.Get("S", "E", "dflt"), "dflt");
  profile.Set("__Dont_Touch_Me__", "Sectors", "0");
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Read(), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProfileTest, FindsSectionsAndEntriesWithoutRegardToCase) {
  Write("[Colours]\nred = 1\n[__DONT_TOUCH_ME__]\nsectors=3\n");
  const ProfileFile profile(path_);
  EXPECT_EQ(profile.Get("colours", "RED", "x"), "1");
  EXPECT_EQ(profile.Get("__Dont_Touch_Me__", "Sectors", "x"), "3");
  EXPECT_EQ(profile.Get("Colours", "Sectors", "x"), "x");  // entries belong to their section
}

TEST_F(ProfileTest, KeepsEveryOtherLineByteForByte) {
  const std::string before =
      "; comment\r\n[Other]\r\n  odd line without equals\r\nkey = spaced value \r\n\r\n"
      "[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c\r\n\r\n[Tail]\r\nx=\x01\xff\r\n";
  Write(before);
  ProfileFile profile(path_);
  profile.Set("__Dont_Touch_Me__", "Sectors", "1");
  profile.Set("__Dont_Touch_Me__", "Sectors_1", "a,b,c");
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Read(), before);

  profile.Set("__Dont_Touch_Me__", "Sectors_2", "d,e,f");
  ASSERT_TRUE(profile.Save());
  std::string expected = before;
  expected.insert(expected.find("\r\n\r\n[Tail]") + 2, "Sectors_2=d,e,f\r\n");
  EXPECT_EQ(Read(), expected);
}

TEST_F(ProfileTest, ReadOnlyFileIsLeftAsItWas) {
  Write("[__Dont_Touch_Me__]\nSectors=5\n");
  chmod(path_.c_str(), 0444);
  ProfileFile profile(path_);
  profile.Set("__Dont_Touch_Me__", "Sectors", "0");
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(Read(), "[__Dont_Touch_Me__]\nSectors=5\n");
}

TEST_F(ProfileTest, UnwritableDirectoryLeavesFileAndNoTemporary) {
  Write("[__Dont_Touch_Me__]\nSectors=5\n");
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  chmod(dir_.c_str(), 0555);
  ProfileFile profile(path_);
  profile.Set("__Dont_Touch_Me__", "Sectors", "0");
  EXPECT_FALSE(profile.Save());
  chmod(dir_.c_str(), 0755);
  EXPECT_EQ(Read(), "[__Dont_Touch_Me__]\nSectors=5\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(ProfileTest, OversizedFileIsNeitherReadNorWritten) {
  const std::string big =
      "[__Dont_Touch_Me__]\nSectors=2\n" + std::string(ProfileFile::kMaxBytes, 'x');
  Write(big);
  ProfileFile profile(path_);
  EXPECT_EQ(profile.Get("__Dont_Touch_Me__", "Sectors", "none"), "none");
  profile.Set("__Dont_Touch_Me__", "Sectors", "0");
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(Read().size(), big.size());
}

TEST_F(ProfileTest, BinaryAndVeryLongLinesDoNotDisturbEntries) {
  std::string content = "[__Dont_Touch_Me__]\n";
  content += std::string(200000, '\xfe') + "\n";
  content += std::string("\0\0=\0\n", 5);
  content += "Sectors=1\n";
  Write(content);
  ProfileFile profile(path_);
  EXPECT_EQ(profile.Get("__Dont_Touch_Me__", "Sectors", "none"), "1");
  profile.Set("__Dont_Touch_Me__", "Sectors", "1");
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Read(), content);
}

}  // namespace
