// The driver's only door to SQLCipher: thin wrappers, one to three lines each.
//
// Every call of the driver into the library goes through here, so that the
// library's header stays inside this folder and tests can make any of the
// wrapped calls fail (driver/SqlFaults.h). Nothing here keeps state of its own
// but the one armed fault.
#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

// Opens a connection; `flags` are SQLite's open flags. On failure the handle
// may still be set and must be closed.
int SqlOpen(const char* path, sqlite3** db, int flags);
int SqlClose(sqlite3* db);
int SqlReadOnly(sqlite3* db);
// Makes a statement that meets another connection's lock on the data file
// wait for it, trying again now and then, up to `milliseconds` in all, before
// it fails as busy.
int SqlBusyWait(sqlite3* db, int milliseconds);
// Hands the owner password to the codec; the key is derived at the first read.
int SqlKey(sqlite3* db, std::string_view password);
int SqlExec(sqlite3* db, const char* sql);
// Sends SQLCipher's own log, which goes to standard error, nowhere; for the
// whole process.
int SqlQuietLog(sqlite3* db);

int SqlPrepare(sqlite3* db, std::string_view sql, sqlite3_stmt** statement);
int SqlFinalize(sqlite3_stmt* statement);
int SqlReset(sqlite3_stmt* statement);
int SqlStep(sqlite3_stmt* statement);
int SqlBindInt64(sqlite3_stmt* statement, int index, int64_t value);
int SqlBindText(sqlite3_stmt* statement, int index, std::string_view text);

int64_t SqlColumnInt64(sqlite3_stmt* statement, int column);
// The column's bytes as text; valid until the next step, reset or finalize.
std::string_view SqlColumnText(sqlite3_stmt* statement, int column);

// A column's value, read without taking the connection's lock again: only for
// a statement that the calling thread alone uses, and only as its own type
// (text as text, integer as integer), which converts nothing.
sqlite3_value* SqlColumnValue(sqlite3_stmt* statement, int column);
int SqlValueType(sqlite3_value* value);
std::string_view SqlValueText(sqlite3_value* value);
int64_t SqlValueInt64(sqlite3_value* value);

// The library's text for result `code` on `db`: the connection's own message
// when it is about that code, else the generic text of the code.
std::string SqlMessage(sqlite3* db, int code);
