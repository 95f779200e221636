// The relation manager: its rows, and the open and close walks over managers
// that name each other, with their use counts and opens on disk.
#include "classlib/FileRelations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/FileAccess.h"
#include "tests/classlib/TestFileManagers.h"
#include "tests/support/TempDir.h"

namespace {

// Uses of each table, and whether it is open on disk, for the running thread.
struct Uses {
  int prefixes;
  int cardTypes;
  bool prefixesOnDisk;
  bool cardTypesOnDisk;
  bool operator==(const Uses&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Uses& u) {
  return out << u.prefixes << "/" << u.cardTypes << " on disk " << u.prefixesOnDisk << "/"
             << u.cardTypesOnDisk;
}

class FileRelationsTest : public ::testing::Test {
 protected:
  // The third argument of RelSetUp arrives in USELOGOUT, which a test below reads back as 1.
  // RelAddLinkFields names no relation, and its pair of fields is later found in the row that
  // RelAddRelatedWithRules added, so it has to follow that call. The two managers end up naming
  // each other, the loop that the open and close walks must survive.
  void SetUp() override {
    ASSERT_EQ(ShellLoadDemoData(dir.file("MORVANE.RDB")).exitCode, 0);
    // As the program's dictionary: card types name prefixes with the link,
    // prefixes name card types alone.
    RelSetUp(cardTypes, f.cardTypes, 1);
    RelAddRelatedWithRules(cardTypes, &prefixes, RELATION_NONE, RELATION_NONE, &f.t.prefixKey);
    RelAddLinkFields(cardTypes, f.t.cardType.CARDTYPE.chars, 20, f.t.prefix.CARDTYPE.chars, 20);
    RelSetUp(prefixes, f.prefixes, 1);
    RelAddRelated(prefixes, &cardTypes);
  }
  // Runs after ShutDownReleasesTheRowsOnceAndTouchesNoOtherManager too, where cardTypes is already
  // down, so a second RelShutDown has to be harmless.
  void TearDown() override {
    cardTypes.RelShutDown();
    prefixes.RelShutDown();
  }

  // A table without a state row reads as no uses and not on disk, so this can be called before
  // anything is opened. The returned values follow the field order of Uses, prefixes before card
  // types in each pair.
  Uses Now() const {
    auto uses = [](const FileAccess& file) {
      const FileStateRow* row = file.StateRow();
      return row == nullptr ? 0 : row->OPENED;
    };
    auto onDisk = [](const FileAccess& file) {
      const FileStateRow* row = file.StateRow();
      return row != nullptr && row->USED == 1;
    };
    return {uses(f.prefixes), uses(f.cardTypes), onDisk(f.prefixes), onDisk(f.cardTypes)};
  }

  TempDir dir;
  // Built from the path of dir, so it must stay declared after it: members are constructed in
  // declaration order.
  FileManagersFixture f{dir.path().string()};
  FileRelations cardTypes;
  FileRelations prefixes;
};

TEST_F(FileRelationsTest, RowsHoldTheRelationAsAdded) {
  ASSERT_EQ(cardTypes.RELATIONS->size(), 1u);
  const RelationRow& row = cardTypes.RELATIONS->front();
  EXPECT_EQ(row.FILE, &prefixes);
  EXPECT_EQ(row.HISKEY, &f.t.prefixKey);
  EXPECT_EQ(row.UPDATEMODE, RELATION_NONE);
  EXPECT_EQ(row.DELETEMODE, RELATION_NONE);
  ASSERT_EQ(row.FIELDS->size(), 1u);
  EXPECT_EQ(row.FIELDS->front().THISFIELD, f.t.cardType.CARDTYPE.chars);
  EXPECT_EQ(row.FIELDS->front().RELATEDFIELD, f.t.prefix.CARDTYPE.chars);
  EXPECT_EQ(row.FIELDS->front().RELATEDSIZE, 20u);
  EXPECT_EQ(cardTypes.ME, &f.cardTypes);
  EXPECT_EQ(cardTypes.USELOGOUT, 1);

  ASSERT_EQ(prefixes.RELATIONS->size(), 1u);
  EXPECT_EQ(prefixes.RELATIONS->front().FILE, &cardTypes);
  EXPECT_FALSE(prefixes.RELATIONS->front().FIELDS);
  EXPECT_EQ(prefixes.RELATIONS->front().HISKEY, nullptr);
}

// The window's life: open through the prefix manager, then the card-type
// manager; close in the same order.
TEST_F(FileRelationsTest, WalksCountEachTableOnceAndOpenOnlyTheirOwnOnDisk) {
  EXPECT_EQ(Now(), (Uses{0, 0, false, false}));
  // The walk starts at prefixes, goes on to cardTypes, and finds prefixes again there. The
  // expected 1/1 shows that the way back adds no second use, and only the starting manager's table
  // is open on disk.
  EXPECT_EQ(prefixes.RelOpenAll(0), 0);
  EXPECT_EQ(Now(), (Uses{1, 1, true, false}));
  EXPECT_EQ(cardTypes.RelOpenAll(0), 0);
  EXPECT_EQ(Now(), (Uses{2, 2, true, true}));
  EXPECT_EQ(prefixes.RelCloseAll(0), 0);
  EXPECT_EQ(Now(), (Uses{1, 1, true, true}));
  EXPECT_EQ(cardTypes.RelCloseAll(0), 0);
  EXPECT_EQ(Now(), (Uses{0, 0, false, false}));
  // One close more than there were opens: the counts stay at 0/0 and do not turn negative.
  EXPECT_EQ(cardTypes.RelCloseAll(0), 0);
  EXPECT_EQ(Now(), (Uses{0, 0, false, false}));
}

TEST_F(FileRelationsTest, WalksAreNumberedInOneSequenceForAllManagers) {
  prefixes.RelOpenAll(0);
  const int32_t first = prefixes.LASTTOUCHED;
  EXPECT_EQ(cardTypes.LASTTOUCHED, first);
  cardTypes.RelCloseAll(0);
  EXPECT_EQ(cardTypes.LASTTOUCHED, first + 1);
  EXPECT_EQ(prefixes.LASTTOUCHED, first + 1);
  // With 0 a walk takes the next number, while 1 continues the current one. The close walk has
  // already left first + 1 in prefixes, so this call returns 0 and counts nothing.
  EXPECT_EQ(prefixes.RelOpenAll(1), 0) << "already visited by this walk";
  EXPECT_EQ(Now(), (Uses{0, 0, false, false}));
}

// A file manager whose counting fails with a level of its own.
class RefusingFile : public FileAccess {
 public:
  uint8_t FileOpen() override { return LEVEL_NOTIFY; }
};

// The chain is first over prefixes, middle over the refusing file, then cardTypes. The prefixes
// are counted and opened before the refusal, and that use is not taken back, hence 1/0. The
// refusing level comes out of RelOpenAll unchanged.
TEST_F(FileRelationsTest, FailedOpenStopsTheWalk) {
  RefusingFile refusing;
  FileSetUp(refusing, f.t.ccp, f.errors);
  FileRelations middle;
  RelSetUp(middle, refusing, 1);
  RelAddRelated(middle, &cardTypes);
  FileRelations first;
  RelSetUp(first, f.prefixes, 1);
  RelAddRelated(first, &middle);
  EXPECT_EQ(first.RelOpenAll(0), LEVEL_NOTIFY);
  EXPECT_EQ(Now(), (Uses{1, 0, true, false}))
      << "the card types behind the failure are not counted";
  // The relation managers go down before the file manager that middle was set up over.
  first.RelShutDown();
  middle.RelShutDown();
  FileShutDown(refusing);
}

TEST_F(FileRelationsTest, ShutDownReleasesTheRowsOnceAndTouchesNoOtherManager) {
  cardTypes.RelShutDown();
  EXPECT_FALSE(cardTypes.RELATIONS);
  EXPECT_TRUE(prefixes.RELATIONS);
  cardTypes.RelShutDown();
  EXPECT_FALSE(cardTypes.RELATIONS);
  FileRelations never;
  never.RelShutDown();
  EXPECT_FALSE(never.RELATIONS);
}

}  // namespace
