/*
 * Moves values between the program's bound storage and the views of a window's controls. Display
 * carries them outward and calls a view only when something differs from what was last shown;
 * Leave and Choose carry the user's input back into the bound value. The Make functions wrap each
 * control around a view that the window creates. Entries and lists point straight into the bound
 * storage, so it must outlive them.
 */
#include <cassert>
#include <cstring>

#include "runtime/Text.h"
#include "runtime/WindowInt.h"

EntryControl::EntryControl(int number, const WindowBinding& value, std::unique_ptr<EntryView> view)
    : Control(number, CONTROL_ENTRY),
      value_(value.text()),
      size_(value.textSize()),
      view_(std::move(view)) {}

void EntryControl::Display() {
  const std::string_view now(value_, size_);
  // Both sides keep their trailing blanks, so the whole field is compared; only the view gets the
  // clipped text.
  if (now == shown_) return;
  shown_ = std::string(now);
  view_->ShowText(TextClip(now));
}

bool EntryControl::Leave() {
  // Starts as blanks at the field's full size so that it can be compared with shown_: with size 5,
  // "AB" becomes "AB" and three blanks.
  std::string typed(size_, ' ');
  TextStore(typed.data(), size_, view_->TypedText());
  // Compared with what was shown, not with value_, so a value that the program changed since the
  // last Display survives when the user typed nothing new. shown_ is left alone here, so the next
  // Display writes the stored text back to the view.
  if (typed == shown_) return false;
  std::memcpy(value_, typed.data(), size_);
  return true;
}

ListControl::ListControl(int number, const ControlRecord& record, const WindowBinding& value,
                         const WindowBinding& rows, std::unique_ptr<ListView> view)
    : Control(number, CONTROL_LIST),
      value_(value.text()),
      valueSize_(value.textSize()),
      rows_(rows),
      rowSize_(rows.rowSize()),
      textLength_(record.format.textLength),
      dropRows_(record.dropRows),
      view_(std::move(view)) {}

std::vector<std::string> ListControl::Rows() const {
  std::vector<std::string> rows;
  const size_t count = rows_.Rows();
  rows.reserve(count);
  for (size_t i = 1; i <= count; ++i) {
    rows.emplace_back(TextClip(Shown(rows_.Row(i))));
  }
  return rows;
}

std::string_view ListControl::Shown(const char* row) const {
  return TextCut(std::string_view(row, rowSize_), textLength_);
}

int ListControl::choice() const {
  // A choice past the present end reads as 0 but is kept: 5 gives 0 while there are 3 rows, and 5
  // again once there are 5.
  return static_cast<size_t>(choice_) <= rows_.Rows() ? choice_ : 0;
}

void ListControl::SetChoice(int row) {
  choice_ = row > 0 && static_cast<size_t>(row) <= rows_.Rows() ? row : 0;
}

void ListControl::Choose(int row) {
  choice_ = row > 0 && static_cast<size_t>(row) <= rows_.Rows() ? row : 0;
  // Counts the choice as already shown, so Display does not send it to the view again; SetChoice
  // leaves this out so that Display does.
  shownChoice_ = choice_;
  if (choice_ != 0) TextStore(value_, valueSize_, Shown(rows_.Row(choice_)));
}

void ListControl::Display() {
  std::vector<std::string> rows = Rows();
  if (rows != shownRows_) {
    shownRows_ = std::move(rows);
    view_->ShowRows(shownRows_);
    // New rows count as having no row chosen, so a choice still in range is sent again below.
    shownChoice_ = 0;
  }
  const int now = choice();
  if (now != shownChoice_) {
    shownChoice_ = now;
    view_->ShowChoice(now);
  }
}

std::unique_ptr<Control> MakeStringControl(const ControlRecord& record, int number,
                                           const ControlBindings&, WindowView& window) {
  return std::make_unique<StaticControl>(number, CONTROL_STRING,
                                         window.CreateString(record, number));
}

std::unique_ptr<Control> MakeImageControl(const ControlRecord& record, int number,
                                          const ControlBindings&, WindowView& window) {
  return std::make_unique<StaticControl>(number, CONTROL_IMAGE, window.CreateImage(record, number));
}

std::unique_ptr<Control> MakeButtonControl(const ControlRecord& record, int number,
                                           const ControlBindings&, WindowView& window) {
  return std::make_unique<ButtonControl>(number, window.CreateButton(record, number));
}

std::unique_ptr<Control> MakeEntryControl(const ControlRecord& record, int number,
                                          const ControlBindings& bindings, WindowView& window) {
  assert(bindings.value != nullptr && "Window::Bind gives an entry its value");
  return std::make_unique<EntryControl>(number, *bindings.value,
                                        window.CreateEntry(record, number));
}

std::unique_ptr<Control> MakeListControl(const ControlRecord& record, int number,
                                         const ControlBindings& bindings, WindowView& window) {
  assert(bindings.value != nullptr && bindings.rows != nullptr &&
         "Window::Bind gives a list its value and rows");
  return std::make_unique<ListControl>(number, record, *bindings.value, *bindings.rows,
                                       window.CreateList(record, number));
}
