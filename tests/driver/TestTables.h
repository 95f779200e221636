// Test declarations of the card-type and prefix tables, laid out as the
// program declares them, in a data file of a test's own directory; and helpers
// that fill or inspect such a file from outside the driver: the sqlcipher shell
// and the file's bytes.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "driver/Driver.h"
#include "runtime/Text.h"
#include "runtime/TypeDescriptor.h"
#include "tests/support/FileBytes.h"

inline constexpr const char* kPasswordSetting = "QEL_OWNER_PASSWORD";
inline constexpr const char* kPassword = "Tess4lin";

struct TestCardType {
  Text<20> CARDTYPE;
  uint8_t MOD10CHECK;
};
struct TestPrefix {
  Text<20> CARDTYPE;
  Text<10> PREFIXNO;
  int16_t NUMBERLENGTH;
};
static_assert(sizeof(TestCardType) == 21 && sizeof(TestPrefix) == 32);

inline constexpr FieldDescriptor kTestCardTypeFields[] = {
    {"CCT:CARDTYPE", FieldKind::Text, 0, 20},
    {"CCT:MOD10CHECK", FieldKind::Byte, 20, 1},
};
inline constexpr FieldDescriptor kTestPrefixFields[] = {
    {"CCP:CARDTYPE", FieldKind::Text, 0, 20},
    {"CCP:PREFIXNO", FieldKind::Text, 20, 10},
    {"CCP:NUMBERLENGTH", FieldKind::Short, 30, 2},
};
inline constexpr TypeDescriptor kTestCardTypeType{"CardTypeRecord", 21, kTestCardTypeFields};
inline constexpr TypeDescriptor kTestPrefixType{"PrefixRecord", 32, kTestPrefixFields};
inline constexpr int kFirstField[] = {1};

inline constexpr uint8_t kAllAttributes =
    TABLE_ENCRYPTED | TABLE_CREATABLE | TABLE_RECLAIM | TABLE_THREADED;

// The two tables of "DIR/MORVANE.RDB", with their keys and record buffers.
struct TestTables {
  explicit TestTables(const std::string& dir, uint8_t attributes = kAllAttributes)
      : cardTypeName(dir + "/MORVANE\\!CCT"),
        prefixName(dir + "/MORVANE\\!CCP"),
        cardTypeKey{
            "CCT:KEYCARDTYPE",
            kFirstField,
            Duplicates::Refused,
            EmptyValues::LeftOut,
            LetterCase::Ignored,
            KeyRole::Secondary,
            &cct,
        },
        prefixKey{
            "CCP:KEYCARDTYPE",
            kFirstField,
            Duplicates::Allowed,
            EmptyValues::LeftOut,
            LetterCase::Ignored,
            KeyRole::Secondary,
            &ccp,
        },
        cct({cardTypeName.c_str(), kPasswordSetting, attributes, &kTestCardTypeType, &cardType,
             cardTypeKeys}),
        ccp({prefixName.c_str(), kPasswordSetting, attributes, &kTestPrefixType, &prefix,
             prefixKeys}) {}

  std::string cardTypeName;
  std::string prefixName;
  TestCardType cardType{};
  TestPrefix prefix{};
  Key cardTypeKey;
  Key prefixKey;
  Key* cardTypeKeys[1] = {&cardTypeKey};
  Key* prefixKeys[1] = {&prefixKey};
  Table cct;
  Table ccp;
};

// Sets the owner password for the test's process.
inline void UsePassword(const char* password = kPassword) {
  if (password == nullptr) {
    unsetenv(kPasswordSetting);
  } else {
    setenv(kPasswordSetting, password, 1);
  }
}

struct ShellResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs `sql` in the sqlcipher shell on `file`, keyed with `password` (nullptr:
// a plain SQLite file), stopping at the first error.
inline ShellResult Shell(const std::string& file, const std::string& sql,
                         const char* password = kPassword) {
  const std::string input = file + ".sql-in";
  const std::string output = file + ".sql-out";
  {
    std::ofstream in(input, std::ios::binary);
    if (password != nullptr) in << "PRAGMA key = '" << password << "';\n";
    in << sql << "\n";
  }
  const std::string command = std::string(QEL_SQLCIPHER_SHELL) + " -bail -batch '" + file +
                              "' < '" + input + "' > '" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  ShellResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(output)};
  std::remove(input.c_str());
  std::remove(output.c_str());
  return result;
}

// Loads the demo data's SQL files into a new data file, as a person would with
// the sqlcipher shell.
inline ShellResult ShellLoadDemoData(const std::string& file) {
  std::string sql;
  for (const char* name : {"/data/01-tables.sql", "/data/02-card-types.sql"}) {
    sql += FileBytes(std::string(QEL_SOURCE_DIR) + name);
  }
  return Shell(file, sql);
}
