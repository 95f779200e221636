// The record file driver's error numbers.
//
// Every driver operation returns one of these, DRIVER_OK on success, and
// records a failure with SetLastError (runtime/LastError.h): the number, a text
// that says what went wrong, and SQLCipher's own code and message where the
// library reported it. A success clears the running thread's last error.
#pragma once

enum DriverError : int {
  DRIVER_OK = 0,
  DRIVER_FILE_NOT_FOUND = 2,         // no data file, or no such table in it
  DRIVER_ACCESS_DENIED = 5,          // refused by sharing, or write access refused
  DRIVER_RECORD_NOT_AVAILABLE = 33,  // end of the table, or no record at a position
  DRIVER_RECORD_HELD = 43,           // another process holds the data file while reading
  DRIVER_KEY_MUST_BE_REBUILT = 46,   // a key's index is missing or not as declared
  DRIVER_FILE_ALREADY_OPEN = 52,     // the running thread's instance is already open

  // Numbers of this driver's own.
  DRIVER_NO_CREATE_ATTRIBUTE = 90,  // create refused: the table is not declared creatable
  DRIVER_OWNER_PASSWORD = 91,       // the owner password is missing, not 8 bytes, or wrong
  DRIVER_NOT_A_DATA_FILE = 92,      // not a data file of this driver, or a damaged one
  DRIVER_TABLE_MISMATCH = 93,       // the stored table's columns differ from the declaration
  DRIVER_VALUE_DOES_NOT_FIT = 94,   // a stored value does not fit its field
  DRIVER_TABLE_NOT_OPEN = 95,       // reading a table that the thread has not opened
  DRIVER_DATA_FILE_ERROR = 96,      // any other failure of the data file, with SQLCipher's text
  DRIVER_UNKNOWN_OPTION = 97,       // an option text that the driver does not know
};
