// Recording the outcome of a driver operation (the driver's own).
#pragma once

#include <string_view>

#include "driver/DriverError.h"
#include "driver/Sql.h"
#include "runtime/LastError.h"

// The platform's text for one of its error numbers; empty for the driver's own.
std::string_view PlatformErrorText(DriverError code);

// Records a failure and returns its number. `text` defaults to the platform's
// text of the number.
inline DriverError Fail(DriverError code, std::string_view text = {}, int sqlCode = 0,
                        std::string_view sqlText = {}) {
  SetLastError(code, text.empty() ? PlatformErrorText(code) : text, sqlCode, sqlText);
  return code;
}

// Records a success: the running thread's last error is cleared.
inline DriverError Succeed() {
  if (ErrorCode() != 0) ClearLastError();
  return DRIVER_OK;
}

// Records a failure that SQLCipher reported with `code` on `db`: busy becomes
// `busy`, damage DRIVER_NOT_A_DATA_FILE, anything else DRIVER_DATA_FILE_ERROR.
DriverError SqlFailure(sqlite3* db, int code, DriverError busy);
