#include "driver/OpenAhead.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "driver/DataFile.h"
#include "driver/OpenAheadInt.h"
#include "driver/Sql.h"

struct AheadAttempt {
  AheadAttempt() = default;
  AheadAttempt(const AheadAttempt&) = delete;
  AheadAttempt& operator=(const AheadAttempt&) = delete;
  ~AheadAttempt() {
    if (worker.joinable()) worker.join();
    if (db != nullptr) SqlClose(db);
  }

  std::string path;
  // A child that fork has made has neither the thread nor a right to the
  // connection: the attempt is not the child's.
  pid_t owner = getpid();
  OwnerPassword password;  // the one copy, wiped with the attempt
  std::thread worker;
  // Written by the worker, read once it has been joined. `db` stays set only
  // when the attempt has succeeded.
  sqlite3* db = nullptr;
  bool readOnly = false;
  struct stat identity {};  // the file as it was when the check ended
  int64_t dataVersion = 0;  // the connection's view of the file's changes then
};

namespace {

constexpr char kThreadName[] = "open ahead";

struct Waiting {
  std::mutex mutex;
  std::vector<std::unique_ptr<AheadAttempt>> attempts;
};

Waiting& TheWaiting() {
  static Waiting* waiting = new Waiting;  // never destroyed: a halt may end an attempt midway
  return *waiting;
}

bool IsFor(const AheadAttempt& attempt, const std::string& path) {
  return attempt.path == path && attempt.owner == getpid();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The count that SQLite moves on whenever another connection, in this process
// or another, has committed a change to the file.
bool ReadDataVersion(sqlite3* db, int64_t* version) {
  sqlite3_stmt* statement = nullptr;
  int code = SqlPrepare(db, "PRAGMA data_version", &statement);
  if (code == SQLITE_OK) code = SqlStep(statement);
  if (code == SQLITE_ROW) *version = SqlColumnInt64(statement, 0);
  SqlFinalize(statement);
  return code == SQLITE_ROW;
}

// The reads of a first open's check: the schema, which derives the key and
// decrypts the first page, then every page.
bool ReadsWhole(sqlite3* db) {
  if (SqlExec(db, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) return false;
  sqlite3_stmt* check = nullptr;
  int code = SqlPrepare(db, "PRAGMA quick_check(1)", &check);
  if (code == SQLITE_OK) code = SqlStep(check);
  const bool whole = code == SQLITE_ROW && SqlColumnText(check, 0) == "ok";
  SqlFinalize(check);
  return whole;
}

// The worker. Without a busy timeout it waits for no other process: a file
// being written ends the attempt. Each read holds its lock only while its
// statement runs, and the stat taken before the open and after the check
// must agree, so that what was checked is the file that the path names.
void Run(AheadAttempt& attempt) {
  struct stat before {};
  if (stat(attempt.path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size == 0) {
    return;
  }
  sqlite3* db = nullptr;
  bool ok = SqlOpen(attempt.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX) ==
            SQLITE_OK;
  if (ok) {
    QuietLibraryLog(db);
    attempt.readOnly = SqlReadOnly(db) == 1;
    ok = SqlKey(db, attempt.password.view()) == SQLITE_OK && ReadsWhole(db) &&
         ReadDataVersion(db, &attempt.dataVersion);
  }
  struct stat after {};
  ok = ok && stat(attempt.path.c_str(), &after) == 0 && SameFile(before, after);
  if (!ok) {
    if (db != nullptr) SqlClose(db);
    return;
  }
  attempt.identity = after;
  attempt.db = db;
}

std::unique_ptr<AheadAttempt> TakeOut(const std::string& path) {
  Waiting& waiting = TheWaiting();
  std::unique_ptr<AheadAttempt> attempt;
  {
    std::lock_guard lock(waiting.mutex);
    auto it = std::find_if(waiting.attempts.begin(), waiting.attempts.end(),
                           [&](const auto& a) { return IsFor(*a, path); });
    if (it == waiting.attempts.end()) return nullptr;
    attempt = std::move(*it);
    waiting.attempts.erase(it);
  }
  if (attempt->worker.joinable()) attempt->worker.join();
  return attempt;
}

// An attempt started for the path in the meantime is the newer one: this one
// is then thrown away.
void PutBack(std::unique_ptr<AheadAttempt> attempt) {
  Waiting& waiting = TheWaiting();
  std::lock_guard lock(waiting.mutex);
  const bool newer = std::any_of(waiting.attempts.begin(), waiting.attempts.end(),
                                 [&](const auto& a) { return IsFor(*a, attempt->path); });
  if (!newer) waiting.attempts.push_back(std::move(attempt));
}

}  // namespace

void DriverOpenAhead(const Table& table) {
  auto attempt = std::make_unique<AheadAttempt>();
  if (!attempt->password.Read(table.declaration().ownerPasswordSetting)) return;
  attempt->path = table.fileName();
  Waiting& waiting = TheWaiting();
  std::lock_guard lock(waiting.mutex);
  const bool started = std::any_of(waiting.attempts.begin(), waiting.attempts.end(),
                                   [&](const auto& a) { return IsFor(*a, attempt->path); });
  if (started) return;
  AheadAttempt& running = *attempt;
  try {
    running.worker = std::thread([&running] { Run(running); });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the open does the work as it always could
  }
  // Named before this returns, for ps, debuggers and tests that wait for it.
  pthread_setname_np(running.worker.native_handle(), kThreadName);
  waiting.attempts.push_back(std::move(attempt));
}

void DriverEndAhead(const Table& table) {
  TakeOut(table.fileName());
}

void OpenAheadLetGo() {
  Waiting& waiting = TheWaiting();
  std::lock_guard lock(waiting.mutex);
  for (std::unique_ptr<AheadAttempt>& attempt : waiting.attempts) {
    if (attempt->worker.joinable()) attempt->worker.detach();
    attempt.release();  // a detached thread may use it until the process ends
  }
  waiting.attempts.clear();
}

OpenedAhead::OpenedAhead(const std::string& path) : attempt_(TakeOut(path)) {}

OpenedAhead::~OpenedAhead() {
  if (attempt_ != nullptr && attempt_->db != nullptr) PutBack(std::move(attempt_));
}

sqlite3* OpenedAhead::Adopt(const struct stat& st, const OwnerPassword& password, Access access,
                            bool* readOnly) {
  if (attempt_ == nullptr || attempt_->db == nullptr) return nullptr;
  // Another password, or writing on a file that may only be read: the open
  // fails or falls back as it would have, and a later open may still fit.
  if (!(attempt_->password == password) || (access == Access::Write && attempt_->readOnly)) {
    return nullptr;
  }
  int64_t version = 0;
  if (!SameFile(attempt_->identity, st) || !ReadDataVersion(attempt_->db, &version) ||
      version != attempt_->dataVersion) {
    attempt_.reset();  // checked another file, or this one as it no longer is
    return nullptr;
  }
  *readOnly = attempt_->readOnly;
  sqlite3* db = std::exchange(attempt_->db, nullptr);
  attempt_.reset();
  return db;
}
