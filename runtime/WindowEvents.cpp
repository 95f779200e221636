// The window's queue of events and the focus it records: what the user does,
// as the user-interface layer reports it, turned into the events that the
// window manager sees.
#include "runtime/WindowInt.h"

#include "runtime/EndSignals.h"

Event Window::NextEvent() {
  current_.reset();
  Display();
  for (;;) {
    TakeEndSignal();
    while (queue_.empty()) {
      CurrentWindowBackend()->WaitForInput();
      TakeEndSignal();
    }
    const Event event = queue_.front();
    queue_.pop_front();
    // Focus that has already moved on makes its selected event stale.
    if (event.kind == EventKind::Selected && event.control != focus_) continue;
    current_ = event;
    return event;
  }
}

void Window::MoveFocus(int control) {
  // An entry stores its text before its accepted event is queued.
  if (Control* left = Find(focus_); left != nullptr && left->Leave()) {
    Queue(EventKind::Accepted, focus_);
  }
  focus_ = control;
}

// A selected event only for a move from another control, and never for focus
// that the window system hands back on activation.
void Window::FocusMoved(int control, FocusCause cause) {
  if (control == focus_) return;
  MoveFocus(control);
  if (cause == FocusCause::Input) Queue(EventKind::Selected, control);
}

void Window::ButtonPressed(int control) {
  Queue(EventKind::Accepted, control);
}

void Window::RowChosen(int control, int row) {
  ListControl* list = FindList(control);
  if (list == nullptr) return;
  list->Choose(row);
  Queue(EventKind::NewSelection, control);
  Queue(EventKind::Accepted, control);
}

void Window::CloseRequested() {
  Queue(EventKind::CloseWindow, 0);
}

// Behind what the user did before the signal, as a close request of the user's
// would be.
void Window::TakeEndSignal() {
  if (endSignalTaken_ || !EndSignalReceived()) return;
  endSignalTaken_ = true;
  CloseRequested();
}

void Window::Activated() {
  Queue(EventKind::GainFocus, 0);
}

void Window::Moved() {
  Queue(EventKind::Moved, 0);
}

void Window::Sized() {
  Queue(EventKind::Sized, 0);
}
