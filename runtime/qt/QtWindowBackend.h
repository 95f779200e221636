// The Qt side of the runtime's windows: window structures from the program's
// Qt resources, windows as QtWindow widgets, and the wait for input as one
// round of Qt's event processing.
//
// A structure is the resource file ":/windows/RESOURCE/STRUCTURE", names taken
// exactly as the program gives them.
#pragma once

#include "runtime/WindowBackend.h"

class QtWindowBackend final : public WindowBackend {
 public:
  std::optional<std::string> ReadStructure(std::string_view resource,
                                           std::string_view structure) override;
  std::unique_ptr<WindowView> CreateWindow(const WindowTemplate& window,
                                           WindowInput& input) override;
  void WaitForInput() override;
  void SetWaitCursor(bool on) override;
  void StartUserInterface(const WindowTemplate* window) override;
};
