// Table declarations that the driver refuses: programmer errors, which stop
// the program with a message naming the table.
#include <gtest/gtest.h>

#include "driver/Table.h"
#include "tests/driver/TestTables.h"

namespace {

// The card-type table with one key on field `component`.
struct OneKeyTable {
  explicit OneKeyTable(int component)
      : components{component},
        key{
            "CCT:KEY",
            components,
            Duplicates::Refused,
            EmptyValues::LeftOut,
            LetterCase::Ignored,
            KeyRole::Secondary,
            &table,
        },
        table({"MORVANE\\!CCT", kPasswordSetting, kAllAttributes, &kTestCardTypeType, &record,
               keys}) {}

  int components[1];
  TestCardType record{};
  Key key;
  Key* keys[1] = {&key};
  Table table;
};

TEST(TableTest, KeyComponentsAreFieldNumbersSortedAscending) {
  struct Case {
    int component;
    const char* message;
  };
  const Case cases[] = {
      {-1, "keys sort ascending only"},  // a negative component sorts descending
      {0, "key components are field numbers of the record"},
      {3, "key components are field numbers of the record"},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(OneKeyTable{c.component},
                 std::string("Table declaration MORVANE\\\\!CCT: ") + c.message)
        << c.component;
  }
  EXPECT_EQ(OneKeyTable{2}.table.tableName(), "CCT");
}

}  // namespace
