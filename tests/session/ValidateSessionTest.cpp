// The "Validate" button as a user meets it: the short-number warning when the
// focus moves onto it, and the answer when it is pressed.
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

const std::string kWarning =
    "box \"Error\" \"Invalid Number of characters entered for this CC Number\" Exclamation";
const std::string kIncorrect = "box \"Not Verified\" \"Incorrect CC Number\" Exclamation";
const std::string kValid = "box \"Verified\" \"Valid CC Number\" Exclamation";

player::SessionResult RunQel(const TempDir& dir, const Script& script) {
  return player::RunSession(script, Qel, session::Options(dir.path().string()));
}

// From the list to the entry, where `number` replaces what was there.
Script& Enter(Script& script, const std::string& number) {
  return script.Click(6).WaitForFocus(6).Key(Qt::Key_A, Qt::ControlModifier).Type(number);
}

// Presses the focused button and waits for the answer box by its caption.
Script& Press(Script& script, const std::string& caption) {
  return script.WaitForFocus(7).Key(Qt::Key_Space).WaitForBox(caption).WaitForFocus(7);
}

TEST(ValidateSessionTest, ShortNumbersDrawTheWarningWhenTheFocusMovesOntoTheButton) {
  struct Case {
    std::string number;
    bool warns;
  };
  // 1: 13 characters; 2: 12; 3: empty; 4: a leading blank and 12 digits make 13;
  // 5: dashes count; 6: inner blanks count; 7: trailing blanks do not.
  const Case cases[] = {
      {"4111111111111", false}, {"411111111111", true},   {"", true},
      {" 411111111111", false}, {"4-1-1-1-1-1-1", false}, {"41 11 11 11 1", false},
      {"41111111111  ", true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TempDir dir;
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4);
    Enter(script, c.number).Tab().WaitForFocus(7);
    if (c.warns) script.WaitForBox("Error").WaitForFocus(7);
    // Pressing checks the number either way; no card type is chosen.
    Press(script, "Not Verified").Escape();
    const auto result = RunQel(dir, script);
    EXPECT_EQ(result.exitCode, 0) << "case " << i + 1 << result.errors;
    EXPECT_EQ(result.log, c.warns ? (Log{kWarning, kIncorrect}) : Log{kIncorrect})
        << "case " << i + 1;
  }
}

TEST(ValidateSessionTest, AfterTheWarningTheFocusStaysAndAPressChecksTheShortNumber) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDataFile(dir.path().string(),
                                    "INSERT INTO CCT VALUES ('Short', 0);\n"
                                    "INSERT INTO CCP VALUES ('Short', '12', 5);\n"));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
  Enter(script, "12345").Tab().WaitForBox("Error").WaitForFocus(7);
  // Closing the box gives the focus back to the button: no second warning.
  Press(script, "Verified");
  // To the entry and back onto the button: the warning again.
  script.BackTab().WaitForFocus(6).Tab().WaitForBox("Error").WaitForFocus(7).Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, (Log{kWarning, kValid, kWarning}));
}

TEST(ValidateSessionTest, AClickOnTheButtonPressesIt) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDemoDataFile(dir.path().string()));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
  Enter(script, "4111111111111111").Click(7).WaitForBox("Verified").WaitForFocus(7).Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{kValid});
}

// Return and keypad Enter in the entry press nothing: the window has no
// default button. On the button each of the three keys presses it.
TEST(ValidateSessionTest, SpaceReturnAndKeypadEnterPressTheFocusedButtonOnly) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* what;
  };
  const Case cases[] = {{Qt::Key_Space, Qt::NoModifier, "Space"},
                        {Qt::Key_Return, Qt::NoModifier, "Return"},
                        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(session::MakeDemoDataFile(dir.path().string()));
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
    Enter(script, "4111111111111111").Key(Qt::Key_Return).Key(Qt::Key_Enter, Qt::KeypadModifier);
    script.WaitForFocus(6).Tab().WaitForFocus(7).Key(c.key, c.modifiers);
    script.WaitForBox("Verified").WaitForFocus(7).Escape();
    const auto result = RunQel(dir, script);
    EXPECT_EQ(result.exitCode, 0) << c.what << result.errors;
    EXPECT_EQ(result.log, Log{kValid}) << c.what;
  }
}

TEST(ValidateSessionTest, ListAndEntryEventsShowNoBox) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDataFile(dir.path().string(),
                                    "INSERT INTO CCT VALUES ('A', 1), ('B', 0);\n"
                                    "INSERT INTO CCP VALUES ('A', '4', 16);\n"));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1).ChooseRowByKeys(2);
  Enter(script, "12").BackTab().WaitForFocus(4).ChooseRowByKeys(1).Tab().WaitForFocus(6);
  script.Key(Qt::Key_A, Qt::ControlModifier).Key(Qt::Key_Backspace).BackTab().WaitForFocus(4);
  script.Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.log, Log{});
}

// Card types for the judgement: one with the rule on, one with it off.
const char* kRules =
    "INSERT INTO CCT VALUES ('Luhn', 1), ('Plain', 0), ('Letters', 0);\n"
    "INSERT INTO CCP VALUES ('Luhn', '4', 19), ('Luhn', '4', 16),"
    " ('Plain', '4', 19), ('Plain', '', 4),"
    " ('Letters', 'AB', 6);\n";

TEST(ValidateSessionTest, JudgementByPrefixLengthAndModulusTen) {
  struct Case {
    int row;
    std::string number;
    Log answers;        // for two presses without editing in between
    std::string shown;  // what the entry shows once the first answer has closed
  };
  const Case cases[] = {
      // 1: rule on, dashes and all 19 characters fit; the check leaves the
      // digits only, so the second press tests the 16 digits, which fit too.
      {1, "4111-1111-1111-1111", {kValid, kValid}, "4111111111111111"},
      // 2: rule on, a wrong check digit.
      {1, "4111111111111112", {kIncorrect, kIncorrect}, "4111111111111112"},
      // 3: rule on, 19 characters with blanks pass; digits only afterwards:
      // 15 digits, which no row fits.
      {1, "4000 0000 0000 0 06", {kValid, kIncorrect}, "400000000000006"},
      // 4: rule off: the number stays as typed, dashes included.
      {2, "4111-1111-1111-1112", {kValid, kValid}, "4111-1111-1111-1112"},
      // 5: rule off, a blank prefix fits every number of its length.
      {2, "x-y!", {kValid, kValid}, "x-y!"},
      // 6: a leading blank fails the prefix.
      {2, " 411-1111-1111-1111", {kIncorrect, kIncorrect}, " 411-1111-1111-1111"},
      // 7: a prefix with letters fits only the same letters in the same case.
      {3, "AB1234", {kValid, kValid}, "AB1234"},
      {3, "ab1234", {kIncorrect, kIncorrect}, "ab1234"},
      // 8: the right prefix, the wrong length.
      {2, "41111111111111111", {kIncorrect, kIncorrect}, "41111111111111111"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TempDir dir;
    ASSERT_TRUE(session::MakeDataFile(dir.path().string(), kRules));
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(c.row);
    Enter(script, c.number).Tab().WaitForFocus(7);
    if (c.number.size() < 13) script.WaitForBox("Error").WaitForFocus(7);
    const auto caption = [](const std::string& box) {
      return box == kValid ? "Verified" : "Not Verified";
    };
    Press(script, caption(c.answers[0])).WaitForText(6, c.shown);
    Press(script, caption(c.answers[1])).Escape();
    const auto result = RunQel(dir, script);
    Log expected = c.answers;
    if (c.number.size() < 13) expected.insert(expected.begin(), kWarning);
    EXPECT_EQ(result.exitCode, 0) << "case " << i + 1 << result.errors;
    EXPECT_EQ(result.log, expected) << "case " << i + 1;
  }
}

TEST(ValidateSessionTest, ANumberShortenedByTheCheckDrawsTheWarningNextTime) {
  TempDir dir;
  ASSERT_TRUE(session::MakeDataFile(dir.path().string(),
                                    "INSERT INTO CCT VALUES ('Luhn', 1);\n"
                                    "INSERT INTO CCP VALUES ('Luhn', '1', 14);\n"));
  Script script;
  script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(1);
  // 14 characters; 12 digits once the dashes are gone, which pass.
  Enter(script, "1-8000000000-0").Tab();
  Press(script, "Verified");
  script.BackTab().WaitForFocus(6).Tab().WaitForBox("Error").WaitForFocus(7).Escape();
  const auto result = RunQel(dir, script);
  EXPECT_EQ(result.log, (Log{kValid, kWarning}));
}

// Well-known public test numbers against the demo data file, each valid as
// published and incorrect with one digit changed. Rows of the demo list, in
// record order: Visa, Mastercard, American Express, Discover, Diners Club, JCB.
TEST(ValidateSessionTest, RealTestNumbersAgainstTheDemoData) {
  struct Brand {
    int row;
    std::vector<std::string> valid;
  };
  const Brand brands[] = {
      {1, {"4111111111111111", "4012888888881881", "4222222222222"}},
      {2, {"5555555555554444", "5105105105105100", "2223003122003222"}},
      {3, {"378282246310005", "371449635398431"}},
      {4, {"6011111111111117", "6011000990139424"}},
      {5, {"30569309025904", "38520000023237"}},
      {6, {"3530111333300000", "3566002020360505"}},
  };
  for (const Brand& brand : brands) {
    TempDir dir;
    ASSERT_TRUE(session::MakeDemoDataFile(dir.path().string()));
    Script script;
    script.WaitForWindow("Tessaline").WaitForFocus(4).ChooseRowByKeys(brand.row);
    Log expected;
    for (const std::string& number : brand.valid) {
      std::string changed = number;
      changed.back() = changed.back() == '9' ? '0' : static_cast<char>(changed.back() + 1);
      Enter(script, number).Tab();
      Press(script, "Verified");
      Enter(script, changed).Tab();
      Press(script, "Not Verified");
      expected.insert(expected.end(), {kValid, kIncorrect});
    }
    script.Escape();
    const auto result = RunQel(dir, script);
    EXPECT_EQ(result.exitCode, 0) << "row " << brand.row << result.errors;
    EXPECT_EQ(result.log, expected) << "row " << brand.row;
  }
}

}  // namespace
