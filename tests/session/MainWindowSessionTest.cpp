// The main window as a user meets it: the card-type list, the focus, the
// entry, the rule list behind the answers, and closing the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "tests/session/SessionData.h"
#include "tests/support/TempDir.h"

namespace {

using player::Script;
using Log = std::vector<std::string>;

void Qel() {
  EntryPoint();
}

const std::string kIncorrect = "box \"Not Verified\" \"Incorrect CC Number\" Exclamation";
const std::string kValid = "box \"Verified\" \"Valid CC Number\" Exclamation";
const std::string kWarning =
    "box \"Error\" \"Invalid Number of characters entered for this CC Number\" Exclamation";

// Types `number` into the entry, moves to "Validate" with Tab and presses it
// with the space bar; the answer box is then waited for by its caption.
Script& CheckNumber(Script& script, const std::string& number, const std::string& caption) {
  return script.Click(6)
      .WaitForFocus(6)
      .Key(Qt::Key_A, Qt::ControlModifier)
      .Type(number)
      .Tab()
      .WaitForFocus(7)
      .Key(Qt::Key_Space)
      .WaitForBox(caption)
      .WaitForFocus(7);
}

player::SessionResult RunQel(const TempDir& dir, const Script& script) {
  return player::RunSession(script, Qel, session::Options(dir.path().string()));
}

TEST(MainWindowSessionTest, NoDataFileGivesEmptyTablesAnEmptyListWithTheFocusAndNoValidNumber) {
  TempDir dir;
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4);
  CheckNumber(script, "4111111111111111", "Not Verified").Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{kIncorrect});
  EXPECT_EQ(dir.listing(), "MORVANE.RDB qel.INI");
  EXPECT_EQ(dir.read("qel.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST(MainWindowSessionTest, TabAndShiftTabVisitOnlyTheListTheEntryAndTheButton) {
  TempDir dir;
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).Tab().WaitForFocus(6).Tab();
  // The empty number draws the short-number warning on the way.
  script.WaitForBox("Error").WaitForFocus(7).Tab().WaitForFocus(4).BackTab().WaitForBox("Error");
  script.WaitForFocus(7).BackTab().WaitForFocus(6).BackTab().WaitForFocus(4).Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, (Log{kWarning, kWarning}));
}

// Card types stored out of alphabetical order, each with a prefix of its own.
const char* kThreeTypes =
    "INSERT INTO CCT VALUES ('Zeta', 0), ('Alpha', 0), ('Mid', 0);\n"
    "INSERT INTO CCP VALUES ('Zeta', '9', 16), ('Alpha', '1', 16), ('Mid', '5', 16);\n";

TEST(MainWindowSessionTest, ListFollowsRecordOrderAndAChoiceSelectsThatType) {
  struct Case {
    int row;
    std::string fits;  // a number that only the type of that row fits
  };
  // Row 1 is Zeta (prefix 9), row 2 Alpha (1), row 3 Mid (5): record order.
  const char* names[] = {"Zeta", "Alpha", "Mid"};
  for (const Case& c :
       {Case{1, "9000000000000000"}, Case{2, "1000000000000000"}, Case{3, "5000000000000000"}}) {
    TempDir dir;
    ASSERT_TRUE(session::MakeDataFile(dir.path().string(), kThreeTypes));
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4).WaitForRows(4, {"Zeta", "Alpha", "Mid"});
    script.ChooseRowByKeys(c.row).WaitForText(4, names[c.row - 1]);
    CheckNumber(script, c.fits, "Verified");
    CheckNumber(script, "1000000000000000" == c.fits ? "9000000000000000" : "1000000000000000",
                "Not Verified")
        .Escape();
    const auto result = RunQel(dir, script);
    EXPECT_EQ(result.exitCode, 0) << "row " << c.row << result.errors;
    EXPECT_EQ(result.log, (Log{kValid, kIncorrect})) << "row " << c.row;
  }
}

// Names stored by the shell in UTF-8 show as stored, bytes that are not UTF-8
// as replacement characters; a chosen name selects its rules, the bytes as
// stored; what is typed outside ASCII stays in the entry as typed.
TEST(MainWindowSessionTest, TextsOutsideAsciiShowAsStoredAndAsTyped) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDataFile(
      dir.path().string(),
      "INSERT INTO CCT VALUES ('Carte Bancaire \u00e9', 0), ('\u00dcbersee \u20ac', 1),"
      " (CAST(x'436172f6' AS TEXT), 0);\n"
      "INSERT INTO CCP VALUES ('Carte Bancaire \u00e9', '49', 16),"
      " (CAST(x'436172f6' AS TEXT), '5', 16);\n"));
  const std::string typed = "4111 1111 \u00e9\u20ac 1111";  // 17 characters, 20 bytes
  Script script;
  script.WaitForWindow("Tessaline")
      .WaitForFocus(4)
      .WaitForRows(4, {"Carte Bancaire \u00e9", "\u00dcbersee \u20ac", "Car\ufffd"});
  script.ChooseRowByKeys(1).WaitForText(4, "Carte Bancaire \u00e9");
  CheckNumber(script, "4900000000000000", "Verified");
  CheckNumber(script, typed, "Not Verified").WaitForText(6, typed);
  script.BackTab().WaitForFocus(6).BackTab().WaitForFocus(4).ChooseRowByKeys(3);
  CheckNumber(script, "5000000000000000", "Verified").Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, (Log{kValid, kIncorrect, kValid}));
}

TEST(MainWindowSessionTest, ChoosingByMouseWorksAsByKeys) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDataFile(dir.path().string(), kThreeTypes));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByMouse(4, 3);
  CheckNumber(script, "5000000000000000", "Verified").CloseBox();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{kValid});
  EXPECT_EQ(dir.read("qel.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST(MainWindowSessionTest, OnlyExactCardTypesBecomeRules) {
  TempDir dir;
  // The chosen type is " Visa". " visa" and " VISA" differ from it in case
  // only, which the key ignores; "Visa" lacks its leading blank and sorts after
  // it. The rebuild reads all three after the chosen type's position, and the
  // exact comparison drops them.
  ASSERT_TRUE(session::MakeDataFile(
      dir.path().string(),
      "INSERT INTO CCT VALUES (' Visa', 0);\n"
      "INSERT INTO CCP VALUES (' visa', '1', 16), ('Visa', '2', 16), (' Visa', '4', 16),"
      " (' VISA', '3', 16), ('', '', 16);\n"));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
  CheckNumber(script, "4000000000000000", "Verified");
  for (const char* number : {"1000000000000000", "2000000000000000", "3000000000000000"}) {
    CheckNumber(script, number, "Not Verified");
  }
  script.Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, (Log{kValid, kIncorrect, kIncorrect, kIncorrect}));
}

TEST(MainWindowSessionTest, OneCheckAfterAChoiceOrNone) {
  struct Case {
    const char* what;
    const char* rows;
    int choose;  // the list row chosen, 0 for none
    std::string number;
    std::string caption;
  };
  const Case cases[] = {
      {"1: before any choice every check is incorrect", kThreeTypes, 0, "9000000000000000",
       "Not Verified"},
      // The blank type is chosen at the fill; its prefix row is never read, as
      // the optional key leaves out blank card types.
      {"2: a blank-named card type",
       "INSERT INTO CCT VALUES ('Visa', 0), ('', 0);\n"
       "INSERT INTO CCP VALUES ('', '', 16), ('Visa', '4', 16);",
       0, "4000000000000000", "Not Verified"},
      {"3: a card type without prefix rows",
       "INSERT INTO CCT VALUES ('Bare', 0), ('Visa', 0);\n"
       "INSERT INTO CCP VALUES ('Visa', '', 16);",
       1, "4000000000000000", "Not Verified"},
      // A blank prefix fits every number; only a length of 20 fits this rule,
      // and the entry takes the first 20 of the 25 characters typed.
      {"4: the entry takes at most 20 characters",
       "INSERT INTO CCT VALUES ('Any', 0);\n"
       "INSERT INTO CCP VALUES ('Any', '', 20);",
       1, "1234567890123456789012345", "Verified"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(session::MakeDataFile(dir.path().string(), c.rows));
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4);
    if (c.choose != 0) script.ChooseRowByKeys(c.choose);
    CheckNumber(script, c.number, c.caption).AltF4();
    const auto result = RunQel(dir, script);
    EXPECT_EQ(result.exitCode, 0) << c.what << result.errors;
    EXPECT_EQ(result.log, Log{c.caption == "Verified" ? kValid : kIncorrect}) << c.what;
  }
}

TEST(MainWindowSessionTest, SettingsRowsSurviveARunAndOtherSectionsAreKept) {
  TempDir dir;
  const std::string ini =
      "[Mine]\nkeep=1\n[__Dont_Touch_Me__]\nSectors=1\nSectors_1=f,i,t\nSectors_2=stale,x,y\n";
  dir.write("qel.INI", ini);
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(dir.read("qel.INI"), ini);
}

}  // namespace
