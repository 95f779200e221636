// The window manager: runs one window in three stages, set-up, an event loop
// and shut-down. The loop hands each event of the running thread's current
// window first to the window's own operation for its kind and then, when that
// returned 0, to each registered drop-down list in the order registered.
//
// It owns the lists it makes in its set-up (browses, buttons, drop-down lists)
// and releases them in its shut-down; the window itself, the toolbar and the
// lists' objects stay the caller's. A derived window overrides the four
// virtual operations and calls the base body from its override.
//
// A new object has every field 0 or none; the derived window's set-up sets
// the fields it needs before and after WinSetUpBase.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/FormDropList.h"
#include "classlib/Level.h"
#include "classlib/ToolbarRouter.h"
#include "runtime/Event.h"

class ErrorReporter;

class FormWindow {
 public:
  virtual ~FormWindow() = default;

  // WinSetUp; when it gives 0, the event loop until the window's close event;
  // then WinShutDown, whatever the set-up gave. Returns the set-up's level.
  uint8_t WinRun();

  virtual uint8_t WinSetUp() { return WinSetUpBase(); }
  virtual uint8_t WinShutDown() { return WinShutDownBase(); }
  // For every accepted event and every selected event of the window; the
  // control is the one EventControlField gives.
  virtual uint8_t WinOnAccepted() { return WinOnAcceptedBase(); }
  virtual uint8_t WinOnSelected() { return WinOnSelectedBase(); }

  // Keeps a copy of REQUEST and makes BROWSES, BUTTONS and FILEDROPS, empty.
  // Gives 0.
  uint8_t WinSetUpBase();
  // Gives 5 at once when DEAD is set or the base set-up never ran. Otherwise
  // releases BROWSES, shuts every drop-down list down and releases FILEDROPS,
  // releases BUTTONS and HISTORY, shuts the toolbar down, sets DEAD and gives 0.
  uint8_t WinShutDownBase();
  // Passes the accepted event to the toolbar, if there is one. Gives 0.
  uint8_t WinOnAcceptedBase();
  uint8_t WinOnSelectedBase() { return LEVEL_BENIGN; }

  // Hands out events until the window's close event, which always ends it.
  void WinRunEventLoop();
  // The window's operation for the event's kind, then the drop-down lists.
  // Returns the level that stopped the event, or 0.
  uint8_t WinDispatchEvent(const Event& event);
  // At the opened event, and at a gain-focus event before it, the opened
  // handling runs once (INITED bit 0); the opened event then selects
  // FIRSTFIELD. Later gain-focus events refresh the window. Gives 0.
  uint8_t WinOnWindowEvent(const Event& event);
  uint8_t WinOnNewSelection() { return LEVEL_BENIGN; }
  // Refreshes the window (not forced) and sets bit 0 of INITED.
  void WinOnWindowOpened();
  // Fills each drop-down list (again when `force` or FORCEDRESET is set;
  // FORCEDRESET is then cleared), then shows the window's changed controls.
  void WinRefresh(bool force);

  // Makes the toolbar this window's and gives it an empty LIST.
  void WinAddToolbar(ToolbarRouter& toolbar);
  // Appends the list to FILEDROPS. The base set-up must have run.
  void WinAddDropList(FormDropList& list);
  // The alert keys of the window's browses and history controls; this window
  // manager makes neither, so there is nothing to set up.
  void WinSetAlertKeys() {}

  uint8_t REQUEST = 0;          // the form request: 1 insert, 2 change, 3 delete, 0 none
  uint8_t ORIGINALREQUEST = 0;  // REQUEST as the base set-up found it
  int32_t FIRSTFIELD = 0;       // the control selected when the window has opened
  ErrorReporter* ERRORS = nullptr;
  int32_t* VCRREQUEST = nullptr;  // handed to the toolbar's targets
  ToolbarRouter* TOOLBAR = nullptr;
  std::unique_ptr<std::vector<FormDropList*>> FILEDROPS;  // in the order registered
  std::unique_ptr<std::vector<int32_t>> BROWSES;          // browse controls: none here
  std::unique_ptr<std::vector<int32_t>> BUTTONS;          // button actions: none here
  std::unique_ptr<std::vector<int32_t>> HISTORY;          // history controls: never made
  uint8_t DEAD = 0;                                       // 1 once the base shut-down has run
  uint8_t INITED = 0;                                     // bit 0: the opened handling has run
  uint8_t FORCEDRESET = 0;  // non-zero: the next refresh fills the lists again
};
