// What the window manager needs of a drop-down list registered with it
// (WinAddDropList). The class library's file-fed list implements it; the
// window manager knows nothing else of the list, nor of the data behind it.
#pragma once

#include <cstdint>

#include "runtime/Event.h"

class FormDropList {
 public:
  virtual ~FormDropList() = default;

  // Every event of the window, after the window's own operation for it has
  // returned 0. A non-zero level keeps the lists registered after this one
  // from seeing the event.
  virtual uint8_t ListDispatchEvent(const Event& event) = 0;

  // Fills the list when it has not been filled yet; `force` fills it again.
  virtual void ListFill(bool force) = 0;

  // Releases what the list made for itself; the window manager's base
  // shut-down calls it once, after which the list gets no more events.
  virtual void ListShutDown() = 0;
};
