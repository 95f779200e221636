// Opening the data file, and reading prefix rows by the key from a position to
// the end of the table, through the driver and through a bare SQLCipher query
// over the same file. Each iteration times both; the counters give the bare
// time and the ratio driver / bare.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/BenchTiming.h"
#include "driver/Driver.h"
#include "runtime/Text.h"
#include "runtime/TypeDescriptor.h"

namespace {

constexpr const char* kPasswordSetting = "QEL_BENCH_PASSWORD";
constexpr const char* kPassword = "Bench123";
// CardTypeName pads to six digits, so text order matches number order up to 1,000,000 rows. No Arg
// of the read benchmark may exceed this count, or its start number kRows - rows turns negative.
constexpr int kRows = 100000;

struct Prefix {
  Text<20> CARDTYPE;
  Text<10> PREFIXNO;
  int16_t NUMBERLENGTH;
};
struct CardType {
  Text<20> CARDTYPE;
  uint8_t MOD10CHECK;
};

// Offsets and sizes must follow the layout of Prefix without gaps: 0 + 20 = 20, 20 + 10 = 30, 30 +
// 2 = 32, the record size given in kPrefixType. A field resized in the struct has to be changed in
// both places.
constexpr FieldDescriptor kPrefixFields[] = {
    {"CCP:CARDTYPE", FieldKind::Text, 0, 20},
    {"CCP:PREFIXNO", FieldKind::Text, 20, 10},
    {"CCP:NUMBERLENGTH", FieldKind::Short, 30, 2},
};
constexpr FieldDescriptor kCardTypeFields[] = {
    {"CCT:CARDTYPE", FieldKind::Text, 0, 20},
    {"CCT:MOD10CHECK", FieldKind::Byte, 20, 1},
};
constexpr TypeDescriptor kPrefixType{"PrefixRecord", 32, kPrefixFields};
constexpr TypeDescriptor kCardTypeType{"CardTypeRecord", 21, kCardTypeFields};
constexpr int kFirstField[] = {1};
constexpr uint8_t kAttributes = TABLE_ENCRYPTED | TABLE_CREATABLE | TABLE_RECLAIM | TABLE_THREADED;
constexpr uint8_t kMode = OPEN_READ_WRITE | OPEN_DENY_NONE;

// Mirrors prefixKey so that both sides read the same rows: the <> '' test stands for
// EmptyValues::LeftOut, NOCASE for LetterCase::Ignored, and rowid orders rows of equal card type,
// which Duplicates::Allowed permits.
const char* const kKeySql =
    "SELECT rowid, CARDTYPE, PREFIXNO, NUMBERLENGTH FROM CCP WHERE rtrim(CARDTYPE) <> '' AND "
    "rtrim(CARDTYPE) COLLATE NOCASE >= ?1 ORDER BY rtrim(CARDTYPE) COLLATE NOCASE, rowid";

// mkdtemp fills in the X's of pattern in place and creates the directory. The local static makes
// this happen once, at the first call, which comes while the constants below are initialised;
// later calls get the same directory.
std::string Dir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  return dir;
}

// These strings must stay above the tables: initialisation runs from top to bottom, and the table
// definitions call c_str() on them.
const std::string kFile = Dir() + "/MORVANE.RDB";
const std::string kPrefixName = Dir() + "/MORVANE\\!CCP";
const std::string kCardTypeName = Dir() + "/MORVANE\\!CCT";

Prefix prefix;
CardType cardType;
// Each key points to its table and each table to its key list, so the tables are declared ahead of
// their definitions. Only their addresses are taken before they are constructed.
extern Table prefixTable;
extern Table cardTypeTable;
Key prefixKey{
    "CCP:KEYCARDTYPE",   kFirstField,        Duplicates::Allowed, EmptyValues::LeftOut,
    LetterCase::Ignored, KeyRole::Secondary, &prefixTable,
};
Key cardTypeKey{
    "CCT:KEYCARDTYPE",   kFirstField,        Duplicates::Refused, EmptyValues::LeftOut,
    LetterCase::Ignored, KeyRole::Secondary, &cardTypeTable,
};
Key* const prefixKeys[] = {&prefixKey};
Key* const cardTypeKeys[] = {&cardTypeKey};
Table prefixTable({kPrefixName.c_str(), kPasswordSetting, kAttributes, &kPrefixType, &prefix,
                   prefixKeys});
Table cardTypeTable({kCardTypeName.c_str(), kPasswordSetting, kAttributes, &kCardTypeType,
                     &cardType, cardTypeKeys});

std::string CardTypeName(int i) {
  char name[21];
  std::snprintf(name, sizeof name, "Card %06d", i);
  return name;
}

// SQLCipher does not derive the key until a page is first needed. The count forces that here, so
// the bare open time contains the derivation and later queries on the connection do not pay for
// it. The 8 is the length of kPassword and must change with it.
sqlite3* BareOpen() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(kFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_key(db, kPassword, 8);
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  return db;
}

// The data file: both tables as the driver makes them, kRows prefix rows with
// card types in key order.
void MakeDataFile() {
  setenv(kPasswordSetting, kPassword, 1);
  if (std::filesystem::exists(kFile)) return;
  if (DriverCreate(prefixTable) != DRIVER_OK || DriverCreate(cardTypeTable) != DRIVER_OK)
    std::abort();
  sqlite3* db = BareOpen();
  // One transaction holds all the inserts; otherwise each row would be committed on its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO CCP VALUES (?1, ?2, 16)", -1, &insert, nullptr);
  for (int i = 0; i < kRows; ++i) {
    const std::string name = CardTypeName(i);
    const std::string number = std::to_string(400000 + i);
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, number.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The whole open of both tables, key derivation included: the file is given
// a new identity before each iteration, so the driver cannot reuse its key.
void BM_OpenDataFile(benchmark::State& state) {
  MakeDataFile();
  sqlite3* db = nullptr;
  TimeOursAgainstBare(state, {.prepare =
                                  [] {
                                    // The copy is a new file with its own inode, and the rename
                                    // puts it under the old path with the contents unchanged.
                                    std::filesystem::copy_file(
                                        kFile, kFile + ".copy",
                                        std::filesystem::copy_options::overwrite_existing);
                                    std::filesystem::rename(kFile + ".copy", kFile);
                                  },
                              .ours =
                                  [] {
                                    return DriverOpen(prefixTable, kMode) == DRIVER_OK &&
                                           DriverOpen(cardTypeTable, kMode) == DRIVER_OK;
                                  },
                              .afterOurs =
                                  [] {
                                    DriverClose(cardTypeTable);
                                    DriverClose(prefixTable);
                                  },
                              .bare = [&] { db = BareOpen(); },
                              .afterBare = [&] { sqlite3_close(db); },
                              .failure = "open failed"});
}
BENCHMARK(BM_OpenDataFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads state.range(0) rows by the key from a position to the end.
void BM_ReadByKeyToTheEnd(benchmark::State& state) {
  MakeDataFile();
  const int rows = static_cast<int>(state.range(0));
  // The names run from "Card 000000" to "Card 099999", so for 1000 rows the start is "Card 099000"
  // and exactly 1000 rows lie from there to the end.
  const std::string from = CardTypeName(kRows - rows);
  if (DriverOpen(prefixTable, kMode) != DRIVER_OK) {
    state.SkipWithError("open failed");
    return;
  }
  // Both connections are opened, and the query prepared, before the timed part, so key derivation
  // and SQL compilation stay out of the row figures.
  sqlite3* db = BareOpen();
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v3(db, kKeySql, -1, SQLITE_PREPARE_PERSISTENT, &query, nullptr);
  Prefix bareRecord;
  int read = 0;
  int bareRead = 0;
  TimeOursAgainstBare(
      state,
      {.ours =
           [&] {
             // The start value is handed over in the table's own record, so it is stored afresh
             // before each positioning.
             prefix.CARDTYPE.store(from);
             if (DriverSetByKey(prefixKey) != DRIVER_OK) return false;
             // The loop below ends on any result other than DRIVER_OK, an error as well as the end
             // of the table; the count compared in check exposes a read that stopped early.
             read = 0;
             while (DriverNext(prefixTable) == DRIVER_OK) ++read;
             return true;
           },
       .bare =
           [&] {
             // The previous pass left the statement stepped to its end, and SQLite refuses new
             // bindings until it is reset.
             sqlite3_reset(query);
             sqlite3_bind_text(query, 1, from.data(), static_cast<int>(from.size()),
                               SQLITE_TRANSIENT);
             bareRead = 0;
             while (sqlite3_step(query) == SQLITE_ROW) {
               const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
               bareRecord.CARDTYPE.store(
                   {type, static_cast<size_t>(sqlite3_column_bytes(query, 1))});
               const auto* number = reinterpret_cast<const char*>(sqlite3_column_text(query, 2));
               bareRecord.PREFIXNO.store(
                   {number, static_cast<size_t>(sqlite3_column_bytes(query, 2))});
               bareRecord.NUMBERLENGTH = static_cast<int16_t>(sqlite3_column_int(query, 3));
               ++bareRead;
             }
           },
       .check =
           [&] {
             benchmark::DoNotOptimize(bareRecord);
             return read == rows && bareRead == rows;
           },
       .failure = "wrong number of rows"});
  // The statement goes first, because sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(query);
  sqlite3_close(db);
  DriverClose(prefixTable);
}
BENCHMARK(BM_ReadByKeyToTheEnd)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Dir());
  return 0;
}
