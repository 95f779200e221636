// The seam between the runtime's windows and the user-interface layer.
//
// The runtime core owns everything the program relies on: the controls and
// their variables, the window's queue of events, the focus that the window
// recorded, redisplay. The user-interface layer (runtime/qt) makes the widgets,
// shows what the core tells it to and reports what the user does through
// WindowInput; it decides nothing about events. Tests put a fake layer here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/WindowStructure.h"

// A control's widget. Strings and images need nothing more than to exist.
class ControlView {
 public:
  virtual ~ControlView() = default;
};

// A control that takes the keyboard focus.
class FocusView : public ControlView {
 public:
  // Gives the widget the focus. The core has already recorded it, so the
  // focus-in that follows is reported as no move.
  virtual void TakeFocus() = 0;
};

class EntryView : public FocusView {
 public:
  // Shows `text` (trailing blanks already cut), replacing what was typed.
  virtual void ShowText(std::string_view text) = 0;
  // What the entry holds now, one byte per character.
  virtual std::string TypedText() const = 0;
};

class ListView : public FocusView {
 public:
  // Replaces the rows, each already cut of its trailing blanks, and shows no
  // row as chosen until ShowChoice.
  virtual void ShowRows(const std::vector<std::string>& rows) = 0;
  // Shows row `row` (1-based) as the chosen one; 0 shows none.
  virtual void ShowChoice(int row) = 0;
  virtual void ShowScrollBar(bool on) = 0;
};

// Why a control got the focus. Activation is the window system giving the
// window's focus back (the window activated, a message box closed).
enum class FocusCause { Input, Activation };

// What the user-interface layer reports to the core. `control` is the number
// that the control's view was created with.
class WindowInput {
 public:
  virtual void FocusMoved(int control, FocusCause cause) = 0;
  virtual void ButtonPressed(int control) = 0;
  // The user chose row `row` (1-based; 0 for none) of a list.
  virtual void RowChosen(int control, int row) = 0;
  // Escape, Alt+F4, the close box or the system menu's Close.
  virtual void CloseRequested() = 0;
  virtual void Activated() = 0;
  virtual void Moved() = 0;
  virtual void Sized() = 0;

 protected:
  ~WindowInput() = default;
};

class WindowView {
 public:
  virtual ~WindowView() = default;
  virtual std::unique_ptr<ControlView> CreateString(const ControlRecord& record, int number) = 0;
  virtual std::unique_ptr<ControlView> CreateImage(const ControlRecord& record, int number) = 0;
  virtual std::unique_ptr<FocusView> CreateButton(const ControlRecord& record, int number) = 0;
  virtual std::unique_ptr<EntryView> CreateEntry(const ControlRecord& record, int number) = 0;
  virtual std::unique_ptr<ListView> CreateList(const ControlRecord& record, int number) = 0;
  // Puts the window on the screen once its controls are made.
  virtual void Show() = 0;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // The text of a window structure among the program's resources; none when
  // the resource or the structure is not there.
  virtual std::optional<std::string> ReadStructure(std::string_view resource,
                                                   std::string_view structure) = 0;
  // Makes the window, without its controls and not yet shown; nullptr when the
  // window cannot be created. The input must outlive the view.
  virtual std::unique_ptr<WindowView> CreateWindow(const WindowTemplate& window,
                                                   WindowInput& input) = 0;
  // Waits for the user's next input and reports it through the windows'
  // WindowInput; it may report nothing, and the core then waits again.
  virtual void WaitForInput() = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // Starts the user interface when a window is defined, ahead of its open, so
  // that the start runs while the program's other start-up work does; the
  // window's structure, when it could be read, lets the layer get ready for
  // that window too, showing nothing. A display that cannot be opened is
  // reported here as it would be when a window is created.
  virtual void StartUserInterface(const WindowTemplate* /*window*/) {}
};

// Installs the layer that makes windows; nullptr removes it. Without one a
// window cannot be opened (a runtime error).
void SetWindowBackend(WindowBackend* backend);
WindowBackend* CurrentWindowBackend();
