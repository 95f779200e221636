// The relation manager: a table's file manager with the tables related to it.
//
// It holds the relation rows (the related manager, the link fields and the
// related key, the update and delete modes) and opens and closes its table
// together with the related ones, taking every manager it reaches once per walk
// although managers name each other. It leaves the counting and the opening on
// disk to the file managers. Nothing here inserts, changes or deletes a record,
// so the rows' link fields, keys and modes are kept but never act.
//
// The managers, their rows and the walk numbering are shared by the whole
// process and used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/Table.h"

class FileAccess;
class FileRelations;

// A link field of this table and the matching field of the related table,
// both texts in the tables' record buffers.
struct LinkFieldPair {
  char* THISFIELD = nullptr;
  size_t THISSIZE = 0;
  char* RELATEDFIELD = nullptr;
  size_t RELATEDSIZE = 0;
};

// Modes of a relation row: what a change or a delete of this table's record
// would do to the related records.
enum RelationMode : uint8_t {
  RELATION_NONE = 0,
  RELATION_CLEAR = 1,
  RELATION_RESTRICT = 2,
  RELATION_CASCADE = 3,
};

struct RelationRow {
  FileRelations* FILE = nullptr;                       // the related table's relation manager
  std::unique_ptr<std::vector<LinkFieldPair>> FIELDS;  // none when no link fields
  const Key* HISKEY = nullptr;  // the related table's key that finds the matching records
  uint8_t UPDATEMODE = RELATION_NONE;
  uint8_t DELETEMODE = RELATION_NONE;
};

class FileRelations {
 public:
  virtual ~FileRelations() = default;

  // Shuts the manager down; the base releases the relation rows.
  virtual void RelShutDown() { RelShutDownBase(); }

  // Releases each row's link fields and then the rows; RELATIONS is none after.
  // With RELATIONS already none it does nothing. Touches no related manager.
  void RelShutDownBase();

  // Counts a use of this manager's table and of every table reachable through
  // the rows, each once. Called with `nested` 0 it begins a walk and also opens
  // this manager's table on disk; the walk calls the related managers with 1.
  // Stops at the first non-zero level (already reported) and returns it.
  uint8_t RelOpenAll(uint8_t nested);

  // Counts a use off this manager's table and every reachable one, each once,
  // in the same walk order. Always 0.
  uint8_t RelCloseAll(uint8_t nested);

  FileAccess* ME = nullptr;
  std::unique_ptr<std::vector<RelationRow>> RELATIONS;
  FileRelations* ALIASFILE = nullptr;
  uint8_t USELOGOUT = 0;
  int32_t LASTTOUCHED = 0;  // the number of the last walk that visited this manager

 private:
  // Begins a walk (nested 0) or tells whether this walk has been here already.
  bool Visit(uint8_t nested);
};

// `ME` becomes `file`, `RELATIONS` a new empty list, `USELOGOUT` the flag.
void RelSetUp(FileRelations& relations, FileAccess& file, uint8_t useLogout);

// Appends a row for `related` with an empty link-field list, the two modes and
// the related key; it is then the last row added.
void RelAddRelatedWithRules(FileRelations& relations, FileRelations* related, uint8_t updateMode,
                            uint8_t deleteMode, const Key* relatedKey);

// Adds a pair of link fields to the last row added.
void RelAddLinkFields(FileRelations& relations, char* thisField, size_t thisSize,
                      char* relatedField, size_t relatedSize);

// Appends a row for `related` with no link fields, no key and both modes 0.
void RelAddRelated(FileRelations& relations, FileRelations* related);
