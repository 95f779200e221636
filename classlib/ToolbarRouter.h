// The window's toolbar: hands the events that the window manager passes it to
// its targets, with the window's VCR request. It owns only its list of
// targets, made by WinAddToolbar; the program's window gives it none, so the
// events go nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Event.h"

class ToolbarRouter {
 public:
  using Target = std::function<void(const Event& event, int32_t* vcrRequest)>;

  // Hands the event to each target in order; without a LIST, to none.
  void TakeEvent(const Event& event, int32_t* vcrRequest) const;

  // Releases LIST; a second call does nothing.
  void ToolbarShutDown() { LIST.reset(); }

  std::unique_ptr<std::vector<Target>> LIST;
};
