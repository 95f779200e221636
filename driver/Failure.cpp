/*
 * Turns SQLite result codes and driver error numbers into the thread's recorded last error,
 * keeping the library's own code and message beside the driver's number.
 */
#include "driver/Failure.h"

#include <string>

DriverError SqlFailure(sqlite3* db, int code, DriverError busy) {
  const std::string message = SqlMessage(db, code);
  // The low byte is the primary result code; extended codes carry detail above it. For example 517
  // & 0xff is 5, SQLITE_BUSY, so it is reported as `busy`, while the whole 517 is still recorded.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fail(busy, {}, code, message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Fail(DRIVER_NOT_A_DATA_FILE, "Data file is damaged", code, message);
    default:
      return Fail(DRIVER_DATA_FILE_ERROR, "Data file error: " + message, code, message);
  }
}

std::string_view PlatformErrorText(DriverError code) {
  switch (code) {
    case DRIVER_FILE_NOT_FOUND:
      return "File Not Found";
    case DRIVER_ACCESS_DENIED:
      return "Access Denied";
    case DRIVER_RECORD_NOT_AVAILABLE:
      return "Record Not Available";
    case DRIVER_RECORD_HELD:
      return "Record Is Already Held";
    case DRIVER_KEY_MUST_BE_REBUILT:
      return "Key File Must Be Rebuilt";
    case DRIVER_FILE_ALREADY_OPEN:
      return "File Already Open";
    case DRIVER_NO_CREATE_ATTRIBUTE:
      return "No Create Attribute";
    case DRIVER_TABLE_NOT_OPEN:
      return "Table Not Open";
    case DRIVER_UNKNOWN_OPTION:
      return "Unknown Option";
    default:
      return "Data file error";
  }
}
