// A record view: reads one table, record by record, into the table's record
// buffer, and reports its failures through the table's file manager.
//
// It owns its open state and its sort orders; the table, its record buffer and
// its opening on disk belong to the table's file manager (found in the class
// library's list of file managers), and the reading position to the table's
// instance for the running thread, so reading the table otherwise while a view
// reads it moves the view too. Views read in record order, the order in which
// the records were stored; a sort order without a key is that order.
//
// Use: ViewSetUp and ViewAddSortOrder once; then, for each reading, ViewOpen,
// ViewSetStart, ViewNext until it returns non-zero (or ViewReget for one
// record), and ViewClose. ViewShutDown releases the sort orders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/DriverError.h"
#include "driver/Table.h"

class FileAccess;

// A sort order of a view; without a key, record order.
struct ViewSortOrder {
  const Key* KEY = nullptr;
};

class RecordView {
 public:
  virtual ~RecordView() = default;

  // Binds the view to `table`, which it reads with all its fields. The view is
  // closed and has no sort order.
  void ViewSetUp(Table& table);

  // Adds a sort order without a key: the view reads in record order.
  void ViewAddSortOrder();

  // Opens the view: its table is opened on disk for the running thread by
  // FileEnsureOpen of its file manager. Returns 0, or the level of that
  // failure, which the file manager has reported. An open view stays as it is.
  uint8_t ViewOpen();

  // Positions the view at the start of record order. A failure is reported as
  // "View Open Error" and its level returned.
  uint8_t ViewSetStart();

  // Reads the next record into the table's record buffer: 0 for a record; 5 at
  // the end, with nothing shown; after a read error, reported as "Record
  // Retrieval Error", that message's level (5).
  uint8_t ViewNext();

  // The position of the record read last, as a text (its row number in the
  // data file); empty when the view has read none.
  std::string ViewPosition() const;

  // Reads the record at `position`, a text that ViewPosition gave (trailing
  // blanks are ignored), into the record buffer, and goes on in record order
  // after it: 0 for the record; 5 when no record is there any more (or the
  // text is no position), with nothing shown; after a read error, reported as
  // "Record Retrieval Error", that message's level.
  uint8_t ViewReget(std::string_view position);

  // Closes the view and ends a reading in progress; the table stays open. A
  // closed view is left as it is.
  void ViewClose();

  // Closes the view and releases its sort orders.
  void ViewShutDown();

  bool ViewIsOpen() const { return open_; }

  Table* VIEW = nullptr;
  std::vector<ViewSortOrder> ORDER;

 private:
  FileAccess& Manager() const;
  uint8_t ReadLevel(DriverError error) const;

  bool open_ = false;
};
