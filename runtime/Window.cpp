/*
 * Turns a named window structure into an open window and directs the program's calls to the
 * running thread's current window. WindowDefine only makes the object and starts the user
 * interface; Window::Open then loads the structure, matches variables to controls, creates the
 * view and controls and puts the window on the thread's stack. The free functions act on the top
 * of that stack and, when it is empty, do nothing or give a neutral result. The stack is per
 * thread, while the backend and the wait cursor count are shared by the whole program.
 */
#include "runtime/Window.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "runtime/Program.h"
#include "runtime/WindowInt.h"

namespace {

// Not owned here. It is null until a layer is installed, so Load tests it before Open uses it.
WindowBackend* backend = nullptr;

// The thread's open windows, the current one last.
thread_local std::vector<Window*> openWindows;

Window* Current() {
  return openWindows.empty() ? nullptr : openWindows.back();
}

// Depth of nested ShowWaitCursor calls; the layer hears only of the steps from 0 to 1 and from 1
// to 0.
int waitCursors = 0;

// Faults of the structure are left for WindowOpen to report.
void StartUserInterface(std::string_view resource, std::string_view structure) {
  if (backend == nullptr) return;
  const std::optional<std::string> text = backend->ReadStructure(resource, structure);
  const StructureParse parse = text ? ParseWindowStructure(*text) : StructureParse{};
  // The pointer leads into a local, so it is valid only during this call.
  backend->StartUserInterface(parse.window ? &*parse.window : nullptr);
}

}  // namespace

void SetWindowBackend(WindowBackend* newBackend) {
  backend = newBackend;
}

WindowBackend* CurrentWindowBackend() {
  return backend;
}

Window::Window(std::string_view resource, std::string_view structure,
               std::initializer_list<WindowBinding> bindings)
    : resource_(resource), structure_(structure), bindings_(bindings) {}

// Reads and parses the structure afresh, keeping nothing from WindowDefine's earlier read. Each
// failure ends in RuntimeError, so the return is reached only with a parsed window.
WindowTemplate Window::Load() const {
  const std::string where = "window structure " + structure_ + " of resource " + resource_;
  if (backend == nullptr)
    RuntimeError(RTE_WINDOW_NOT_CREATED, "No user interface to open the " + where);
  const std::optional<std::string> text = backend->ReadStructure(resource_, structure_);
  if (!text) RuntimeError(RTE_STRUCTURE_NOT_FOUND, "Cannot find the " + where);
  StructureParse parse = ParseWindowStructure(*text);
  if (!parse.window)
    RuntimeError(RTE_STRUCTURE_GARBLED, "The " + where + " is garbled: " + parse.error);
  return std::move(*parse.window);
}

// Hands the variables out in control order: an entry takes a text, a list a
// text and then rows. Records of kinds that are not installed take theirs too,
// so that leaving a control out never shifts the others' variables.
std::vector<ControlBindings> Window::Bind(const WindowTemplate& window) const {
  // Records that use no variable keep null bindings. For an entry, a button and a list, the entry
  // takes variable 1, the button none, and the list variables 2 and 3.
  std::vector<ControlBindings> out(window.controls.size());
  size_t next = 0;
  auto take = [&](const ControlRecord& record, size_t number, WindowBinding::Sort sort,
                  const char* what) -> const WindowBinding* {
    const std::string control = "control " + std::to_string(number) + " of window structure " +
                                structure_ + " (line " + std::to_string(record.line) + ")";
    if (next >= bindings_.size()) {
      RuntimeError(RTE_WINDOW_NOT_CREATED,
                   "No variable was given for the " + std::string(what) + " of " + control);
    }
    // After the increment `next` is the 1-based number of this variable, as the message below
    // gives it.
    const WindowBinding& binding = bindings_[next++];
    if (binding.sort() != sort) {
      RuntimeError(RTE_WINDOW_NOT_CREATED, "Variable " + std::to_string(next) +
                                               " does not fit the " + what + " of " + control);
    }
    // Points into bindings_, which stays unchanged after construction, so controls may keep it.
    return &binding;
  };
  for (size_t i = 0; i < window.controls.size(); ++i) {
    const ControlRecord& record = window.controls[i];
    if (record.type == CONTROL_ENTRY || record.type == CONTROL_LIST) {
      out[i].value = take(record, i + 1, WindowBinding::Sort::Text, "value");
    }
    if (record.type == CONTROL_LIST) {
      out[i].rows = take(record, i + 1, WindowBinding::Sort::Rows, "rows");
      // Longer rows are fine, since a list shows only their first bytes: a text length of 30
      // accepts rows of 40 bytes but not of 20.
      if (out[i].rows->rowSize() < record.format.textLength) {
        RuntimeError(RTE_WINDOW_NOT_CREATED, "The rows of control " + std::to_string(i + 1) +
                                                 " of window structure " + structure_ +
                                                 " are shorter than the text its format shows");
      }
    }
  }
  // Too few variables already failed in `take`, so a difference here means some were left over.
  if (next != bindings_.size()) {
    RuntimeError(RTE_WINDOW_NOT_CREATED, "Window structure " + structure_ + " uses " +
                                             std::to_string(next) + " variables, not " +
                                             std::to_string(bindings_.size()));
  }
  return out;
}

void Window::Open() {
  if (isOpen()) return;
  template_ = Load();
  // Matched before the view is created, so variables that do not fit end the program with no
  // window made.
  const std::vector<ControlBindings> bindings = Bind(*template_);
  view_ = backend->CreateWindow(*template_, *this);
  if (view_ == nullptr) {
    RuntimeError(RTE_WINDOW_NOT_CREATED,
                 "Cannot create the window of window structure " + structure_);
  }
  // One control per record, in creation order; a kind that is not installed is
  // left out, and its number stays unused.
  for (size_t i = 0; i < template_->controls.size(); ++i) {
    const ControlRecord& record = template_->controls[i];
    if (ControlFactory factory = FindControlFactory(record.type)) {
      // Numbers rise but may have gaps: if the second of three kinds is not installed, the
      // controls are 1 and 3. Find therefore searches by number, and Select relies on the rising
      // order.
      controls_.push_back(factory(record, static_cast<int>(i + 1), bindings[i], *view_));
    }
  }
  // Drops anything reported while the controls were being made. Close leaves the focus and the end
  // signal flag as they were, so reopening must reset them here.
  queue_.clear();
  focus_ = 0;
  endSignalTaken_ = false;
  current_.reset();
  openWindows.push_back(this);
  Display();
  // Queued before Show, so the opened event comes ahead of whatever showing the window reports.
  Queue(EventKind::OpenWindow, 0);
  view_->Show();
}

void Window::Close() {
  if (!isOpen()) return;
  // Controls own widgets made by the view, so they go before it. Resetting the view is what makes
  // isOpen false.
  controls_.clear();
  view_.reset();
  queue_.clear();
  current_.reset();
  // The window need not be the current one, so the whole stack is searched; the others keep their
  // order.
  openWindows.erase(std::remove(openWindows.begin(), openWindows.end(), this), openWindows.end());
}

Control* Window::Find(int control) {
  for (auto& c : controls_) {
    if (c->number() == control) return c.get();
  }
  return nullptr;
}

ListControl* Window::FindList(int control) {
  Control* c = Find(control);
  // The type number justifies the cast: a control that reports CONTROL_LIST must be a ListControl.
  return c != nullptr && c->type() == CONTROL_LIST ? static_cast<ListControl*>(c) : nullptr;
}

void Window::Display() {
  for (auto& control : controls_) control->Display();
}

// With a string 1, an entry 2 and a button 4, asking for 3 gives 4, while asking for 5 wraps past
// the string to 2.
void Window::Select(int control) {
  if (controls_.empty()) return;
  // The first control at or after `control` that takes the focus, wrapping.
  auto from = std::find_if(controls_.begin(), controls_.end(),
                           [&](const auto& c) { return c->number() >= control; });
  Control* target = nullptr;
  // One round at most, so the search ends even when no control takes the focus.
  for (size_t i = 0; i < controls_.size() && target == nullptr; ++i) {
    if (from == controls_.end()) from = controls_.begin();
    if ((*from)->focusView() != nullptr) target = from->get();
    ++from;
  }
  if (target == nullptr) return;
  // Recorded before the widget gets the focus, so the report that follows matches focus_ and is
  // ignored. Leaving an entry here can still queue its accepted event.
  if (target->number() != focus_) MoveFocus(target->number());
  target->focusView()->TakeFocus();
}

void WindowDefine(Window*& window, std::string_view resource, std::string_view structure,
                  std::initializer_list<WindowBinding> variables) {
  assert(window == nullptr && "WindowDefine needs a window variable that holds no window");
  // Ownership passes to the caller's raw pointer until WindowCloseAndDispose takes it back.
  window = std::make_unique<Window>(resource, structure, variables).release();
  StartUserInterface(resource, structure);
}

void WindowOpen(Window* window) {
  // ProgramEnd closes the windows that are still open.
  static const bool hooked = [] {
    // Added once, at the first WindowOpen. Each Close takes its window off the stack, which ends
    // the loop; the stack is that of the thread running the hook.
    AddProgramEndHook([] {
      while (!openWindows.empty()) openWindows.back()->Close();
    });
    return true;
  }();
  (void)hooked;
  if (window != nullptr) window->Open();
}

void WindowCloseAndDispose(Window*& window) {
  if (window == nullptr) return;
  const std::unique_ptr<Window> owned(window);
  // Must come before the deletion at return, or the stack would keep a pointer to a destroyed
  // window.
  owned->Close();
  window = nullptr;
}

Event WindowNextEvent() {
  Window* window = Current();
  if (window == nullptr) return Event{EventKind::CloseWindow, 0};
  return window->NextEvent();
}

// Each window keeps its own current event, so after an inner window closes, the outer one's event
// counts again.
int32_t EventControlField() {
  Window* window = Current();
  return window != nullptr && window->current() ? window->current()->control : 0;
}

int32_t AcceptedControlField() {
  Window* window = Current();
  return window != nullptr && window->current() && window->current()->kind == EventKind::Accepted
             ? window->current()->control
             : 0;
}

void SelectControl(int32_t control, int32_t /*start*/, int32_t /*end*/) {
  if (Window* window = Current()) window->Select(control);
}

void WindowDisplay() {
  if (Window* window = Current()) window->Display();
}

int32_t ListGetChoice(int32_t control) {
  Window* window = Current();
  ListControl* list = window != nullptr ? window->FindList(control) : nullptr;
  return list != nullptr ? list->choice() : 0;
}

void ListSetChoice(int32_t control, int32_t row) {
  Window* window = Current();
  if (ListControl* list = window != nullptr ? window->FindList(control) : nullptr) {
    list->SetChoice(row);
  }
}

int32_t ListDropRows(int32_t control) {
  Window* window = Current();
  ListControl* list = window != nullptr ? window->FindList(control) : nullptr;
  return list != nullptr ? list->dropRows() : 0;
}

void ListSetScrollBar(int32_t control, bool on) {
  Window* window = Current();
  if (ListControl* list = window != nullptr ? window->FindList(control) : nullptr) {
    // Reaches the view at once, without waiting for a redisplay as a chosen row does.
    list->SetScrollBar(on);
  }
}

void ShowWaitCursor() {
  // The count rises even without a backend, so the matching RestoreCursor calls stay balanced.
  if (waitCursors++ == 0 && backend != nullptr) backend->SetWaitCursor(true);
}

void RestoreCursor() {
  // Keeps the count from falling below 0, where the next ShowWaitCursor would not see 0 and would
  // show nothing.
  if (waitCursors == 0) return;
  if (--waitCursors == 0 && backend != nullptr) backend->SetWaitCursor(false);
}
