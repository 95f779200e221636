// The main window's window manager: binds the window to the tables and the
// card-type list for as long as it is open, and serves the "Validate" button.
#pragma once

#include <cstdint>

#include "classlib/FormWindow.h"

struct ProcedureState;

inline constexpr int32_t kCardTypeList = 4;
inline constexpr int32_t kValidateButton = 7;
inline constexpr size_t kWarningLength = 13;  // shorter numbers draw the warning

class MainWindow : public FormWindow {
 public:
  // MainWindowSetUp: registers the procedure name, opens both tables, opens
  // the window and configures the card-type list.
  uint8_t WinSetUp() override;
  // MainWindowShutDown: closes both tables and removes the procedure name.
  uint8_t WinShutDown() override;
  // MainWindowOnAccepted: a press of "Validate" judges the card number.
  uint8_t WinOnAccepted() override;
  // MainWindowOnSelected: the focus moving onto "Validate" warns of a short number.
  uint8_t WinOnSelected() override;

  ProcedureState* state = nullptr;  // the call of the procedure that made this window
};

// The control number of the current event; 0 for none.
int32_t CurrentField();
