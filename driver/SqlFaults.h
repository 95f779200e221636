// Fault injection for tests: makes one wrapped SQLCipher call fail.
//
// After `skip` calls of the chosen kind have gone through, the next one returns
// `code` without doing its work; then the fault is spent. One fault is armed at
// a time, for every thread. The codes are SQLite's result codes.
#pragma once

enum class SqlCall { Open, Exec, Prepare, Step };

inline constexpr int SQL_FAULT_BUSY = 5;
inline constexpr int SQL_FAULT_IOERR = 10;
inline constexpr int SQL_FAULT_CORRUPT = 11;
inline constexpr int SQL_FAULT_FULL = 13;

void SqlInjectFault(SqlCall call, int skip, int code);
void SqlClearFault();
