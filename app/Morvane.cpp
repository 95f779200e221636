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
  state.rowBuffer = std::make_unique<DropListRow>();
  ClearByDescriptor(state.rowBuffer.get(), DropListRowType);
  state.queue.Bind(state.rowBuffer.get());
  WindowDefine(state.window, "qel$qel002", "P1$WINDOW",
               {&CardTypeRec.CARDTYPE, &state.queue, &CardNumber});
  state.windowManager = std::make_unique<MainWindow>();
  state.windowManager->state = &state;

  state.windowManager->WinRun();

  state.windowManager.reset();
  WindowCloseAndDispose(state.window);
  CardTypeView.ViewClose();
  QueueRelease(state.queue);
  state.rowBuffer.reset();
}

ProcedureState::ProcedureState() = default;
ProcedureState::~ProcedureState() = default;
