// The main window procedure: makes what lives exactly as long as the main
// window, runs the window until it closes and releases it all again.
#pragma once

#include <cstdint>

#include "app/CardTypeDropList.h"
#include "app/DropListRow.h"
#include "classlib/ToolbarRouter.h"
#include "runtime/Queue.h"

class MainWindow;
class Window;

inline constexpr const char* kProcedureName = "Morvane";

// One call's state, from the call's start to its end.
struct ProcedureState {
  uint8_t tablesOpened = 0;  // set once the window's set-up has opened both tables
  DropListRow* rowBuffer = nullptr;
  Queue<DropListRow> queue;  // the rows of control 4, over rowBuffer
  Window* window = nullptr;
  MainWindow* windowManager = nullptr;
  ToolbarRouter toolbar;
  CardTypeDropList dropList;
};

// Returns when the main window has closed and its state has been released.
void Morvane();
