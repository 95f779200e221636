// The events that a window hands to its window manager, one at a time.
//
// Control events carry the number of their control (its place in the window
// structure, from 1); window events carry 0.
#pragma once

#include <cstdint>

enum class EventKind : uint8_t {
  Accepted,      // a control's value was accepted: a button pressed, an entry left
                 // after its text changed, a list row chosen
  Selected,      // the focus moved to the control from another one
  NewSelection,  // a list row was chosen; the list's accepted event follows
  OpenWindow,    // the window has been opened
  GainFocus,     // the window was activated
  CloseWindow,   // a close request: Escape, Alt+F4, the close box, the system menu
  Moved,         // the window was moved
  Sized,         // the window was resized
};

struct Event {
  EventKind kind;
  int32_t control;  // 0 for window events

  friend bool operator==(const Event&, const Event&) = default;
};

// True for the events that belong to the window rather than to a control.
constexpr bool IsWindowEvent(EventKind kind) {
  return kind != EventKind::Accepted && kind != EventKind::Selected &&
         kind != EventKind::NewSelection;
}
