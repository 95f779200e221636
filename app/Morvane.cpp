#include "app/Morvane.h"

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "runtime/TypeDescriptor.h"
#include "runtime/Window.h"

// The objects start with every field zero: C++ value-initialisation does what
// clearing them by their declared type would.
void Morvane() {
  ProcedureState state;
  state.tablesOpened = 0;
  state.rowBuffer = new DropListRow;
  ClearByDescriptor(state.rowBuffer, DropListRowType);
  state.queue.Bind(state.rowBuffer);
  WindowDefine(state.window, "qel$qel002", "P1$WINDOW",
               {&CardTypeRec.CARDTYPE, &state.queue, &CardNumber});
  state.windowManager = new MainWindow;
  state.windowManager->state = &state;

  state.windowManager->WinRun();

  delete state.windowManager;
  state.windowManager = nullptr;
  WindowCloseAndDispose(state.window);
  CardTypeView.ViewClose();
  QueueRelease(state.queue);
  delete state.rowBuffer;
  state.rowBuffer = nullptr;
}
