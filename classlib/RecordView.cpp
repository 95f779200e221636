#include "classlib/RecordView.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "classlib/ErrorReporter.h"
#include "classlib/FileAccess.h"
#include "classlib/FileManagerList.h"
#include "classlib/Level.h"
#include "driver/Driver.h"
#include "runtime/Text.h"

void RecordView::ViewSetUp(Table& table) {
  VIEW = &table;
  ORDER.clear();
  open_ = false;
}

void RecordView::ViewAddSortOrder() {
  ORDER.push_back({});
}

// A view over a table without a file manager is a programmer error: there is
// nobody to open the table or to report through.
FileAccess& RecordView::Manager() const {
  FileAccess* file = VIEW == nullptr ? nullptr : FindFileManager(*VIEW);
  if (file == nullptr) {
    std::fprintf(stderr, "Record view over a table that has no file manager set up\n");
    std::abort();
  }
  return *file;
}

uint8_t RecordView::ViewOpen() {
  if (open_) return LEVEL_BENIGN;
  if (uint8_t level = Manager().FileEnsureOpen()) return level;
  open_ = true;
  return LEVEL_BENIGN;
}

uint8_t RecordView::ViewSetStart() {
  if (DriverSet(*VIEW) != DRIVER_OK) return Manager().FileThrowId(Msg_ViewOpenFailed);
  return LEVEL_BENIGN;
}

// A read's level: 0 for a record, 5 at the end, a reported error's level.
uint8_t RecordView::ReadLevel(DriverError error) const {
  switch (error) {
    case DRIVER_OK:
      return LEVEL_BENIGN;
    case DRIVER_RECORD_NOT_AVAILABLE:
      return LEVEL_NOTIFY;
    default:
      return Manager().FileThrowId(Msg_RetrievalError);
  }
}

uint8_t RecordView::ViewNext() {
  return ReadLevel(DriverNext(*VIEW));
}

std::string RecordView::ViewPosition() const {
  const std::optional<int64_t> position = VIEW == nullptr ? std::nullopt : DriverPosition(*VIEW);
  return position ? std::to_string(*position) : std::string();
}

uint8_t RecordView::ViewReget(std::string_view position) {
  const std::string_view text = TextClip(position);
  int64_t row = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return LEVEL_NOTIFY;
  return ReadLevel(DriverGetAt(*VIEW, row));
}

void RecordView::ViewClose() {
  if (!open_) return;
  open_ = false;
  // Positioning again ends the reading, which holds the data file against
  // other processes' writes; a table closed meanwhile has nothing to end.
  const FileStateRow* row = Manager().StateRow();
  if (row != nullptr && row->USED == 1) static_cast<void>(DriverSet(*VIEW));  // open: it succeeds
}

void RecordView::ViewShutDown() {
  ViewClose();
  ORDER.clear();
}
