// Reading tables in record order and by their keys, with rows that the
// sqlcipher shell stored as a person would type them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Driver.h"
#include "driver/SqlFaults.h"
#include "runtime/LastError.h"
#include "tests/driver/TestTables.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint8_t kReadWriteDenyNone = OPEN_READ_WRITE | OPEN_DENY_NONE;

// Each test gets a fixture of its own, and with it a new directory and data file. Most tests call
// Fill first and then read through `t`, whose buffers `prefix` and `cardType` take the values of
// each record that DriverNext reads.
class DriverReadTest : public ::testing::Test {
 protected:
  void SetUp() override { UsePassword(); }
  // An injected fault is not part of the fixture, so one that a test leaves behind would strike in
  // the next test.
  void TearDown() override { SqlClearFault(); }

  // Makes the two tables as the driver does, then runs `sql` in the shell.
  void Fill(const std::string& sql) {
    // The tables must exist before the shell can insert into them. A failed ASSERT returns from
    // Fill only; the test that called it goes on.
    ASSERT_EQ(DriverCreate(t.ccp), DRIVER_OK);
    ASSERT_EQ(DriverCreate(t.cct), DRIVER_OK);
    const ShellResult shell = Shell(dir.file("MORVANE.RDB"), sql);
    ASSERT_EQ(shell.exitCode, 0) << shell.output;
    ASSERT_EQ(DriverOpen(t.ccp, kReadWriteDenyNone), DRIVER_OK);
    ASSERT_EQ(DriverOpen(t.cct, kReadWriteDenyNone), DRIVER_OK);
  }

  // Reads the prefix table on to its end: "CARDTYPE/PREFIXNO/NUMBERLENGTH" per row.
  std::vector<std::string> ReadPrefixes() {
    std::vector<std::string> rows;
    // Starts wherever the table stands, so after one DriverNext it gives only the rest. Any result
    // but DRIVER_OK ends the loop, so a read error shows as missing rows.
    while (DriverNext(t.ccp) == DRIVER_OK) {
      rows.push_back(std::string(t.prefix.CARDTYPE.clip()) + "/" +
                     std::string(t.prefix.PREFIXNO.clip()) + "/" +
                     std::to_string(t.prefix.NUMBERLENGTH));
    }
    return rows;
  }

  std::vector<std::string> ReadPrefixesByKeyFrom(const std::string& cardType) {
    // The driver takes the key value from the record buffer, so it has to be stored there before
    // DriverSetByKey. Reading then runs from the first record at or after that value to the end of
    // the key, not just over the equal ones.
    t.prefix.CARDTYPE.store(cardType);
    EXPECT_EQ(DriverSetByKey(t.prefixKey), DRIVER_OK);
    return ReadPrefixes();
  }

  // Must stay ahead of `t`, which is built from its path; members are made in this order and
  // destroyed in reverse.
  TempDir dir;
  TestTables t{dir.path().string()};
};

using Rows = std::vector<std::string>;

// Rows 1, 4, 6 and 7 are one card type in four spellings, told apart by prefix and number length;
// row 3 has a blank card type.
const char* const kPrefixRows =
    "INSERT INTO CCP VALUES ('Visa', '4', 16), ('Amex', '34', 15), ('', '9', 1),"
    " ('visa', '4', 13), ('Diners', '36', 14), ('Visa  ', '4', 19), ('VISA', '49', 16);";

TEST_F(DriverReadTest, RecordOrderIsTheOrderOfStoringWithTextsPadded) {
  Fill(kPrefixRows);
  EXPECT_EQ(ReadPrefixes(), (Rows{"Visa/4/16", "Amex/34/15", "/9/1", "visa/4/13", "Diners/36/14",
                                  "Visa/4/19", "VISA/49/16"}));
  // ReadPrefixes has already met the end once; asking again gives the same answer until DriverSet
  // starts the reading over.
  EXPECT_EQ(DriverNext(t.ccp), DRIVER_RECORD_NOT_AVAILABLE);
  EXPECT_EQ(ErrorText(), "Record Not Available");
  ASSERT_EQ(DriverSet(t.ccp), DRIVER_OK);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  // view() shows the whole field where clip() drops the padding: "Visa" and 16 blanks make 20
  // bytes, "4" and 9 blanks make 10.
  EXPECT_EQ(std::string(t.prefix.CARDTYPE.view()), "Visa                ");
  EXPECT_EQ(std::string(t.prefix.PREFIXNO.view()), "4         ");
}

TEST_F(DriverReadTest, KeyLeavesOutBlankCardTypesAndKeepsLetterCaseVariantsTogether) {
  Fill(kPrefixRows);
  // Equal key values, whatever their letter case or trailing blanks, come in
  // record order.
  EXPECT_EQ(ReadPrefixesByKeyFrom(""), (Rows{"Amex/34/15", "Diners/36/14", "Visa/4/16", "visa/4/13",
                                             "Visa/4/19", "VISA/49/16"}));
  // Starts at Visa/4/16, the first of the equal values in record order, not at the row spelled
  // "VISA".
  EXPECT_EQ(ReadPrefixesByKeyFrom("VISA"),
            (Rows{"Visa/4/16", "visa/4/13", "Visa/4/19", "VISA/49/16"}));
  // No record has this value. It sorts after "Diners" and before "Visa", so reading starts at the
  // first Visa.
  EXPECT_EQ(ReadPrefixesByKeyFrom("Diners Club"),
            (Rows{"Visa/4/16", "visa/4/13", "Visa/4/19", "VISA/49/16"}));
  // Past the last key value the positioning still succeeds; only the first read finds nothing.
  EXPECT_EQ(ReadPrefixesByKeyFrom("Z"), Rows{});
}

TEST_F(DriverReadTest, CardTypeKeyRefusesNamesThatDifferOnlyInLetterCaseOrTrailingBlanks) {
  // Two blank names are accepted together, since blank values are left out of the key and so
  // cannot collide in it.
  Fill("INSERT INTO CCT VALUES ('Visa', 1), ('', 0), ('', 1);");
  const std::string file = dir.file("MORVANE.RDB");
  // The shell writes without the driver, so it is the data file itself that refuses the duplicate.
  EXPECT_NE(Shell(file, "INSERT INTO CCT VALUES ('VISA', 0);").exitCode, 0);
  EXPECT_NE(Shell(file, "INSERT INTO CCT VALUES ('visa  ', 0);").exitCode, 0);
  EXPECT_EQ(Shell(file, "INSERT INTO CCT VALUES (' Visa', 0);").exitCode, 0)
      << "a leading blank makes another name";
  ASSERT_EQ(DriverSet(t.cct), DRIVER_OK);
  int records = 0;
  while (DriverNext(t.cct) == DRIVER_OK) ++records;
  // Three records from Fill and ' Visa'; the two refused inserts added none.
  EXPECT_EQ(records, 4);
}

TEST_F(DriverReadTest, ReadingAgainAtAPositionGoesOnAfterThatRecord) {
  Fill(kPrefixRows);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  const std::optional<int64_t> amex = DriverPosition(t.ccp);
  ASSERT_TRUE(amex.has_value());
  // Moves the table to its end, so that DriverGetAt has to come back to the second record.
  ReadPrefixes();
  ASSERT_EQ(DriverGetAt(t.ccp, *amex), DRIVER_OK);
  EXPECT_EQ(t.prefix.PREFIXNO.clip(), "34");
  EXPECT_EQ(DriverPosition(t.ccp), amex);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  EXPECT_EQ(t.prefix.PREFIXNO.clip(), "9");
  ReadPrefixes();  // a reading in progress keeps other processes from writing

  ASSERT_EQ(Shell(dir.file("MORVANE.RDB"), "DELETE FROM CCP WHERE PREFIXNO = '34';").exitCode, 0);
  EXPECT_EQ(DriverGetAt(t.ccp, *amex), DRIVER_RECORD_NOT_AVAILABLE);
  // "49" is the prefix of the seventh row, the last that ReadPrefixes read.
  EXPECT_EQ(t.prefix.PREFIXNO.clip(), "49") << "the record buffer keeps the last record read";
}

// Each stored value that does not fit: the read fails with a text that names
// the column and the record, the buffer keeps the record before, and the
// reading ends there, holding nothing against other writers.
TEST_F(DriverReadTest, StoredValueThatDoesNotFitItsFieldIsAReadError) {
  struct Case {
    const char* row;
    const char* text;
  };
  const Case cases[] = {
      {"('Twenty-one characters', '4', 16)",
       "Value does not fit its field: CARDTYPE of record 2 has 21 bytes, the field holds 20"},
      {"('Carte Bancaire Bleu\u00e9', '4', 16)",
       "Value does not fit its field: CARDTYPE of record 2 has 21 bytes, the field holds 20"},
      {"('Visa', '12345678901', 16)",
       "Value does not fit its field: PREFIXNO of record 2 has 11 bytes, the field holds 10"},
      {"('Visa', '4', 40000)",
       "Value does not fit its field: NUMBERLENGTH of record 2 is 40000, outside -32768 to 32767"},
      {"('Visa', '4', 'sixteen')",
       "Value does not fit its field: NUMBERLENGTH of record 2 is not a whole number"},
      {"('Visa', '4', 16.5)",
       "Value does not fit its field: NUMBERLENGTH of record 2 is not a whole number"},
      {"('Visa', x'3400', 16)",
       "Value does not fit its field: PREFIXNO of record 2 holds bytes, not a text"},
  };
  for (const Case& c : cases) {
    TempDir caseDir;
    TestTables tables(caseDir.path().string());
    ASSERT_EQ(DriverCreate(tables.ccp), DRIVER_OK);
    // The bad row is record 2, between a good one that the buffer must keep and a good one to
    // reach once the bad one is deleted.
    const std::string sql =
        std::string("INSERT INTO CCP VALUES ('Amex', '34', 15), ") + c.row + ", ('JCB', '35', 16);";
    ASSERT_EQ(Shell(caseDir.file("MORVANE.RDB"), sql).exitCode, 0) << c.row;
    ASSERT_EQ(DriverOpen(tables.ccp, kReadWriteDenyNone), DRIVER_OK);
    ASSERT_EQ(DriverNext(tables.ccp), DRIVER_OK);
    EXPECT_EQ(DriverNext(tables.ccp), DRIVER_VALUE_DOES_NOT_FIT) << c.row;
    EXPECT_EQ(ErrorText(), c.text);
    EXPECT_EQ(tables.prefix.CARDTYPE.clip(), "Amex");
    // The failed read moves neither the buffer nor the position, yet the next read reports the end
    // instead of trying record 3.
    EXPECT_EQ(DriverPosition(tables.ccp), 1);
    EXPECT_EQ(DriverNext(tables.ccp), DRIVER_RECORD_NOT_AVAILABLE) << c.row;
    EXPECT_EQ(Shell(caseDir.file("MORVANE.RDB"), "DELETE FROM CCP WHERE rowid = 2;").exitCode, 0);
    ASSERT_EQ(DriverSet(tables.ccp), DRIVER_OK);
    EXPECT_EQ(DriverNext(tables.ccp), DRIVER_OK);
    ASSERT_EQ(DriverNext(tables.ccp), DRIVER_OK) << c.row;
    EXPECT_EQ(tables.prefix.CARDTYPE.clip(), "JCB");
  }
}

// Texts are UTF-8 as the shell stores them and are read as their bytes; a
// field's length is bytes. Bytes that are not UTF-8 are read as they are, for
// the screen to show as replacement characters.
TEST_F(DriverReadTest, TextsAreReadAsTheirBytes) {
  Fill(
      "INSERT INTO CCP VALUES ('Carte Bancaire \u00e9', '4', 16),"
      " ('Carte Bancaire Bl\u00e9s', '\u20ac', 16), (CAST(x'43ff41c3' AS TEXT), '5', 16);");
  // The literal is split after \xff because the A that follows would otherwise be read as another
  // hex digit of the escape.
  EXPECT_EQ(ReadPrefixes(),
            (Rows{"Carte Bancaire \xc3\xa9/4/16", "Carte Bancaire Bl\xc3\xa9s/\xe2\x82\xac/16",
                  "C\xff"
                  "A\xc3/5/16"}));
}

TEST_F(DriverReadTest, LibraryFailureInTheMiddleEndsTheReading) {
  Fill(kPrefixRows);
  // Lets two steps pass and fails the third, so two records are read before the error.
  SqlInjectFault(SqlCall::Step, 2, SQL_FAULT_IOERR);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  EXPECT_EQ(DriverNext(t.ccp), DRIVER_DATA_FILE_ERROR);
  EXPECT_EQ(ErrorText(), "Data file error: disk I/O error");
  EXPECT_EQ(FileErrorCode(), SQL_FAULT_IOERR);
  EXPECT_EQ(DriverNext(t.ccp), DRIVER_RECORD_NOT_AVAILABLE);
  ASSERT_EQ(DriverSet(t.ccp), DRIVER_OK);
  // All seven rows come although the fault was not cleared: it strikes once.
  EXPECT_EQ(ReadPrefixes().size(), 7u);
}

TEST_F(DriverReadTest, FileHeldByAnotherWriterIsAHeldRecordAndCanBeReadAgain) {
  Fill(kPrefixRows);
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  SqlInjectFault(SqlCall::Step, 0, SQL_FAULT_BUSY);
  EXPECT_EQ(DriverNext(t.ccp), DRIVER_RECORD_HELD);
  EXPECT_EQ(ErrorText(), "Record Is Already Held");
  // Unlike a disk error, a busy file does not end the reading: without a DriverSet the same call
  // now gives the second record, and none is skipped.
  ASSERT_EQ(DriverNext(t.ccp), DRIVER_OK);
  EXPECT_EQ(t.prefix.PREFIXNO.clip(), "34");
}

TEST_F(DriverReadTest, KeyThatItsTableDoesNotDeclareStopsTheProgram) {
  Fill("");
  // Of the prefix table, but not among its declared keys.
  const Key stray{
      "CCP:STRAY",
      kFirstField,
      Duplicates::Allowed,
      EmptyValues::LeftOut,
      LetterCase::Ignored,
      KeyRole::Secondary,
      &t.ccp,
  };
  // The statement runs in a child process, so the test itself lives on. The pattern is a regular
  // expression: `.*` stands for the directory, and the four backslashes match a single one.
  EXPECT_DEATH(static_cast<void>(DriverSetByKey(stray)),
               "DriverSetByKey: key CCP:STRAY is not declared by table .*MORVANE\\\\!CCP");
}

TEST_F(DriverReadTest, DataFileHoldsNoRecordInPlainText) {
  Fill(
      "INSERT INTO CCT VALUES ('Quendrelcard', 1);"
      "INSERT INTO CCP VALUES ('Quendrelcard', '8675309', 16);");
  // Finding the record through the driver first shows that it was stored; otherwise its absence
  // from the raw bytes would prove nothing.
  t.cardType.CARDTYPE.store("Quendrelcard");
  ASSERT_EQ(DriverSetByKey(t.cardTypeKey), DRIVER_OK);
  ASSERT_EQ(DriverNext(t.cct), DRIVER_OK);
  const std::string bytes = FileBytes(dir.file("MORVANE.RDB"));
  // Besides the two values, this looks for a column name and for the text that opens an
  // unencrypted SQLite file, so the table definitions and the header are covered too.
  for (const char* plain : {"Quendrelcard", "8675309", "CARDTYPE", "SQLite format"}) {
    EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
  }
}

}  // namespace
