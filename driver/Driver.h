// The record file driver: tables of one encrypted SQLCipher data file, read in
// record order or by a key into the table's record buffer.
//
// Every operation works on the running thread's instance of a table (one shared
// instance for a table not declared per-thread), returns a DriverError and
// records a failure with its text (driver/DriverError.h). The driver never
// shows anything. Record order is the order in which the records were stored;
// a record's position is its row number in the file, which stays the same
// while the record exists. Texts are stored without their trailing blanks and
// padded with blanks when read; a stored value that does not fit its field is
// refused as DRIVER_VALUE_DOES_NOT_FIT and leaves the record buffer as it was.
//
// Sharing: an open that denies others (any sharing bits but 0x40) holds the data
// file exclusively against every other open, in this process or another; other
// opens share it. The owner password comes from the declaration's environment
// setting at each open; it must be exactly 8 bytes (8 ASCII characters; in
// UTF-8 a character outside ASCII takes 2 to 4). The key is derived
// from it once per data file and process (twice where an opening ahead was
// thrown away): the driver keeps one connection per data file, shared by every
// instance and kept after the last close.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/DriverError.h"
#include "driver/Table.h"

// Open modes: access in the low two bits, sharing in the bits 0x70.
inline constexpr uint8_t OPEN_READ = 0x00;
inline constexpr uint8_t OPEN_WRITE = 0x01;
inline constexpr uint8_t OPEN_READ_WRITE = 0x02;
inline constexpr uint8_t OPEN_DENY_ALL = 0x10;
inline constexpr uint8_t OPEN_DENY_WRITE = 0x20;
inline constexpr uint8_t OPEN_DENY_READ = 0x30;
inline constexpr uint8_t OPEN_DENY_NONE = 0x40;

// Opens the running thread's instance of `table` in `mode`. A data file that may
// not be written is DRIVER_ACCESS_DENIED for a mode that asks for writing. An
// instance that is already open stays as it is: DRIVER_FILE_ALREADY_OPEN.
[[nodiscard]] DriverError DriverOpen(Table& table, uint8_t mode);

// Creates `table`, empty, with its keys, and the data file with it when the
// file is missing. A table that already exists is left as it is. Opens nothing.
// A new data file appears whole, with the table in it: a process that creates
// the same file at the same moment finds either no file or this one, and a
// table that another process makes meanwhile is not made twice.
[[nodiscard]] DriverError DriverCreate(Table& table);

// Drops and makes again every key of `table` as declared. Opens nothing.
[[nodiscard]] DriverError DriverBuildKeys(Table& table);

// Closes the running thread's instance; nothing happens when it is not open.
void DriverClose(Table& table);

// Takes an option text. "Recover=<n>" is accepted and changes nothing: the
// driver keeps no locks that would need recovering.
[[nodiscard]] DriverError DriverSendOption(Table& table, std::string_view option);

// Positions the instance at the start of record order.
[[nodiscard]] DriverError DriverSet(Table& table);

// Positions the instance for reading by `key`, at the key value that the record
// buffer holds: the next read returns the first record whose key value equals
// it or follows it in the key's order. Records with equal key values come in
// record order; with an optional key, records whose key value is empty never.
// A key that is not one of its table's declared keys is a programmer error and
// stops the program with a message.
[[nodiscard]] DriverError DriverSetByKey(const Key& key);

// Reads the next record in the order last set into the record buffer;
// DRIVER_RECORD_NOT_AVAILABLE at the end. Without any positioning since the
// open, it reads in record order from the start. A reading in progress keeps
// other processes from writing the data file; it ends at the end, at a failed
// read (later reads give DRIVER_RECORD_NOT_AVAILABLE until the next
// positioning) and when the instance is positioned again or closed.
// DRIVER_RECORD_HELD alone leaves the reading where it was, to be tried again.
[[nodiscard]] DriverError DriverNext(Table& table);

// The position of the record that the instance read last; none until a record
// has been read since the open.
std::optional<int64_t> DriverPosition(Table& table);

// Reads the record at `position` into the record buffer again, and goes on in
// record order after it; DRIVER_RECORD_NOT_AVAILABLE when no record is there.
[[nodiscard]] DriverError DriverGetAt(Table& table, int64_t position);
