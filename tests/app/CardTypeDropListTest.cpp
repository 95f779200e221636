// The card-type list and the rule list behind it when reading fails: a lock
// of another program, a library failure, a stored value that does not fit.
// The main window procedure runs with the real window structure and data file
// on a scripted user-interface layer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/Dictionary.h"
#include "app/Entry.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/RuleList.h"
#include "driver/SqlFaults.h"
#include "tests/app/WindowProgramTest.h"
#include "tests/driver/TestProcesses.h"
#include "tests/fakes/FakeWindowBackend.h"
#include "tests/fakes/RecordingMessageBoxes.h"
#include "tests/support/DataFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kVisaNumber = "4111111111111111";

// The lock that a test holds from another process, and how long a reading
// had waited for it when the test let it go.
std::unique_ptr<Holder> lockHolder;
int waitedAtRelease = -1;

// Longer than a one-second wait would last, well inside the driver's wait.
constexpr int kHoldMilliseconds = 1500;

void ReleaseAfterTheHold(int waitedMilliseconds) {
  if (waitedMilliseconds < kHoldMilliseconds || waitedAtRelease >= 0) return;
  waitedAtRelease = waitedMilliseconds;
  lockHolder->Release();
}

class CardTypeDropListTest : public WindowProgramTest {
 protected:
  void SetUp() override {
    WindowProgramTest::SetUp();
    waitedAtRelease = -1;
  }
  void TearDown() override {
    SqlObserveBusyWaits(nullptr);
    SqlClearFault();
    lockHolder.reset();
    WindowProgramTest::TearDown();
  }

  std::vector<int> RuleLengths() const {
    std::vector<int> lengths;
    for (size_t i = 1; i <= RuleList.Records(); ++i) {
      RuleList.Get(i);
      lengths.push_back(RuleBuffer.NUMLENGTH);
    }
    return lengths;
  }

  // Another process takes a write lock on the data file, then row `row` is
  // chosen while it holds the lock.
  Batch ChooseUnderLock(int row) {
    return {[this, row](WindowInput& in) {
      lockHolder = std::make_unique<Holder>(dir_.path().string(), kWriteLock);
      ASSERT_TRUE(lockHolder->holds());
      in.RowChosen(kCardTypeList, row);
    }};
  }
  static Batch ReleaseLock() {
    return {[](WindowInput&) { lockHolder.reset(); }};
  }
};

// The lock is let go only once the re-read of the choice has waited for it
// longer than a second; the choice then reads its record and its rules.
TEST_F(CardTypeDropListTest, LockHeldForAMomentAcrossAChoiceIsWaitedFor) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  SqlObserveBusyWaits(ReleaseAfterTheHold);
  backend_.script = {ChooseUnderLock(1), TypeAndGoToButton(kVisaNumber), Press()};
  Morvane();
  EXPECT_GE(waitedAtRelease, kHoldMilliseconds);
  EXPECT_EQ(BoxCaptions(), Captions{"Verified"});
  EXPECT_EQ(SelectedCardType.clip(), "Visa");
}

// A lock that outlasts the wait: the re-read and the rebuild report it, the
// list then shows no type chosen and no rules are in force; a choice after the
// lock has gone works as always.
TEST_F(CardTypeDropListTest, LockOutlastingTheWaitLeavesNoTypeShownAsChosen) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  backend_.script = {ChooseUnderLock(1), ReleaseLock(), TypeAndGoToButton(kVisaNumber), Press(),
                     Choose(1),          Press()};
  Morvane();
  EXPECT_EQ(BoxCaptions(),
            (Captions{"Record Retrieval Error", "Record not read", "Not Verified", "Verified"}));
  EXPECT_TRUE(Logged("choice 4 0")) << testing::PrintToString(backend_.log);
  EXPECT_EQ(SelectedCardType.clip(), "Visa");
}

TEST_F(CardTypeDropListTest, FailedReReadAtANewSelectionBlanksTheTypeAndTheListsChoice) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  backend_.script = {{[](WindowInput& in) {
                       // The re-read of the chosen row is the next step of a statement.
                       SqlInjectFault(SqlCall::Step, 0, SQL_FAULT_IOERR);
                       in.RowChosen(4, 1);
                     }},
                     TypeAndGoToButton(kVisaNumber),
                     Press()};
  Morvane();
  EXPECT_EQ(BoxCaptions(), (Captions{"Record Retrieval Error", "Not Verified"}));
  EXPECT_TRUE(Logged("choice 4 0")) << testing::PrintToString(backend_.log);
  EXPECT_EQ(SelectedCardType.clip(), "");
  EXPECT_EQ(RuleList.Records(), 0u);
}

// The third card type's name is longer than its field.
TEST_F(CardTypeDropListTest, ReadErrorInTheMiddleOfTheFillKeepsTheRowsReadSoFar) {
  ASSERT_TRUE(testdata::MakeDataFile(
      dir_.path().string(),
      "INSERT INTO CCT VALUES ('Visa', 1), ('Mastercard', 1), ('A name longer than its field', 0),"
      " ('JCB', 1);"));
  backend_.script = {};
  Morvane();
  EXPECT_EQ(BoxCaptions(), Captions{"Record Retrieval Error"});
  EXPECT_TRUE(Logged("rows 4 'Visa' 'Mastercard'")) << testing::PrintToString(backend_.log);
}

TEST_F(CardTypeDropListTest, ReadErrorInTheMiddleOfTheRebuildKeepsTheRulesReadSoFar) {
  ASSERT_TRUE(testdata::MakeDataFile(dir_.path().string(),
                                     "INSERT INTO CCT VALUES ('Visa', 1);\n"
                                     "INSERT INTO CCP VALUES ('Visa', '4', 13), ('Visa', '4', 16),"
                                     " ('Visa', '4', 19), ('Visa', '4', 20);"));
  backend_.script = {{[](WindowInput& in) {
    // The re-read of the chosen row and two prefix rows go through.
    SqlInjectFault(SqlCall::Step, 3, SQL_FAULT_IOERR);
    in.RowChosen(4, 1);
  }}};
  Morvane();
  EXPECT_EQ(BoxCaptions(), Captions{"Record Retrieval Error"});
  EXPECT_EQ(RuleLengths(), (std::vector<int>{13, 16}));
  EXPECT_EQ(SelectedCardType.clip(), "Visa");
}

}  // namespace
