// A drop-down list fed from a table through a record view.
//
// The list fills its queue from the view once, when the window first refreshes
// it, one row per record in the view's order, and marks as chosen the first
// row whose record matches the variable of the sync pair. A new selection in
// its own control reads the chosen row's record again through the view and
// copies the update pairs into their variables; every accepted event of the
// window goes to ListOnAccepted, which a derived list overrides.
//
// It owns its field-pair lists and the view's sort orders; the queue, the row
// buffer, the view's table and the window are the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/FieldRef.h"
#include "classlib/FormDropList.h"
#include "runtime/Queue.h"

class FileRelations;
class FormWindow;
class RecordView;

// A copy from a record's field (`from`) into a row's field or a variable (`to`).
struct FieldPair {
  FieldRef from;
  FieldRef to;
};

class LookupDropList : public FormDropList {
 public:
  uint8_t ListDispatchEvent(const Event& event) override;
  void ListFill(bool force) override;
  void ListShutDown() override;

  // Every accepted event of the window, of any control.
  virtual void ListOnAccepted() { ListOnAcceptedBase(); }
  void ListOnAcceptedBase() {}

  // Answers a new selection of the list's own control: reads the chosen row's
  // record again and copies the update pairs; no chosen row, or a record that
  // cannot be read again, blanks their variables and leaves the list with no
  // row chosen, so that it never shows a choice that the variables do not
  // hold. Then refreshes the window.
  void ListOnNewSelectionOf();

  // True when the record just read matches the variable of the sync pair, as
  // two texts compared exactly.
  bool ListRowIsCurrentValue() const;

  int32_t LISTCONTROL = 0;
  QueueBase* LISTQUEUE = nullptr;
  FieldRef VIEWPOSITION;  // the row buffer's field that keeps the record's view position
  RecordView* VIEW = nullptr;
  FileRelations* PRIMARY = nullptr;
  FormWindow* WINDOW = nullptr;
  std::unique_ptr<std::vector<FieldPair>> DISPLAYFIELDS;  // record -> new row
  std::unique_ptr<std::vector<FieldPair>> UPDATEFIELDS;   // record -> variables on a choice
  uint8_t INITSYNCPAIR = 0;  // the update pair (from 1) that picks the chosen row at a fill
  uint8_t DEFAULTFILL = 0;   // choose row 1 when the fill picks none
  uint8_t LOADED = 0;        // the list has been filled
};

// Binds the list to its control, the view-position field of its row buffer,
// its view, queue, primary relation manager and window; the view is set up
// over the primary manager's table, with no sort order yet. DEFAULTFILL and
// INITSYNCPAIR become 1; the field-pair lists are made, empty.
void ListSetUp(LookupDropList& list, int32_t control, FieldRef viewPosition, RecordView& view,
               QueueBase& queue, FileRelations* primary, FormWindow& window);

// Gives the list's view a sort order without a key.
void ViewAddSortOrder(LookupDropList& list);

// Adds a pair copied from the record into each new row.
void ListAddDisplayPair(LookupDropList& list, const FieldRef* from, const FieldRef* to);

// Adds a pair copied from the record into a variable when a row is chosen.
void ListAddTargetPair(LookupDropList& list, const FieldRef* from, const FieldRef* to);
