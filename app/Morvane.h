// The main window procedure: makes what lives exactly as long as the main
// window, runs the window until it closes and releases it all again.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CardTypeDropList.h"
#include "app/DropListRow.h"
#include "classlib/ToolbarRouter.h"
#include "runtime/Queue.h"

class MainWindow;
class Window;

inline constexpr const char* kProcedureName = "Morvane";

// One call's state, from the call's start to its end. The call releases what
// it made in its own order; what is left goes with the state.
struct ProcedureState {
  ProcedureState();
  ~ProcedureState();

  uint8_t tablesOpened = 0;  // set once the window's set-up has opened both tables
  std::unique_ptr<DropListRow> rowBuffer;
  Queue<DropListRow> queue;  // the rows of control 4, over rowBuffer
  Window* window = nullptr;
  std::unique_ptr<MainWindow> windowManager;
  ToolbarRouter toolbar;
  CardTypeDropList dropList;
};

// Returns when the main window has closed and its state has been released.
void Morvane();
