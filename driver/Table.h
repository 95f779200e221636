// Table and key declarations, as a program hands them to the record file driver.
//
// A declaration is static data of the program plus the driver's per-thread
// open instances of the table. The name is "FILE\!TABLE": the data file (".RDB"
// added when the file name has no extension) and the table inside it. Each
// field of the record type is a column named after the field without its
// prefix ("CCT:CARDTYPE" is the column CARDTYPE); each key is an index named
// after its label. Declarations are checked when constructed: a malformed one
// is a programmer error and stops the program with a message.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/TypeDescriptor.h"

class Table;
struct TableInstances;  // the driver's own: the open instances

enum TableAttribute : uint8_t {
  TABLE_ENCRYPTED = 0x01,  // kept encrypted under the owner password (required)
  TABLE_CREATABLE = 0x02,  // DriverCreate may make it
  TABLE_RECLAIM = 0x04,    // freed space is used again; SQLCipher always does so
  TABLE_THREADED = 0x08,   // each thread has its own open instance
};

// A key's attributes, each named where the key is declared.
enum class Duplicates : bool { Refused, Allowed };  // whether records may share a key value
enum class EmptyValues : bool { Keyed, LeftOut };   // LeftOut: an optional key
enum class LetterCase : bool { Counts, Ignored };   // in comparing texts (A-Z against a-z)
enum class KeyRole : bool { Secondary, Primary };

// A key: one or more fields of the record, sorted ascending. A component is a
// field number, from 1; a negative number, which would sort descending, is
// refused with the declaration.
struct Key {
  const char* label;                // the index's name in the data file, e.g. "CCT:KEYCARDTYPE"
  std::span<const int> components;  // field numbers of the record, from 1
  Duplicates duplicates;
  EmptyValues emptyValues;  // LeftOut: a record whose key value is empty is not in the key
  LetterCase letterCase;
  KeyRole role;
  Table* table;
};

struct TableDeclaration {
  const char* name;                  // "MORVANE\!CCT"
  const char* ownerPasswordSetting;  // the environment setting that holds the password
  uint8_t attributes;                // TableAttribute bits
  const TypeDescriptor* record;      // texts and whole numbers only
  void* buffer;                      // the record buffer that every read fills
  std::span<Key* const> keys;
};

class Table {
 public:
  explicit Table(const TableDeclaration& declaration);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDeclaration& declaration() const { return declaration_; }
  const char* name() const { return declaration_.name; }
  const std::string& fileName() const { return fileName_; }    // "MORVANE.RDB"
  const std::string& tableName() const { return tableName_; }  // "CCT"
  bool threaded() const { return (declaration_.attributes & TABLE_THREADED) != 0; }

  TableInstances& instances() const { return *instances_; }

 private:
  TableDeclaration declaration_;
  std::string fileName_;
  std::string tableName_;
  std::unique_ptr<TableInstances> instances_;
};
