// The SQL of one declared table (the driver's own).
//
// A table is an SQL table named as inside the data file, one column per field
// (TEXT for texts, INTEGER for numbers), named after the field without its
// prefix. A key is an index named after its label: its components are the
// columns, texts with their trailing blanks cut (so that rows typed into the
// sqlcipher shell with trailing blanks key as the driver's own), NOCASE where
// letter case is ignored, UNIQUE where duplicates are not allowed, and a partial
// index (WHERE some component is not empty) where the key is optional.
#pragma once

#include <string>

#include "driver/DriverError.h"
#include "driver/Sql.h"
#include "driver/Table.h"

// The column that holds field `field` (1-based) of the table's record.
std::string ColumnName(const Table& table, int field);

std::string CreateTableSql(const Table& table);
std::string CreateIndexSql(const Key& key);
std::string DropIndexSql(const Key& key);

// The reading statements give the row number, then the fields in order.
// Record order from a position on: ?1 is the first row number to read.
std::string SelectInRecordOrderSql(const Table& table);
// The one record at row number ?1.
std::string SelectAtPositionSql(const Table& table);
// Key order from a key value on: ?1, ?2, ... are the components' values.
std::string SelectByKeySql(const Key& key);

// Whether the table exists in the data file: DRIVER_OK when it does, else
// DRIVER_FILE_NOT_FOUND or a failure of the library, recorded.
DriverError CheckTableExists(sqlite3* db, const Table& table);

// Checks the stored table against its declaration: DRIVER_FILE_NOT_FOUND when
// it is missing, DRIVER_TABLE_MISMATCH when its columns differ,
// DRIVER_KEY_MUST_BE_REBUILT when a key's index is missing or not as declared.
DriverError CheckTable(sqlite3* db, const Table& table);
