#include "runtime/Profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "runtime/ProfileStore.h"
#include "tests/support/ChildProcess.h"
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
  // Runs `body` in a child process; false when it returned false, or when it
  // still ran after a generous minute and was killed.
  static bool InChild(const std::function<bool()>& body) {
    return ::InChild([&] { return body() ? 0 : 1; }).exitCode == 0;
  }
  // The names in the test's directory, sorted, separated by blanks.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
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

TEST_F(ProfileTest, EachLineKeepsItsOwnEndOfLine) {
  // LF and CRLF lines mixed, and a last line without an end of line: a changed
  // line keeps its ending, an added line takes the one of the line before it.
  Write("[A]\r\nx=1\n\n[__Dont_Touch_Me__]\nSectors=1\r\nSectors_1=a,b,c\n[B]\r\ny=2");
  ProfileFile profile(path_);
  profile.Set("__Dont_Touch_Me__", "Sectors", "2");
  profile.Set("__Dont_Touch_Me__", "Sectors_2", "d,e,f");
  profile.Set("New", "k", "v");
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Read(),
            "[A]\r\nx=1\n\n[__Dont_Touch_Me__]\nSectors=2\r\nSectors_1=a,b,c\nSectors_2=d,e,f\n"
            "[B]\r\ny=2\r\n[New]\r\nk=v");
}

TEST_F(ProfileTest, FileThatIsNotUnderstoodTextIsLeftUntouched) {
  const auto utf16 = [](std::string_view text, bool bigEndian) {
    std::string wide;
    for (const char c : text) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return wide;
  };
  const std::string ini = "[__Dont_Touch_Me__]\r\nSectors=0\r\n";
  // 1: UTF-16 LE with its byte-order mark; 2: UTF-16 BE with its mark;
  // 3: UTF-16 LE without a mark; 4: binary with NUL bytes; 5: CR-only lines.
  const std::string files[] = {
      "\xFF\xFE" + utf16(ini, false),
      "\xFE\xFF" + utf16(ini, true),
      utf16(ini, false),
      std::string("\x7F"
                  "ELF\x02\x01\x01\0\0\0[__Dont_Touch_Me__]\nSectors=0\n",
                  40),
      "[__Dont_Touch_Me__]\rSectors=0\r",
  };
  for (size_t i = 0; i < std::size(files); ++i) {
    Write(files[i]);
    ProfileFile profile(path_);
    profile.Set("__Dont_Touch_Me__", "Sectors", "1");
    EXPECT_FALSE(profile.Save()) << "case " << i + 1;
    EXPECT_EQ(Read(), files[i]) << "case " << i + 1;
  }
}

TEST_F(ProfileTest, Utf8ByteOrderMarkStaysAndTheFirstHeadingIsRead) {
  Write("\xEF\xBB\xBF[__Dont_Touch_Me__]\nSectors=3\n");
  ProfileFile profile(path_);
  EXPECT_EQ(profile.Get("__Dont_Touch_Me__", "Sectors", "none"), "3");
  profile.Set("__Dont_Touch_Me__", "Sectors", "0");
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Read(), "\xEF\xBB\xBF[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProfileTest, PlantedNamesBesideTheFileAreNeitherFollowedNorOverwritten) {
  enum class Plant { Link, File, Directory, OtherUsersFile, OwnLeftover };
  struct Case {
    std::string name;
    Plant plant;
    bool kept;
  };
  const std::string oldName = "qel.INI.tmp" + std::to_string(getpid());
  const std::string pattern = "qel.INI.tmp-0123456789abcdef";
  // 1-2: the name the writer once used, as a link to a victim and as a file;
  // 3-5: the writer's own pattern as a link, a directory and another user's
  // file; 6: a regular file of this user under that pattern is what a writer
  // killed before its rename leaves, and is removed.
  const Case cases[] = {
      {oldName, Plant::Link, true},           {oldName, Plant::File, true},
      {pattern, Plant::Link, true},           {pattern, Plant::Directory, true},
      {pattern, Plant::OtherUsersFile, true}, {pattern, Plant::OwnLeftover, false},
  };
  const std::string victim = (dir_ / "victim").string();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i + 1));
    const Case& c = cases[i];
    if (c.plant == Plant::OtherUsersFile && geteuid() != 0) continue;  // needs chown
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    Write("[S]\nn=0\n");
    std::ofstream(victim) << "victim\n";
    const std::string planted = (dir_ / c.name).string();
    if (c.plant == Plant::Link) {
      ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
    } else if (c.plant == Plant::Directory) {
      std::filesystem::create_directory(planted);
    } else {
      std::ofstream(planted) << "planted\n";
      if (c.plant == Plant::OtherUsersFile) {
        ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
      }
    }
    ProfileFile profile(path_);
    profile.Set("S", "n", "1");
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(Read(), "[S]\nn=1\n");
    std::stringstream victimNow;
    victimNow << std::ifstream(victim).rdbuf();
    EXPECT_EQ(victimNow.str(), "victim\n");
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(planted)), c.kept);
    if (c.kept && c.plant == Plant::Link) {
      EXPECT_EQ(std::filesystem::read_symlink(planted), victim);
    }
    if (c.kept && (c.plant == Plant::File || c.plant == Plant::OtherUsersFile)) {
      std::stringstream plantedNow;
      plantedNow << std::ifstream(planted).rdbuf();
      EXPECT_EQ(plantedNow.str(), "planted\n");
    }
  }
}

TEST_F(ProfileTest, SymbolicLinkIsWrittenThroughToItsTarget) {
  struct Case {
    std::string link;    // what qel.INI points to
    std::string target;  // the file that ends up written, from the test's directory
    bool exists;
  };
  // 1: a target beside the link; 2: one in a subdirectory; 3: an absolute link;
  // 4: a link to a link; 5: a link to a file not made yet, which is created.
  const Case cases[] = {
      {"real.INI", "real.INI", true},
      {"sub/real.INI", "sub/real.INI", true},
      {(dir_ / "abs/real.INI").string(), "abs/real.INI", true},
      {"second", "sub/real.INI", true},
      {"sub/new.INI", "sub/new.INI", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i + 1));
    const Case& c = cases[i];
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    std::filesystem::create_directories(dir_ / "sub");
    std::filesystem::create_directories(dir_ / "abs");
    std::filesystem::create_symlink("sub/real.INI", dir_ / "second");
    if (c.exists) std::ofstream(dir_ / c.target) << "[S]\nn=0\n";
    std::filesystem::create_symlink(c.link, path_);
    ProfileFile profile(path_);
    EXPECT_EQ(profile.Get("S", "n", "none"), c.exists ? "0" : "none");
    profile.Set("S", "n", "1");
    ASSERT_TRUE(profile.Save());
    ASSERT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(std::filesystem::read_symlink(path_), c.link);
    std::stringstream target;
    target << std::ifstream(dir_ / c.target).rdbuf();
    EXPECT_EQ(target.str(), "[S]\nn=1\n");
  }
}

TEST_F(ProfileTest, FileThatIsNotRegularIsRefusedAtOnce) {
  // 1: a FIFO with no writer, which blocks an open that waits; 2: a directory;
  // 3: a link to a FIFO; 4: a link to a device.
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::function<void()> make[] = {
      [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0); },
      [&] { std::filesystem::create_directory(path_); },
      [&] { std::filesystem::create_symlink(fifo, path_); },
      [&] { std::filesystem::create_symlink("/dev/null", path_); },
  };
  for (size_t i = 0; i < std::size(make); ++i) {
    SCOPED_TRACE("case " + std::to_string(i + 1));
    std::filesystem::remove_all(path_);
    make[i]();
    const auto before = std::filesystem::symlink_status(path_).type();
    EXPECT_TRUE(InChild([&] {
      ProfileFile profile(path_);
      if (profile.Get("S", "n", "none") != "none") return false;
      profile.Set("S", "n", "1");
      return !profile.Save();
    }));
    EXPECT_EQ(std::filesystem::symlink_status(path_).type(), before);
    EXPECT_EQ(Listing(), "fifo qel.INI");
  }
}

TEST_F(ProfileTest, TwoWritersAtOnceLoseNeitherEntries) {
  constexpr int kRounds = 100;
  // 1: the file is there; 2: both writers find no file and race to create it.
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "file there" : "no file");
    std::filesystem::remove(path_);
    if (exists) Write("[Shared]\nstart=1\n");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = fork();
      if (writers[w] == 0) {
        // Both start when the parent closes the gate.
        close(gate[1]);
        char byte;
        if (read(gate[0], &byte, 1) != 0) _exit(2);
        alarm(120);
        for (int i = 0; i < kRounds; ++i) {
          ProfileFile profile(path_);
          profile.Set("Shared", std::string(1, static_cast<char>('a' + w)) + std::to_string(i),
                      "x");
          if (!profile.Save()) _exit(1);
        }
        _exit(0);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t writer : writers) {
      int status = 0;
      waitpid(writer, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const ProfileFile profile(path_);
    EXPECT_EQ(profile.Get("Shared", "start", "none"), exists ? "1" : "none");
    for (int w = 0; w < 2; ++w) {
      for (int i = 0; i < kRounds; ++i) {
        const std::string name = std::string(1, static_cast<char>('a' + w)) + std::to_string(i);
        EXPECT_EQ(profile.Get("Shared", name, "lost"), "x") << name;
      }
    }
    EXPECT_EQ(Listing(), "qel.INI");
  }
}

TEST_F(ProfileTest, KilledWritersLeaveNoTemporaryFiles) {
  constexpr int kKills = 100;
  const std::string pad(20000, 'p');
  const auto version = [&](int i) { return "[S]\nn=" + std::to_string(i) + "\n" + pad + "\n"; };
  const auto whole = [&](const std::string& content) {
    return content.starts_with("[S]\nn=") && content.ends_with("\n" + pad + "\n") &&
           content.find('\n', 6) + pad.size() + 2 == content.size();
  };
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const ProfileTemp temp : {ProfileTemp::Anonymous, ProfileTemp::Named}) {
    SCOPED_TRACE(temp == ProfileTemp::Anonymous ? "anonymous" : "named");
    Write(version(0));
    for (int k = 0; k < kKills; ++k) {
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t writer = fork();
      if (writer == 0) {
        close(ready[0]);
        for (int i = 1;; ++i) {
          ReplaceProfileFile(
              path_, ProfileFile::kMaxBytes,
              [&](std::string_view) {
                return ProfileEdit{ProfileEdit::Outcome::Write, version(i)};
              },
              temp);
          if (i == 1) close(ready[1]);
        }
      }
      close(ready[1]);
      char byte;
      ASSERT_EQ(read(ready[0], &byte, 1), 0);  // the first write is done
      close(ready[0]);
      // Spreads the kills over the phases of a write; no wait is needed for
      // the outcome, which must hold at any moment.
      std::this_thread::sleep_for(std::chrono::microseconds(k * 37 % 1500));
      kill(writer, SIGKILL);
      // The writer's own children, orphaned by the kill, come to this process:
      // wait for them all before looking.
      while (waitpid(-1, nullptr, 0) > 0) {
      }
      // The file is always one whole version. Nothing lies beside it for an
      // anonymous new file; at most the killed writer's named one, which the
      // next writer removes.
      EXPECT_TRUE(whole(Read())) << "kill " << k;
      EXPECT_LE(std::distance(std::filesystem::directory_iterator(dir_), {}),
                temp == ProfileTemp::Anonymous ? 1 : 2)
          << "kill " << k;
    }
    ASSERT_TRUE(ReplaceProfileFile(
        path_, ProfileFile::kMaxBytes,
        [&](std::string_view) {
          return ProfileEdit{ProfileEdit::Outcome::Write, version(0)};
        },
        temp));
    EXPECT_EQ(Listing(), "qel.INI");
  }
}

}  // namespace
