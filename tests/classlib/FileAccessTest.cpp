// The file manager: use counts, opening on disk with its fallbacks, and the
// messages it raises, each at its moment. Fatal messages end the process, so
// those cases run in a child whose message boxes go to standard error.
#include "classlib/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/FileManagerList.h"
#include "driver/SqlFaults.h"
#include "tests/classlib/TestFileManagers.h"
#include "tests/driver/TestProcesses.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

class FileAccessTest : public ::testing::Test {
 protected:
  std::string DataFile() const { return dir.file("MORVANE.RDB"); }
  std::string PrefixName() const { return dir.path().string() + "/MORVANE\\!CCP"; }
  std::string CardTypeName() const { return dir.path().string() + "/MORVANE\\!CCT"; }

  // Runs `body` in a child with no message-box backend, so that its boxes, the
  // fatal one and the halt's, come out on standard error.
  ChildRun Fatal(const std::function<void()>& body) {
    // The backend is cleared inside the child, so the parent's own recording of boxes stays in
    // place.
    return InChild([&] {
      SetMessageBoxBackend(nullptr);
      body();
      return 99;  // not reached when a fatal message ends the process
    });
  }

  // Runs `body` in `count` children at once, each with no message-box backend:
  // every child starts only when all have been made.
  std::vector<ChildRun> AllAtOnce(int count, const std::function<int()>& body) {
    // This pipe is the starting gate. Nothing is ever written to it: the children wait in read
    // until every copy of its write end is closed, which then looks to them like the end of a
    // file.
    int start[2];
    // A failed pipe gives fewer runs than asked for, or none, so a caller has to check the number
    // of results.
    if (pipe(start) != 0) return {};
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < count; ++i) {
      int err[2];
      if (pipe(err) != 0) break;
      // Empties the buffers before the fork; otherwise the child would inherit unwritten output
      // and print it a second time.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        // The child must close its own copy of start[1], or its read below would wait for itself
        // forever. Descriptor err[1] can go because standard error now refers to the same pipe.
        for (int fd : {err[0], err[1], start[1]}) close(fd);
        char ignored;
        while (read(start[0], &ignored, 1) > 0) {
        }
        SetMessageBoxBackend(nullptr);
        const int code = body();
        std::fflush(nullptr);
        // Leaves without running the exit handlers and static destructors inherited from the test
        // process; that is why the buffers are flushed by hand just before.
        _exit(code);
      }
      // The parent gives up its write end, so that reading err[0] ends once the child has gone.
      close(err[1]);
      children.emplace_back(pid, err[0]);
    }
    close(start[0]);
    // Closing the parent's write end, the last one left after the children have closed theirs,
    // opens the gate for all of them.
    close(start[1]);
    std::vector<ChildRun> runs;
    for (const auto& [pid, err] : children) {
      ChildRun run;
      char buffer[4096];
      ssize_t n;
      // The output is read to its end before the wait. A child that filled the pipe would
      // otherwise block in its write while the parent waited for it to exit.
      while ((n = read(err, buffer, sizeof buffer)) > 0)
        run.stderrText.append(buffer, static_cast<size_t>(n));
      close(err);
      int status = 0;
      waitpid(pid, &status, 0);
      // A child ended by a signal has no exit code, so the field keeps its initial value.
      if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
      runs.push_back(run);
    }
    return runs;
  }

  // The order of these two members matters: f is built from the path of dir, so dir has to be
  // constructed first, and it is destroyed after f.
  TempDir dir;
  FileManagersFixture f{dir.path().string()};
};

TEST_F(FileAccessTest, SetUpGivesTheDefaultsAndTheKeyRow) {
  EXPECT_EQ(f.prefixes.OPENMODE, 0x42);
  EXPECT_EQ(f.prefixes.CREATE, 1);
  EXPECT_EQ(f.prefixes.LOCKRECOVER, 10);
  EXPECT_EQ(f.prefixes.LAZYOPEN, 1);
  EXPECT_EQ(f.prefixes.PRIMARYKEY, 0);
  EXPECT_EQ(f.prefixes.FILENAMEVALUE, PrefixName());
  EXPECT_TRUE(f.prefixes.INFO->empty());
  ASSERT_EQ(f.prefixes.KEYS->size(), 1u);
  const FileKeyRow& key = f.prefixes.KEYS->front();
  EXPECT_EQ(key.DESCRIPTION, "CCP:KeyCardType");
  EXPECT_EQ(key.DUPS, 1);
  EXPECT_EQ(key.NOCASE, 1);
  EXPECT_EQ(key.AUTOINC, 0);
  ASSERT_EQ(key.COMPONENTS.size(), 1u);
  EXPECT_EQ(key.COMPONENTS[0].NAME, "CCP:CARDTYPE");
  // The card type key refuses duplicates, unlike the prefix key above, where one card type may
  // have many prefixes.
  EXPECT_EQ(f.cardTypes.KEYS->front().DUPS, 0);
  EXPECT_EQ(FindFileManager(f.t.ccp), &f.prefixes);

  // Shut-down takes the manager out of the list that FindFileManager searches and releases both
  // INFO and KEYS.
  FileShutDown(f.prefixes);
  EXPECT_EQ(FindFileManager(f.t.ccp), nullptr);
  EXPECT_FALSE(f.prefixes.INFO);
  EXPECT_FALSE(f.prefixes.KEYS);
}

TEST_F(FileAccessTest, MissingDataFileIsCreatedTableByTableAndReadsEmpty) {
  EXPECT_EQ(f.prefixes.FileOpen(), 0);
  EXPECT_FALSE(dir.has("MORVANE.RDB")) << "the open only counts a use";
  // This call, not FileOpen, makes the data file. The second table is later added to the same
  // file, so the listing does not grow.
  EXPECT_EQ(f.prefixes.FileEnsureOpen(), 0);
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
  EXPECT_EQ(f.cardTypes.FileOpen(), 0);
  EXPECT_EQ(f.cardTypes.FileEnsureOpen(), 0);
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
  // The end of a table is reported as LEVEL_NOTIFY but without a box; ATEOF is what tells it from
  // a read error.
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.cardTypes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.prefixes.StateRow()->ATEOF, 1);
  EXPECT_EQ(f.Boxes(), Lines{});
}

TEST_F(FileAccessTest, UseCountsOpenOnceAndCloseOnTheLastUse) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  FileAccess& p = f.prefixes;
  // A thread has no state row until its first FileOpen.
  EXPECT_EQ(p.StateRow(), nullptr);
  p.FileOpen();
  p.FileOpen();
  EXPECT_EQ(p.StateRow()->OPENED, 2);
  // Two uses are counted, yet nothing is open on disk until FileEnsureOpen is called.
  EXPECT_EQ(p.StateRow()->USED, 0);
  EXPECT_EQ(p.FileEnsureOpen(), 0);
  EXPECT_EQ(p.StateRow()->USED, 1);
  EXPECT_EQ(p.FileEnsureOpen(), 0);
  // The count goes from 2 to 1 and the table stays open on disk; only the next close, from 1 to 0,
  // closes it there.
  EXPECT_EQ(p.FileClose(), 0);
  EXPECT_EQ(p.StateRow()->OPENED, 1);
  EXPECT_EQ(p.StateRow()->USED, 1);
  EXPECT_EQ(p.FileClose(), 0);
  EXPECT_EQ(p.StateRow()->OPENED, 0);
  EXPECT_EQ(p.StateRow()->USED, 0);
  // Asks the driver directly, so the answer does not depend on the manager's own USED flag.
  EXPECT_EQ(DriverNext(f.t.ccp), DRIVER_TABLE_NOT_OPEN) << "closed on disk";
  // One close too many is accepted: the count stays at 0 instead of going below it, and the row is
  // kept.
  EXPECT_EQ(p.FileClose(), 0);
  EXPECT_EQ(p.StateRow()->OPENED, 0);
  EXPECT_EQ(p.INFO->size(), 1u);
}

TEST_F(FileAccessTest, WithoutLazyOpenTheFirstUseOpensOnDisk) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  // With lazy opening off, FileOpen itself goes to the disk, so USED is 1 without a call of
  // FileEnsureOpen.
  f.prefixes.LAZYOPEN = 0;
  EXPECT_EQ(f.prefixes.FileOpen(), 0);
  EXPECT_EQ(f.prefixes.StateRow()->USED, 1);
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
}

TEST_F(FileAccessTest, EachThreadCountsItsOwnUses) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  f.prefixes.FileOpen();
  std::thread([&] {
    // The use counted by the main thread is not visible here, so this thread has to call FileOpen
    // for itself.
    EXPECT_EQ(f.prefixes.StateRow(), nullptr);
    f.prefixes.FileOpen();
    EXPECT_EQ(f.prefixes.FileEnsureOpen(), 0);
    EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
    f.prefixes.FileClose();
    EXPECT_EQ(f.prefixes.StateRow()->OPENED, 0);
  }).join();
  // The other thread opened the table on disk and closed it again, but this thread still has its
  // one use and has not opened anything.
  EXPECT_EQ(f.prefixes.StateRow()->OPENED, 1);
  EXPECT_EQ(f.prefixes.StateRow()->USED, 0);
  // The row of the finished thread remains in INFO, with a count of 0.
  EXPECT_EQ(f.prefixes.INFO->size(), 2u);
}

TEST_F(FileAccessTest, EndOfTheTableShowsNothing) {
  ASSERT_EQ(Shell(DataFile(), FileBytes(QEL_SOURCE_DIR "/data/01-tables.sql") +
                                  "INSERT INTO CCP VALUES ('Visa', '4', 16);")
                .exitCode,
            0);
  f.prefixes.FileOpen();
  // The read opens the table on disk by itself; it needs only a use counted by FileOpen
  // beforehand.
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
  EXPECT_EQ(f.t.prefix.NUMBERLENGTH, 16);
  EXPECT_EQ(f.prefixes.StateRow()->ATEOF, 0);
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.prefixes.StateRow()->ATEOF, 1);
  // Reading on past the end gives the same answer again, still without a box.
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.Boxes(), Lines{});
}

TEST_F(FileAccessTest, ReadErrorInTheMiddleIsShownAndEndsWithNotify) {
  // The second of three rows holds 99999, which the data file can store but a 16-bit field cannot.
  // It lies between two good rows, so the error comes after one successful read.
  ASSERT_EQ(Shell(DataFile(), FileBytes(QEL_SOURCE_DIR "/data/01-tables.sql") +
                                  "INSERT INTO CCP VALUES ('Visa', '4', 16), "
                                  "('Visa', '4', 99999), ('Visa', '4', 13);")
                .exitCode,
            0);
  f.prefixes.FileOpen();
  // FileSetByKey takes its starting point from the record buffer, so the card type has to be
  // stored before that call.
  f.t.prefix.CARDTYPE.store("Visa");
  ASSERT_EQ(f.prefixes.FileEnsureOpen(), 0);
  f.prefixes.FileSetByKey(f.t.prefixKey);
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
  // The returned level is the same as at the end of a table; the box and LASTERROR show that this
  // was an error.
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.Boxes(),
            Lines{"Record Retrieval Error: Error: (Value does not fit its field: NUMBERLENGTH of "
                  "record 2 is 99999, outside -32768 to 32767 (94)) attempting to access a record "
                  "from the " +
                  PrefixName() + " file.  Returning to previous window."});
  EXPECT_EQ(f.prefixes.StateRow()->LASTERROR, Msg_RetrievalError);
  EXPECT_EQ(f.t.prefix.NUMBERLENGTH, 16) << "the record read before stays in the buffer";
}

TEST_F(FileAccessTest, RecordHeldByAnotherIsShownAsNotRead) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  f.prefixes.FileOpen();
  ASSERT_EQ(f.prefixes.FileEnsureOpen(), 0);
  // The fault is set after the table has been opened, so that the read meets it and not the
  // opening. It strikes once, which lets the second read below succeed.
  SqlInjectFault(SqlCall::Step, 0, SQL_FAULT_BUSY);
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(f.Boxes(), Lines{"Record not read: A record held by another station was encountered "
                             "reading from the " +
                             PrefixName() + " file."});
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0) << "the next read tries again";
}

TEST_F(FileAccessTest, KeyThatMustBeRebuiltIsNoticedAndRebuilt) {
  // The table is made without an index for its key, so opening it finds the key missing.
  // FileEnsureOpen shows the notice, builds the key and still returns 0.
  ASSERT_EQ(Shell(DataFile(),
                  "CREATE TABLE CCP (CARDTYPE TEXT NOT NULL DEFAULT '', PREFIXNO TEXT NOT NULL "
                  "DEFAULT '', NUMBERLENGTH INTEGER NOT NULL DEFAULT 0);"
                  "INSERT INTO CCP VALUES ('visa', '4', 13), ('Visa', '4', 16);")
                .exitCode,
            0);
  f.prefixes.FileOpen();
  EXPECT_EQ(f.prefixes.FileEnsureOpen(), 0);
  EXPECT_EQ(f.Boxes(),
            Lines{"Invalid Key: " + PrefixName() + " key file is invalid. Key must be rebuilt."});
  // The key ignores case, so "VISA" finds both 'visa' and 'Visa'; the third read then meets the
  // end.
  f.t.prefix.CARDTYPE.store("VISA");
  f.prefixes.FileSetByKey(f.t.prefixKey);
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
  EXPECT_EQ(f.prefixes.FileNextRecord(), 0);
  EXPECT_EQ(f.prefixes.FileNextRecord(), LEVEL_NOTIFY);
}

// A data file that may be read but not written, in a child without root's
// rights: each table draws "Access Denied" once and opens for reading only;
// opened again in the same run, it goes to reading only at once.
TEST_F(FileAccessTest, FileThatCannotBeWrittenFallsBackToReadingOnlyOnce) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  chmod(DataFile().c_str(), 0444);
  // The child runs with fewer rights than the owner: 0755 lets it enter the directory and reach
  // the file, but not create anything beside it.
  chmod(dir.path().c_str(), 0755);
  const std::string before = FileBytes(DataFile());
  const Lines expected{
      "Access Denied: Could not get write access to " + PrefixName() + " so trying read-only.",
      "Access Denied: Could not get write access to " + CardTypeName() + " so trying read-only."};
  // The body returns a different code from 1 to 5 for each check, since only the exit code tells
  // the parent which one failed.
  const ChildRun run = InChild(
      [&] {
        for (FileAccess* file : {&f.prefixes, &f.cardTypes}) {
          file->FileOpen();
          // The fallback is kept in the manager itself: OPENMODE, 0x42 after set-up, is 0x40 once
          // the table has been opened for reading only.
          if (file->FileEnsureOpen() != 0 || file->OPENMODE != 0x40) return 1;
          if (file->FileNextRecord() != 0) return 2;
        }
        if (f.Boxes() != expected) return 3;
        for (FileAccess* file : {&f.prefixes, &f.cardTypes}) {
          // Closing the only use closes the table on disk, so FileEnsureOpen below really opens it
          // again. The list of boxes must not grow from this.
          file->FileClose();
          file->FileOpen();
          if (file->FileEnsureOpen() != 0 || file->FileNextRecord() != 0) return 4;
        }
        return f.Boxes() == expected ? 0 : 5;
      },
      Rights::Unprivileged);
  // Exit code 77 reports that the child could not lower its rights; the file would then be
  // writable and the test would prove nothing.
  if (run.exitCode == 77) GTEST_SKIP() << "cannot give up root's rights here";
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(FileBytes(DataFile()), before);
}

TEST_F(FileAccessTest, FileHeldExclusivelyElsewhereIsDeniedThenFatal) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  const std::string before = FileBytes(DataFile());
  // Another process holds the file and denies all access, so both attempts fail: the one for
  // writing gives the notice, the one for reading only gives the fatal message.
  Holder other(dir.path().string(), OPEN_READ_WRITE | OPEN_DENY_ALL);
  ASSERT_TRUE(other.holds());
  const ChildRun run = Fatal([&] {
    f.prefixes.FileOpen();
    f.prefixes.FileEnsureOpen();
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText,
            "Access Denied: Could not get write access to " + PrefixName() +
                " so trying read-only.\n"
                "File Access Error: File (" +
                PrefixName() +
                ") could not be opened.  Error: Access Denied (5).  Press OK to end this "
                "application\n"
                "Halt: File Access Error\n");
  EXPECT_EQ(FileBytes(DataFile()), before);
}

// Every file that cannot be opened at all: the fatal message with the
// driver's text, and the file as it was.
TEST_F(FileAccessTest, UnusableDataFilesEndTheProgramWithAClearText) {
  ASSERT_EQ(ShellLoadDemoData(DataFile()).exitCode, 0);
  const std::string good = FileBytes(DataFile());
  std::string damaged = good;
  // The exclusive-or with a nonzero value is certain to change the byte, while the length stays
  // the same. The file therefore gets past the check for a partial page and fails on its content.
  damaged[good.size() - 2000] ^= 0x21;  // inside the last page
  struct Case {
    const char* password;
    std::string bytes;
    const char* errorText;
  };
  // The first three cases pair the good file with a missing, too short or wrong password; the
  // others pair the right password with bad bytes. A file cut by 1000 bytes ends inside a page, as
  // the short text does, while an empty file has a message of its own.
  const Case cases[] = {
      {nullptr, good, "Owner password missing: the setting QEL_OWNER_PASSWORD is not set (91)"},
      {"short", good,
       "Owner password in the setting QEL_OWNER_PASSWORD is not 8 bytes long (in UTF-8 a character "
       "outside ASCII takes 2 to 4) (91)"},
      {"Tess4liN", good, "Wrong owner password, or the data file is damaged (91)"},
      {kPassword, "name,prefix,length\nVisa,4,16\n",
       "Data file is damaged: it ends inside a page (92)"},
      {kPassword, good.substr(0, good.size() - 1000),
       "Data file is damaged: it ends inside a page (92)"},
      {kPassword, "", "Not a data file: the file is empty (92)"},
      {kPassword, damaged, "Data file is damaged (92)"},
  };
  for (const Case& c : cases) {
    dir.write("MORVANE.RDB", c.bytes);
    const ChildRun run = Fatal([&] {
      // The setting is changed in the child only, so one case cannot affect the next.
      UsePassword(c.password);
      f.prefixes.FileOpen();
      f.prefixes.FileEnsureOpen();
    });
    EXPECT_EQ(run.exitCode, 1) << c.errorText;
    EXPECT_EQ(run.stderrText, "File Access Error: File (" + PrefixName() +
                                  ") could not be opened.  Error: " + c.errorText +
                                  ".  Press OK to end this application\nHalt: File Access Error\n");
    // A refused file must keep its exact bytes, even where it is empty or damaged.
    EXPECT_EQ(dir.read("MORVANE.RDB"), c.bytes) << c.errorText;
  }
}

// A FIFO would keep an open waiting for a writer: the child's watchdog ends a
// run that hangs.
TEST_F(FileAccessTest, FilesThatAreNotPlainFilesAreRefusedAtOnce) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
      {"a directory", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
      {"a symbolic link to a device",
       [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make(DataFile())) << c.what;
    const ChildRun run = Fatal([&] {
      // If an open hangs, the alarm signal ends the child after 20 seconds, and the exit code is
      // then -1 instead of 1.
      alarm(20);
      f.prefixes.FileOpen();
      f.prefixes.FileEnsureOpen();
    });
    EXPECT_NE(run.exitCode, -1) << c.what << ": stopped by the watchdog";
    EXPECT_EQ(run.stderrText, "File Access Error: File (" + PrefixName() +
                                  ") could not be opened.  Error: Not a data file: not a plain "
                                  "file (92).  Press OK to end this application\nHalt: File "
                                  "Access Error\n")
        << c.what;
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the device and could not show
    // that the link is still there.
    EXPECT_EQ(lstat(DataFile().c_str(), &st), 0) << c.what;
    EXPECT_FALSE(S_ISREG(st.st_mode)) << c.what << " is left as it was";
    // Clears the path for the next case; for the symbolic link this removes the link and not its
    // target.
    std::filesystem::remove(DataFile());
  }
}

// Two first runs in one directory: each opens both tables as the window does,
// and neither meets the other's data file half made. Each round starts both at
// the same moment.
TEST_F(FileAccessTest, TwoFirstRunsAtOnceBothOpenTheOneFileMade) {
  // Whether the two runs collide depends on timing, so several rounds give a collision more
  // chances to show.
  for (int round = 1; round <= 5; ++round) {
    const std::vector<ChildRun> runs = AllAtOnce(2, [&] {
      for (FileAccess* file : {&f.prefixes, &f.cardTypes}) {
        file->FileOpen();
        // There is no FileEnsureOpen here: this read creates or opens the table, and LEVEL_NOTIFY
        // is the expected answer because the table has no rows.
        if (file->FileNextRecord() != LEVEL_NOTIFY) return 1;  // the end of an empty table
      }
      return 0;
    });
    ASSERT_EQ(runs.size(), 2u);
    for (const ChildRun& run : runs) {
      EXPECT_EQ(run.exitCode, 0) << "round " << round;
      // The children print their boxes on standard error, so an empty text means that neither run
      // drew a notice, not even one for a busy file.
      EXPECT_EQ(run.stderrText, "") << "round " << round;
    }
    EXPECT_EQ(dir.listing(), "MORVANE.RDB") << "round " << round;
    // Without this the next round would find a finished file and no longer be a first run.
    std::filesystem::remove(DataFile());
  }
}

TEST_F(FileAccessTest, FailedCreationIsFatalAndLeavesNoFile) {
  const ChildRun run = Fatal([&] {
    // The fault is set in the child, so it cannot leak into later tests. It makes a statement fail
    // as if the disk were full while the table is being created.
    SqlInjectFault(SqlCall::Exec, 1, SQL_FAULT_FULL);
    f.prefixes.FileOpen();
    f.prefixes.FileEnsureOpen();
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText,
            "File Creation Error: Error: (Data file error: database or disk is full "
            "(96)) creating " +
                PrefixName() + ".  Press OK to end this application\nHalt: File Creation Error\n");
  // The half-made data file has been removed, so a later run starts from a missing file and not
  // from a damaged one.
  EXPECT_EQ(dir.listing(), "");
}

TEST_F(FileAccessTest, TableThatMayNotBeCreatedIsFatal) {
  // With CREATE at 0 a missing file is an error of opening, "File Not Found (2)", and not the
  // start of a creation.
  f.prefixes.CREATE = 0;
  const ChildRun run = Fatal([&] {
    f.prefixes.FileOpen();
    f.prefixes.FileEnsureOpen();
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText, "File Access Error: File (" + PrefixName() +
                                ") could not be opened.  Error: File Not Found (2).  Press OK to "
                                "end this application\nHalt: File Access Error\n");
  EXPECT_EQ(dir.listing(), "");
}

TEST_F(FileAccessTest, KeyThatCannotBeRebuiltIsFatal) {
  // The two names differ only in case, so they are duplicates under the card type key, which must
  // be unique. The rebuild is announced first and then fails on them.
  ASSERT_EQ(Shell(DataFile(),
                  "CREATE TABLE CCT (CARDTYPE TEXT, MOD10CHECK INTEGER);"
                  "INSERT INTO CCT VALUES ('Visa', 1), ('VISA', 1);")
                .exitCode,
            0);
  const ChildRun run = Fatal([&] {
    f.cardTypes.FileOpen();
    f.cardTypes.FileEnsureOpen();
  });
  EXPECT_EQ(run.exitCode, 1);
  const std::string invalid =
      "Invalid Key: " + CardTypeName() + " key file is invalid. Key must be rebuilt.\n";
  // The notice has to come first, before the fatal text; a mismatch stops the test here and prints
  // the whole output.
  ASSERT_EQ(run.stderrText.substr(0, invalid.size()), invalid) << run.stderrText;
  // Only the start of the driver's text is checked, so the details that follow "failed" may vary.
  EXPECT_NE(run.stderrText.find("Key was not built: Error: (Data file error: UNIQUE constraint "
                                "failed"),
            std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("repairing key for " + CardTypeName() +
                                ".  Press OK to end this application\nHalt: Key was not built\n"),
            std::string::npos)
      << run.stderrText;
}

TEST_F(FileAccessTest, UsingATableThatWasNotOpenedIsAUsageError) {
  // FileOpen was not called, so there is no counted use. FileEnsureOpen raises the program-level
  // message, which ends the process as a fatal one does.
  const ChildRun run = Fatal([&] { f.prefixes.FileEnsureOpen(); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText, "File Usage Error: Attempt to use file (" + PrefixName() +
                                ") before it was opened  Press OK to end this application\n"
                                "Halt: File Usage Error\n");
}

}  // namespace
