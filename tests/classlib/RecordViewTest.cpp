// The record view over the card-type table, as the drop-down list uses it:
// open through the table's file manager, read in record order, read one record
// again by its position, close; and its messages.
#include "classlib/RecordView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/classlib/TestFileManagers.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

class RecordViewTest : public ::testing::Test {
 protected:
  // The three rows go in as Visa, Amex, JCB, which is not alphabetical, so a reading sorted by
  // card type could not pass for one in record order. FileOpen counts one use and leaves the table
  // closed on disk, the state the first test starts from.
  void SetUp() override {
    ASSERT_EQ(Shell(DataFile(), FileBytes(QEL_SOURCE_DIR "/data/01-tables.sql") +
                                    "INSERT INTO CCT VALUES ('Visa', 1), ('Amex', 0), ('JCB', 1);")
                  .exitCode,
              0);
    view.ViewSetUp(f.t.cct);
    view.ViewAddSortOrder();
    f.cardTypes.FileOpen();
  }
  void TearDown() override { view.ViewShutDown(); }

  std::string DataFile() const { return dir.file("MORVANE.RDB"); }

  // Opens, positions and reads the view to its end: each record's card type
  // and position.
  std::vector<std::pair<std::string, std::string>> ReadAll() {
    // The loop ends at the first non-zero level, be it the end of the table or a read error, so a
    // failing record cuts the result short. Card types are copied into strings because each
    // ViewNext reads into the same record buffer, which still holds the last record read when this
    // returns.
    std::vector<std::pair<std::string, std::string>> rows;
    EXPECT_EQ(view.ViewOpen(), 0);
    EXPECT_EQ(view.ViewSetStart(), 0);
    while (view.ViewNext() == 0) {
      rows.emplace_back(std::string(f.t.cardType.CARDTYPE.clip()), view.ViewPosition());
    }
    view.ViewClose();
    return rows;
  }

  TempDir dir;
  FileManagersFixture f{dir.path().string()};
  RecordView view;
};

// USED goes from 0 to 1 through ViewOpen alone. OPENED stays at the 1 that FileOpen counted in
// SetUp, and closing the view leaves the table open for its other users.
TEST_F(RecordViewTest, OpenHasTheTableOpenedOnDiskByItsFileManager) {
  EXPECT_EQ(f.cardTypes.StateRow()->USED, 0);
  EXPECT_EQ(view.ViewOpen(), 0);
  EXPECT_TRUE(view.ViewIsOpen());
  EXPECT_EQ(f.cardTypes.StateRow()->USED, 1);
  EXPECT_EQ(f.cardTypes.StateRow()->OPENED, 1) << "the view counts no use of its own";
  view.ViewClose();
  EXPECT_FALSE(view.ViewIsOpen());
  EXPECT_EQ(f.cardTypes.StateRow()->USED, 1) << "the table stays open";
}

TEST_F(RecordViewTest, ReadsInRecordOrderAndAgainByPosition) {
  const auto rows = ReadAll();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].first, "Visa");
  EXPECT_EQ(rows[1].first, "Amex");
  EXPECT_EQ(rows[2].first, "JCB");
  EXPECT_EQ(view.ORDER.size(), 1u);

  // As the drop-down list keeps it: padded with blanks to 1024 characters.
  const std::string amex = rows[1].second + std::string(1024 - rows[1].second.size(), ' ');
  ASSERT_EQ(view.ViewOpen(), 0);
  ASSERT_EQ(view.ViewSetStart(), 0);
  ASSERT_EQ(view.ViewReget(amex), 0);
  EXPECT_EQ(f.t.cardType.CARDTYPE.clip(), "Amex");
  EXPECT_EQ(f.t.cardType.MOD10CHECK, 0);
  EXPECT_EQ(view.ViewPosition(), rows[1].second);
  // Reading goes on from the record fetched by position: JCB comes after Amex, although
  // ViewSetStart had placed the view before Visa.
  ASSERT_EQ(view.ViewNext(), 0);
  EXPECT_EQ(f.t.cardType.CARDTYPE.clip(), "JCB");
  view.ViewClose();
  EXPECT_EQ(f.Boxes(), Lines{});
}

// The positions tried are that of a deleted record, a letter, an empty string, and two numbers
// with a blank between them. Blanks at the end are accepted in the test above, but a digit after a
// blank is not. Each one gives LEVEL_NOTIFY without a message box, and the buffer still holds JCB
// from ReadAll.
TEST_F(RecordViewTest, PositionWithNoRecordBehindItReadsNothingAndShowsNothing) {
  const auto rows = ReadAll();
  ASSERT_EQ(Shell(DataFile(), "DELETE FROM CCT WHERE CARDTYPE = 'Amex';").exitCode, 0)
      << "a closed view holds nothing against other writers";
  ASSERT_EQ(view.ViewOpen(), 0);
  for (const std::string& position :
       {rows[1].second, std::string("x"), std::string(), std::string("7 8")}) {
    EXPECT_EQ(view.ViewReget(position), LEVEL_NOTIFY) << position;
  }
  EXPECT_EQ(f.t.cardType.CARDTYPE.clip(), "JCB") << "the record buffer keeps the last record read";
  EXPECT_EQ(f.Boxes(), Lines{});
}

// The view is closed after one of three records, with the reading unfinished. The insert through
// the shell succeeds only if that reading no longer holds the table.
TEST_F(RecordViewTest, ClosingEndsAReadingInProgress) {
  ASSERT_EQ(view.ViewOpen(), 0);
  ASSERT_EQ(view.ViewSetStart(), 0);
  ASSERT_EQ(view.ViewNext(), 0);
  view.ViewClose();
  EXPECT_EQ(Shell(DataFile(), "INSERT INTO CCT VALUES ('Discover', 1);").exitCode, 0);
}

// Amex was inserted second, so it is the record 2 of the message, and 300 lies outside the 0 to
// 255 of its field. Visa is read before it and JCB is not reached, which leaves one row.
TEST_F(RecordViewTest, ReadErrorIsShownByTheFileManager) {
  ASSERT_EQ(Shell(DataFile(), "UPDATE CCT SET MOD10CHECK = 300 WHERE CARDTYPE = 'Amex';").exitCode,
            0);
  const auto rows = ReadAll();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(
      f.Boxes(),
      Lines{"Record Retrieval Error: Error: (Value does not fit its field: MOD10CHECK of "
            "record 2 is 300, outside 0 to 255 (94)) attempting to access a record from the " +
            dir.path().string() + "/MORVANE\\!CCT file.  Returning to previous window."});
}

TEST_F(RecordViewTest, PositioningATableClosedMeanwhileIsAViewOpenError) {
  ASSERT_EQ(view.ViewOpen(), 0);
  // Gives back the only use, counted in SetUp, so the table closes under a view that is still
  // open. The error then appears at ViewSetStart, as a message box and LEVEL_NOTIFY.
  f.cardTypes.FileClose();
  EXPECT_EQ(view.ViewSetStart(), LEVEL_NOTIFY);
  EXPECT_EQ(f.Boxes(), Lines{"View Open Error: Error: (Table Not Open (95)) attempting to open the "
                             "current VIEW. Filter and Range Limits ignored."});
  view.ViewClose();
}

}  // namespace
