// The demo data file that scripts/make-demo-data makes from data/*.sql with the
// sqlcipher shell: the driver takes it as its own, and the script keeps what is
// already there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Driver.h"
#include "runtime/LastError.h"
#include "tests/driver/TestTables.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint8_t kReadDenyNone = OPEN_READ | OPEN_DENY_NONE;
const std::string kScript = QEL_SOURCE_DIR "/scripts/make-demo-data";

TEST(DemoDataTest, ScriptMakesAFileThatTheDriverReadsAsItsOwn) {
  TempDir dir;
  UsePassword();
  const ChildRun made = RunChild(kScript, dir.path().string());
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;
  EXPECT_EQ(dir.listing(), "MORVANE.RDB");

  TestTables t(dir.path().string());
  ASSERT_EQ(DriverOpen(t.cct, kReadDenyNone), DRIVER_OK);
  ASSERT_EQ(DriverOpen(t.ccp, kReadDenyNone), DRIVER_OK);
  std::vector<std::string> cardTypes;
  while (DriverNext(t.cct) == DRIVER_OK) {
    EXPECT_EQ(t.cardType.MOD10CHECK, 1);
    cardTypes.push_back(std::string(t.cardType.CARDTYPE.clip()));
  }
  EXPECT_EQ(cardTypes, (std::vector<std::string>{"Visa", "Mastercard", "American Express",
                                                 "Discover", "Diners Club", "JCB"}));
  t.prefix.CARDTYPE.store("American Express");
  ASSERT_EQ(DriverSetByKey(t.prefixKey), DRIVER_OK);
  std::vector<std::string> amex;
  while (DriverNext(t.ccp) == DRIVER_OK && t.prefix.CARDTYPE.clip() == "American Express") {
    amex.push_back(std::string(t.prefix.PREFIXNO.clip()) + "/" +
                   std::to_string(t.prefix.NUMBERLENGTH));
  }
  EXPECT_EQ(amex, (std::vector<std::string>{"34/15", "37/15"}));

  const std::string bytes = dir.read("MORVANE.RDB");
  for (const char* plain : {"Mastercard", "American Express", "6011"}) {
    EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
  }
}

TEST(DemoDataTest, ScriptKeepsAnExistingFileAndNeedsAPasswordOfEightCharacters) {
  TempDir dir;
  UsePassword();
  dir.write("MORVANE.RDB", "kept");
  EXPECT_NE(RunChild(kScript, dir.path().string()).exitCode, 0);
  EXPECT_EQ(dir.read("MORVANE.RDB"), "kept");

  TempDir empty;
  UsePassword(nullptr);
  EXPECT_NE(RunChild(kScript, empty.path().string()).exitCode, 0);
  EXPECT_NE(RunChild(kScript, empty.path().string(), {{"QEL_OWNER_PASSWORD", "short"}}).exitCode,
            0);
  EXPECT_EQ(empty.listing(), "");
}

// The script and the driver take the password by the same rule, 8 bytes, even
// where the shell's locale counts characters: the script makes a file only
// under a password that the driver then takes, and its refusal says why.
TEST(DemoDataTest, ScriptAndDriverTakeTheSamePasswords) {
  struct Case {
    const char* password;
    bool taken;
  };
  // 1: 8 characters of 10 bytes; 2: 7 characters of 8 bytes; 3: "\u20ac" of 3
  // bytes and 5 more; 4: one more.
  const Case cases[] = {{"P\u00e4ssw\u00f6rd", false},
                        {"P\u00e4ss123", true},
                        {"\u20acuro12", true},
                        {"\u20acuro123", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    TempDir dir;
    const ChildRun made = RunChild(kScript, dir.path().string(),
                                   {{"QEL_OWNER_PASSWORD", c.password}, {"LC_ALL", "C.UTF-8"}});
    UsePassword(c.password);
    TestTables t(dir.path().string());
    if (c.taken) {
      ASSERT_EQ(made.exitCode, 0) << made.stderrText;
      ASSERT_EQ(DriverOpen(t.cct, kReadDenyNone), DRIVER_OK) << ErrorText();
      ASSERT_EQ(DriverNext(t.cct), DRIVER_OK);
      EXPECT_EQ(t.cardType.CARDTYPE.clip(), "Visa");
    } else {
      EXPECT_NE(made.exitCode, 0);
      EXPECT_NE(made.stderrText.find("QEL_OWNER_PASSWORD must be exactly 8 bytes long"),
                std::string::npos)
          << made.stderrText;
      EXPECT_EQ(dir.listing(), "");
      EXPECT_EQ(DriverOpen(t.cct, kReadDenyNone), DRIVER_OWNER_PASSWORD);
      EXPECT_NE(ErrorText().find("is not 8 bytes long"), std::string::npos) << ErrorText();
    }
  }
  UsePassword();
}

}  // namespace
