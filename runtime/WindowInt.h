// Internals of the runtime's windows: the window object and its controls.
// Private to Window.cpp, WindowEvents.cpp, Control.cpp and ControlKinds.cpp.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/WindowBackend.h"
#include "runtime/WindowBinding.h"
#include "runtime/WindowStructure.h"

// The variables that one control record uses, in binding order.
struct ControlBindings {
  const WindowBinding* value = nullptr;
  const WindowBinding* rows = nullptr;
};

class Control {
 public:
  Control(int number, int type) : number_(number), type_(type) {}
  virtual ~Control() = default;

  int number() const { return number_; }
  int type() const { return type_; }

  // The view through which the control takes the focus; nullptr for kinds that
  // never take it.
  virtual FocusView* focusView() { return nullptr; }
  // Shows the control's variables when they changed since they were last shown.
  virtual void Display() {}
  // The focus leaves the control: true when that makes an accepted event.
  virtual bool Leave() { return false; }

 private:
  int number_;
  int type_;
};

class StaticControl final : public Control {
 public:
  StaticControl(int number, int type, std::unique_ptr<ControlView> view)
      : Control(number, type), view_(std::move(view)) {}

 private:
  std::unique_ptr<ControlView> view_;
};

class ButtonControl final : public Control {
 public:
  ButtonControl(int number, std::unique_ptr<FocusView> view)
      : Control(number, CONTROL_BUTTON), view_(std::move(view)) {}
  FocusView* focusView() override { return view_.get(); }

 private:
  std::unique_ptr<FocusView> view_;
};

class EntryControl final : public Control {
 public:
  EntryControl(int number, const WindowBinding& value, std::unique_ptr<EntryView> view);
  FocusView* focusView() override { return view_.get(); }
  void Display() override;
  // Stores the typed text into the variable when it differs from what was last
  // shown, and then asks for the accepted event.
  bool Leave() override;

 private:
  char* value_;
  size_t size_;
  std::string shown_;  // the variable's bytes as last shown
  std::unique_ptr<EntryView> view_;
};

class ListControl final : public Control {
 public:
  ListControl(int number, const ControlRecord& record, const WindowBinding& value,
              const WindowBinding& rows, std::unique_ptr<ListView> view);
  FocusView* focusView() override { return view_.get(); }
  void Display() override;

  int choice() const;
  void SetChoice(int row);
  // The user chose `row`: stores its text into the value and records it shown.
  void Choose(int row);
  int dropRows() const { return dropRows_; }
  void SetScrollBar(bool on) { view_->ShowScrollBar(on); }

 private:
  std::vector<std::string> Rows() const;
  // The text that the list shows of a row: its first textLength_ bytes, cut at
  // a character boundary where a character of the row's text runs on.
  std::string_view Shown(const char* row) const;

  char* value_;
  size_t valueSize_;
  WindowBinding rows_;
  size_t rowSize_;
  size_t textLength_;
  int dropRows_;
  int choice_ = 0;
  std::vector<std::string> shownRows_;
  int shownChoice_ = 0;
  std::unique_ptr<ListView> view_;
};

// Makes a control of one kind; kinds are installed with their factory.
using ControlFactory = std::unique_ptr<Control> (*)(const ControlRecord& record, int number,
                                                    const ControlBindings& bindings,
                                                    WindowView& view);

// The factory installed for `type`, or nullptr.
ControlFactory FindControlFactory(int type);

std::unique_ptr<Control> MakeStringControl(const ControlRecord&, int, const ControlBindings&,
                                           WindowView&);
std::unique_ptr<Control> MakeImageControl(const ControlRecord&, int, const ControlBindings&,
                                          WindowView&);
std::unique_ptr<Control> MakeEntryControl(const ControlRecord&, int, const ControlBindings&,
                                          WindowView&);
std::unique_ptr<Control> MakeButtonControl(const ControlRecord&, int, const ControlBindings&,
                                           WindowView&);
std::unique_ptr<Control> MakeListControl(const ControlRecord&, int, const ControlBindings&,
                                         WindowView&);

class Window final : public WindowInput {
 public:
  Window(std::string_view resource, std::string_view structure,
         std::initializer_list<WindowBinding> bindings);

  bool isOpen() const { return view_ != nullptr; }
  void Open();
  void Close();

  Event NextEvent();
  const std::optional<Event>& current() const { return current_; }
  void Select(int control);
  void Display();
  ListControl* FindList(int control);

  void FocusMoved(int control, FocusCause cause) override;
  void ButtonPressed(int control) override;
  void RowChosen(int control, int row) override;
  void CloseRequested() override;
  void Activated() override;
  void Moved() override;
  void Sized() override;

 private:
  Control* Find(int control);
  WindowTemplate Load() const;
  std::vector<ControlBindings> Bind(const WindowTemplate& window) const;
  // Records that the focus is now on `control`, leaving the control that held it.
  void MoveFocus(int control);
  void Queue(EventKind kind, int control) { queue_.push_back(Event{kind, control}); }
  // An end signal becomes one close request of this window, once.
  void TakeEndSignal();

  std::string resource_;
  std::string structure_;
  std::vector<WindowBinding> bindings_;
  std::optional<WindowTemplate> template_;
  std::unique_ptr<WindowView> view_;
  std::vector<std::unique_ptr<Control>> controls_;  // destroyed before the view
  std::deque<Event> queue_;
  int focus_ = 0;  // the control that the window recorded as holding the focus
  bool endSignalTaken_ = false;
  std::optional<Event> current_;
};
