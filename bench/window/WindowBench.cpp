// The main window's two readings, run in process with the program's own
// dictionary, tables and card-type list: the rule-list rebuild over the prefix
// rows behind the chosen card type, and the card-type list's fill. Each is
// timed against a bare SQLCipher query over the same rows of the same data
// file, on a connection of its own keyed once before the timing. Each
// iteration times both; the counters give the bare time and the ratio
// program / bare.
//
// No window is open, so the list's window calls (its choice, its scroll bar,
// the wait cursor) do nothing: the figures are the reading and the queue work.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/CardTypeDropList.h"
#include "app/CardTypeRelations.h"
#include "app/Dictionary.h"
#include "app/DropListRow.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/PrefixRelations.h"
#include "app/RuleList.h"
#include "app/Tables.h"
#include "bench/BenchTiming.h"
#include "classlib/FieldRef.h"
#include "classlib/FormWindow.h"
#include "classlib/Level.h"
#include "runtime/Queue.h"
#include "runtime/TypeDescriptor.h"

namespace {

constexpr const char* kPassword = "Bench123";
constexpr const char* kChosen = "Visa";
constexpr int kChosenRows = 4;       // the chosen card type's own prefix rows
constexpr int kPrefixRows = 100000;  // 'Zeta' rows, after the chosen ones in key order
constexpr int kCardTypes = 10000;    // 'Visa', 'Zeta' and numbered others
constexpr const char* kFileName = "MORVANE.RDB";

// What the driver's read by CCP:KeyCardType amounts to: the rows from the card
// type to the end in key order.
const char* const kRulesSql =
    "SELECT rowid, CARDTYPE, PREFIXNO, NUMBERLENGTH FROM CCP WHERE rtrim(CARDTYPE) <> '' AND "
    "rtrim(CARDTYPE) COLLATE NOCASE >= ?1 ORDER BY rtrim(CARDTYPE) COLLATE NOCASE, rowid";
const char* const kCardTypesSql = "SELECT rowid, CARDTYPE, MOD10CHECK FROM CCT ORDER BY rowid";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows as SQL over n(i), i from 1 to `count`.
std::string Numbered(int count, const std::string& insert) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") " + insert + ";\n";
}

// MORVANE.RDB in the working directory, made with the sqlcipher shell from the
// program's table definitions, as a person filling the tables would.
bool MakeDataFile() {
  const std::string script =
      "PRAGMA key = '" + std::string(kPassword) + "';\n" +
      ReadFile(QEL_SOURCE_DIR "/data/01-tables.sql") + "BEGIN;\n" +
      "INSERT INTO CCT (CARDTYPE, MOD10CHECK) VALUES ('Visa', 1), ('Zeta', 0);\n" +
      Numbered(kCardTypes - 2,
               "INSERT INTO CCT (CARDTYPE, MOD10CHECK) SELECT printf('Card %05d', i), i % 2 "
               "FROM n") +
      "INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) VALUES ('Visa', '4', 13), "
      "('Visa', '4', 16), ('Visa', '4', 19), ('Visa', '49', 16);\n" +
      Numbered(kPrefixRows,
               "INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) "
               "SELECT 'Zeta', printf('%d', 500000 + i), 16 FROM n") +
      "COMMIT;\n";
  FILE* shell = popen((std::string("sqlcipher ") + kFileName + " > /dev/null").c_str(), "w");
  if (shell == nullptr) return false;
  fwrite(script.data(), 1, script.size(), shell);
  return pclose(shell) == 0;
}

// The program's state as the main window's set-up leaves it, without the
// window: both tables open through the relation managers and the card-type
// list configured as the window configures it. Also the bare connection.
class Session {
 public:
  Session() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    setenv(kOwnerPasswordSetting, kPassword, 1);
    if (!MakeDataFile()) {
      failure_ = "the sqlcipher shell could not make the data file";
      return;
    }
    ErrorsSetUp(Errors);
    DictionaryInit();
    dictionary_ = true;
    if (PrefixRelationsRef->RelOpenAll(0) != LEVEL_BENIGN ||
        CardTypeRelationsRef->RelOpenAll(0) != LEVEL_BENIGN) {
      failure_ = "the tables could not be opened";
      return;
    }
    window_.WinSetUpBase();
    ConfigureList();
    sqlite3_open_v2(kFileName, &bare_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(bare_, kPassword, 8);
    if (sqlite3_exec(bare_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
      failure_ = "the bare connection could not read the data file";
    }
  }

  ~Session() {
    sqlite3_close(bare_);
    window_.WinShutDownBase();
    if (dictionary_) {
      PrefixRelationsRef->RelCloseAll(0);
      CardTypeRelationsRef->RelCloseAll(0);
      DictionaryKill();
      ErrorsShutDown(Errors);
    }
    QueueRelease(queue_);
    QueueRelease(RuleList);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& failure() const { return failure_; }
  CardTypeDropList& list() { return list_; }
  const Queue<DropListRow>& queue() const { return queue_; }
  sqlite3* bare() const { return bare_; }

 private:
  void ConfigureList() {
    ClearByDescriptor(&row_, DropListRowType);
    queue_.Bind(&row_);
    ConfigureCardTypeList(list_, window_, queue_);
  }

  std::filesystem::path dir_;
  std::filesystem::path old_;
  std::string failure_;
  bool dictionary_ = false;  // set up, so to be shut down
  FormWindow window_;
  DropListRow row_;
  Queue<DropListRow> queue_;
  CardTypeDropList list_;
  sqlite3* bare_ = nullptr;
};

std::unique_ptr<Session> session;

Session* TheSession(benchmark::State& state) {
  if (!session) session = std::make_unique<Session>();
  if (!session->failure().empty()) {
    state.SkipWithError(session->failure().c_str());
    return nullptr;
  }
  return session.get();
}

std::string_view ColumnText(sqlite3_stmt* query, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
  return {text, static_cast<size_t>(sqlite3_column_bytes(query, column))};
}

// The rebuild reads every row from the chosen card type to the end of the
// table and keeps the chosen card type's own.
void BM_RebuildCardRules(benchmark::State& state) {
  Session* s = TheSession(state);
  if (s == nullptr) return;
  CardTypeRec.CARDTYPE.store(kChosen);
  CardTypeRec.MOD10CHECK = 1;
  SelectedCardType.store(kChosen);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v3(s->bare(), kRulesSql, -1, SQLITE_PREPARE_PERSISTENT, &query, nullptr);
  PrefixRecord record;
  int64_t position = 0;
  int read = 0;
  TimeOursAgainstBare(
      state, {.ours =
                  [&] {
                    RebuildCardRules(s->list());
                    return true;
                  },
              .bare =
                  [&] {
                    sqlite3_reset(query);
                    sqlite3_bind_text(query, 1, kChosen, -1, SQLITE_STATIC);
                    read = 0;
                    while (sqlite3_step(query) == SQLITE_ROW) {
                      position = sqlite3_column_int64(query, 0);
                      record.CARDTYPE.store(ColumnText(query, 1));
                      record.PREFIXNO.store(ColumnText(query, 2));
                      record.NUMBERLENGTH = static_cast<int16_t>(sqlite3_column_int(query, 3));
                      ++read;
                    }
                  },
              .check =
                  [&] {
                    benchmark::DoNotOptimize(record);
                    benchmark::DoNotOptimize(position);
                    return RuleList.Records() == kChosenRows && read == kChosenRows + kPrefixRows;
                  },
              .failure = "wrong number of rows"});
  sqlite3_finalize(query);
}
BENCHMARK(BM_RebuildCardRules)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fill reads the whole card-type table in record order into the list's
// queue. Nothing is selected, as at the program's start, so no row is chosen
// and nothing is read again.
void BM_ListFill(benchmark::State& state) {
  Session* s = TheSession(state);
  if (s == nullptr) return;
  SelectedCardType.blank();
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v3(s->bare(), kCardTypesSql, -1, SQLITE_PREPARE_PERSISTENT, &query, nullptr);
  CardTypeRecord record;
  int64_t position = 0;
  int read = 0;
  TimeOursAgainstBare(state, {.ours =
                                  [&] {
                                    s->list().ListFill(true);
                                    return true;
                                  },
                              .bare =
                                  [&] {
                                    sqlite3_reset(query);
                                    read = 0;
                                    while (sqlite3_step(query) == SQLITE_ROW) {
                                      position = sqlite3_column_int64(query, 0);
                                      record.CARDTYPE.store(ColumnText(query, 1));
                                      record.MOD10CHECK =
                                          static_cast<uint8_t>(sqlite3_column_int(query, 2));
                                      ++read;
                                    }
                                  },
                              .check =
                                  [&] {
                                    benchmark::DoNotOptimize(record);
                                    benchmark::DoNotOptimize(position);
                                    return s->queue().Records() == kCardTypes && read == kCardTypes;
                                  },
                              .failure = "wrong number of rows"});
  sqlite3_finalize(query);
}
BENCHMARK(BM_ListFill)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  session.reset();
  return 0;
}
