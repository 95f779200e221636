/*
 * Runs a window from set-up to shut-down and passes its events on to the drop lists and the
 * toolbar. WinSetUpBase makes the lists that WinAddDropList and the refresh rely on. Each event
 * goes through WinDispatchEvent, first to the window's own operation and then to the drop lists in
 * the order they were added, until one returns a non-zero level.
 */
#include "classlib/FormWindow.h"

#include <cassert>

#include "runtime/Window.h"

uint8_t FormWindow::WinRun() {
  const uint8_t level = WinSetUp();
  if (level == LEVEL_BENIGN) WinRunEventLoop();
  // Runs after a failed set-up too, so the shut-down must cope with a window that is only partly
  // built.
  WinShutDown();
  return level;
}

uint8_t FormWindow::WinSetUpBase() {
  ORIGINALREQUEST = REQUEST;
  BROWSES = std::make_unique<std::vector<int32_t>>();
  BUTTONS = std::make_unique<std::vector<int32_t>>();
  FILEDROPS = std::make_unique<std::vector<FormDropList*>>();
  return LEVEL_BENIGN;
}

uint8_t FormWindow::WinShutDownBase() {
  // BROWSES is null until WinSetUpBase has run and DEAD is 1 after a shut-down, so a second call
  // returns here and the lists are not shut down twice.
  if (DEAD != 0 || BROWSES == nullptr) return LEVEL_NOTIFY;
  BROWSES.reset();
  if (FILEDROPS != nullptr) {
    for (FormDropList* list : *FILEDROPS) list->ListShutDown();
    FILEDROPS.reset();
  }
  BUTTONS.reset();
  HISTORY.reset();
  if (TOOLBAR != nullptr) TOOLBAR->ToolbarShutDown();
  DEAD = 1;
  return LEVEL_BENIGN;
}

uint8_t FormWindow::WinOnAcceptedBase() {
  if (TOOLBAR != nullptr) {
    TOOLBAR->TakeEvent(Event{EventKind::Accepted, AcceptedControlField()}, VCRREQUEST);
  }
  return LEVEL_BENIGN;
}

void FormWindow::WinRunEventLoop() {
  for (;;) {
    const Event event = WindowNextEvent();
    // The closing event is dispatched before the loop ends, so the window and its lists still see
    // it. The returned level does not stop the loop.
    WinDispatchEvent(event);
    if (event.kind == EventKind::CloseWindow) return;
  }
}

uint8_t FormWindow::WinDispatchEvent(const Event& event) {
  uint8_t level = LEVEL_BENIGN;
  switch (event.kind) {
    case EventKind::Accepted:
      level = WinOnAccepted();
      break;
    case EventKind::Selected:
      level = WinOnSelected();
      break;
    case EventKind::NewSelection:
      level = WinOnNewSelection();
      break;
    default:
      level = WinOnWindowEvent(event);
      break;
  }
  if (level != LEVEL_BENIGN || FILEDROPS == nullptr) return level;
  for (FormDropList* list : *FILEDROPS) {
    level = list->ListDispatchEvent(event);
    if (level != LEVEL_BENIGN) return level;
  }
  return LEVEL_BENIGN;
}

uint8_t FormWindow::WinOnWindowEvent(const Event& event) {
  const bool opened = (INITED & 1) != 0;
  if (event.kind == EventKind::OpenWindow) {
    // When the focus event comes first, it has already filled the lists and set the bit, so this
    // event only selects the first field.
    if (!opened) WinOnWindowOpened();
    if (FIRSTFIELD != 0) SelectControl(FIRSTFIELD, 0, 0);
  } else if (event.kind == EventKind::GainFocus) {
    if (opened) {
      WinRefresh(false);
    } else {
      WinOnWindowOpened();
    }
  }
  return LEVEL_BENIGN;
}

void FormWindow::WinOnWindowOpened() {
  WinRefresh(false);
  INITED |= 1;
}

void FormWindow::WinRefresh(bool force) {
  const bool fill = force || FORCEDRESET != 0;
  // Cleared before the filling, so that FORCEDRESET forces one refresh and a request made while
  // the lists fill is kept for the next.
  FORCEDRESET = 0;
  if (FILEDROPS != nullptr) {
    for (FormDropList* list : *FILEDROPS) list->ListFill(fill);
  }
  WindowDisplay();
}

void FormWindow::WinAddToolbar(ToolbarRouter& toolbar) {
  TOOLBAR = &toolbar;
  // Replaces the router's target list, so targets must be added after this call.
  toolbar.LIST = std::make_unique<std::vector<ToolbarRouter::Target>>();
}

void FormWindow::WinAddDropList(FormDropList& list) {
  assert(FILEDROPS != nullptr && "WinAddDropList comes after WinSetUpBase");
  FILEDROPS->push_back(&list);
}
