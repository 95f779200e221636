// The data dictionary: set-up and shut-down of the four managers, and the two
// tables of "MORVANE" opened and closed through the relation managers as the
// main window does it, in a working directory of the test's own.
#include "app/Dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Tables.h"
#include "classlib/FileManagerList.h"
#include "tests/driver/TestProcesses.h"
#include "tests/driver/TestTables.h"
#include "tests/fakes/RecordingMessageBoxes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

// Table names such as "MORVANE\!CCT" hold no directory, so the working directory decides which
// data file a test touches.
class DictionaryTest : public ::testing::Test {
 protected:
  // The change of directory comes first and is asserted; if it fails, the test body does not run
  // and no data file is made elsewhere.
  void SetUp() override {
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    UsePassword();
    ErrorsSetUp(Errors);
  }
  // Tables are closed before their managers go, so a test that stopped halfway leaves none open
  // for the next. One test has already killed the dictionary when this runs, so DictionaryKill
  // must bear a second call.
  void TearDown() override {
    DriverClose(CardTypeTable);
    DriverClose(PrefixTable);
    DictionaryKill();
    ErrorsShutDown(Errors);
  }

  // Uses of each table for the running thread and whether it is open on disk:
  // "prefix uses/card-type uses, on disk: P C".
  static std::string Uses() {
    // A thread that has not used a table may have no state row; that reads as 0 uses and not on
    // disk. The two values are independent: "1/1, on disk: yes no" is a card-type table that is
    // counted but not yet opened.
    auto row = [](const FileAccess& file) { return file.StateRow(); };
    const FileStateRow* p = row(PrefixFileManager);
    const FileStateRow* c = row(CardTypeFileManager);
    auto uses = [](const FileStateRow* r) { return std::to_string(r == nullptr ? 0 : r->OPENED); };
    auto disk = [](const FileStateRow* r) { return r != nullptr && r->USED == 1 ? "yes" : "no"; };
    return uses(p) + "/" + uses(c) + ", on disk: " + disk(p) + " " + disk(c);
  }

  static Lines Boxes(const RecordingMessageBoxes& boxes) {
    Lines lines;
    for (const MessageBoxRequest& box : boxes.boxes) lines.push_back(box.caption + ": " + box.text);
    return lines;
  }

  // Each test runs on a new fixture object and so starts in an empty directory.
  TempDir dir;
};

// The set-up is taken in single steps, in place of DictionaryInit, so that the state between the
// two managers can be checked.
TEST_F(DictionaryTest, EachRelationManagerNamesTheOtherAfterInit) {
  DictionaryBindRelations();
  CardTypeRelationsSetUp(CardTypeRelationsManager);
  // The card-type manager is set up before the prefix manager, which it names
  // through the reference alone.
  ASSERT_TRUE(CardTypeRelationsManager.RELATIONS);
  EXPECT_FALSE(PrefixRelationsManager.RELATIONS);
  // The reference is held across the second set-up; the address check below shows that setting up
  // the prefix manager does not rebuild or move the card-type manager's relation row.
  const RelationRow& row = CardTypeRelationsManager.RELATIONS->front();
  EXPECT_EQ(row.FILE, &PrefixRelationsManager);
  PrefixRelationsSetUp(PrefixRelationsManager);

  ASSERT_EQ(CardTypeRelationsManager.RELATIONS->size(), 1u);
  EXPECT_EQ(&CardTypeRelationsManager.RELATIONS->front(), &row);
  EXPECT_EQ(row.FILE, &PrefixRelationsManager);
  EXPECT_EQ(row.HISKEY, &CCP_KeyCardType);
  EXPECT_EQ(row.UPDATEMODE, 0);
  EXPECT_EQ(row.DELETEMODE, 0);
  // The link pairs the card-type name in one record buffer with the name in the other, by address
  // and with 20 bytes on both sides. The reverse relation carries no field list.
  ASSERT_EQ(row.FIELDS->size(), 1u);
  EXPECT_EQ(row.FIELDS->front().THISFIELD, CardTypeRec.CARDTYPE.chars);
  EXPECT_EQ(row.FIELDS->front().THISSIZE, 20u);
  EXPECT_EQ(row.FIELDS->front().RELATEDFIELD, PrefixRec.CARDTYPE.chars);
  EXPECT_EQ(row.FIELDS->front().RELATEDSIZE, 20u);
  ASSERT_EQ(PrefixRelationsManager.RELATIONS->size(), 1u);
  EXPECT_EQ(PrefixRelationsManager.RELATIONS->front().FILE, &CardTypeRelationsManager);
  EXPECT_FALSE(PrefixRelationsManager.RELATIONS->front().FIELDS);

  EXPECT_EQ(CardTypeRelationsManager.ME, &CardTypeFileManager);
  EXPECT_EQ(PrefixRelationsManager.ME, &PrefixFileManager);
  EXPECT_EQ(CardTypeRelationsManager.USELOGOUT, 1);
  EXPECT_EQ(CardTypeFileRef, &CardTypeFileManager);
  EXPECT_EQ(PrefixFileRef, &PrefixFileManager);
  EXPECT_EQ(CardTypeFileManager.FILENAMEVALUE, "MORVANE\\!CCT");
  EXPECT_EQ(PrefixFileManager.FILENAMEVALUE, "MORVANE\\!CCP");
  EXPECT_EQ(PrefixFileManager.BUFFER.place, &PrefixRec);
  EXPECT_EQ(PrefixFileManager.BUFFER.length, 32u);
  // The 20 bytes of the name and one byte more.
  EXPECT_EQ(CardTypeFileManager.BUFFER.length, 21u);
  EXPECT_EQ(PrefixFileManager.KEYS->front().DESCRIPTION, "CCP:KeyCardType");
  EXPECT_EQ(CardTypeFileManager.KEYS->front().DESCRIPTION, "CCT:KeyCardType");
  EXPECT_EQ(FindFileManager(CardTypeTable), &CardTypeFileManager);
}

// Besides the references, the relation queues must be gone and neither table may still lead to a
// manager.
TEST_F(DictionaryTest, KillLeavesAllFourReferencesNone) {
  DictionaryInit();
  DictionaryKill();
  EXPECT_EQ(CardTypeFileRef, nullptr);
  EXPECT_EQ(PrefixFileRef, nullptr);
  EXPECT_EQ(CardTypeRelationsRef, nullptr);
  EXPECT_EQ(PrefixRelationsRef, nullptr);
  EXPECT_FALSE(CardTypeRelationsManager.RELATIONS);
  EXPECT_FALSE(PrefixRelationsManager.RELATIONS);
  EXPECT_EQ(FindFileManager(CardTypeTable), nullptr);
  EXPECT_EQ(FindFileManager(PrefixTable), nullptr);
}

// The main window's set-up and shut-down, without a data file: the prefix
// table's open makes the file, the card-type table joins it.
TEST_F(DictionaryTest, WindowWalksMakeTheDataFileAndCountBothTables) {
  // The recorder is in place before the first open, so the empty list at the end covers the whole
  // run.
  RecordingMessageBoxes boxes;
  DictionaryInit();
  EXPECT_EQ(Uses(), "0/0, on disk: no no");
  // The walk starts at the prefix table and follows its relation: both tables gain a use, but the
  // related one is not opened on disk yet.
  PrefixRelationsRef->RelOpenAll(0);
  EXPECT_EQ(Uses(), "1/1, on disk: yes no");
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
  // The second walk starts from the other side and adds a use to both, which makes 2/2, and opens
  // the card-type table itself.
  CardTypeRelationsRef->RelOpenAll(0);
  EXPECT_EQ(Uses(), "2/2, on disk: yes yes");
  // Both tables are new and empty, so the first read of each already finds no record.
  EXPECT_EQ(CardTypeFileRef->FileNextRecord(), LEVEL_NOTIFY);
  EXPECT_EQ(PrefixFileRef->FileNextRecord(), LEVEL_NOTIFY);
  // Closing undoes one use per table; the remaining use keeps both on disk until the second walk
  // brings the counts to 0.
  PrefixRelationsRef->RelCloseAll(0);
  EXPECT_EQ(Uses(), "1/1, on disk: yes yes");
  CardTypeRelationsRef->RelCloseAll(0);
  EXPECT_EQ(Uses(), "0/0, on disk: no no");
  EXPECT_EQ(Boxes(boxes), Lines{});
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
}

TEST_F(DictionaryTest, DataFileThatCannotBeWrittenIsReadOnlyAfterOneNoticePerTable) {
  ASSERT_EQ(ShellLoadDemoData(dir.file("MORVANE.RDB")).exitCode, 0);
  // Root ignores these permission bits, so the checks run in a child without root's rights; the
  // directory's mode lets that child enter it and read the file.
  chmod(dir.file("MORVANE.RDB").c_str(), 0444);
  chmod(dir.path().c_str(), 0755);
  const Lines expected{
      "Access Denied: Could not get write access to MORVANE\\!CCP so trying read-only.",
      "Access Denied: Could not get write access to MORVANE\\!CCT so trying read-only."};
  // Each failed check has its own exit code, from 1 to 5, which tells the parent where the child
  // stopped.
  const ChildRun run = InChild(
      [&] {
        RecordingMessageBoxes boxes;
        DictionaryInit();
        PrefixRelationsRef->RelOpenAll(0);
        CardTypeRelationsRef->RelOpenAll(0);
        if (Uses() != "2/2, on disk: yes yes") return 1;
        if (Boxes(boxes) != expected) return 2;
        // Read-only access must still find rows by key: the name is put in the prefix record's key
        // field, and the first "Visa" row has number length 13.
        CardTypeRec.CARDTYPE.store("Visa");
        PrefixRec.CARDTYPE = CardTypeRec.CARDTYPE;
        PrefixFileRef->FileSetByKey(CCP_KeyCardType);
        if (PrefixFileRef->FileNextRecord() != 0 || PrefixRec.NUMBERLENGTH != 13) return 3;
        PrefixRelationsRef->RelCloseAll(0);
        CardTypeRelationsRef->RelCloseAll(0);
        // After a full close and reopen the list must still hold just the two notices, so the
        // fall-back to read-only is not announced again.
        PrefixRelationsRef->RelOpenAll(0);
        CardTypeRelationsRef->RelOpenAll(0);
        if (Uses() != "2/2, on disk: yes yes") return 4;
        return Boxes(boxes) == expected ? 0 : 5;
      },
      Rights::Unprivileged);
  if (run.exitCode == 77) GTEST_SKIP() << "cannot give up root's rights here";
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
}

// The other process denies all sharing, so the read-only attempt fails as well and the open ends
// in a halt.
TEST_F(DictionaryTest, DataFileHeldByAnotherProgramEndsTheRunNamingThePrefixTable) {
  ASSERT_EQ(ShellLoadDemoData(dir.file("MORVANE.RDB")).exitCode, 0);
  const std::string before = dir.read("MORVANE.RDB");
  Holder other(dir.path().string(), OPEN_READ_WRITE | OPEN_DENY_ALL);
  ASSERT_TRUE(other.holds());
  // The halt ends its process, hence the child; 99 would mean that RelOpenAll had returned. With
  // no message box backend, the messages come out on standard error, where they can be compared.
  const ChildRun run = InChild([] {
    SetMessageBoxBackend(nullptr);
    DictionaryInit();
    PrefixRelationsRef->RelOpenAll(0);
    return 99;
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText,
            "Access Denied: Could not get write access to MORVANE\\!CCP so trying read-only.\n"
            "File Access Error: File (MORVANE\\!CCP) could not be opened.  Error: Access Denied "
            "(5).  Press OK to end this application\n"
            "Halt: File Access Error\n");
  // The failed open must leave the other program's file byte for byte as it was, with no extra
  // file beside it.
  EXPECT_EQ(dir.read("MORVANE.RDB"), before);
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");
}

}  // namespace
