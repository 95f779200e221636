// Message boxes shown with QMessageBox.
//
// A box is modal to the window that is active when it opens (to the whole
// program when it is system-modal or no window is active), shows its text as
// plain text with "|" starting a new line, and has one "OK" button unless
// buttons are named. The default button is the one named, else the first.
// When it closes, the focus goes back to the widget that held it; the window
// recorded that focus, so this draws no selected event.
//
// As with the platform's own boxes, Escape and the close box count as the
// button of a box that has only one; a box with several buttons closes only
// through them.
//
// After an end signal (runtime/EndSignals.h) a box closes by itself as its
// close box would close it: the one on screen at once, a later one as soon as
// it is shown. So a logout or a Ctrl+C never waits on a box with one button;
// a box with several buttons still waits for the user's choice.
#pragma once

#include "runtime/MessageBox.h"

class QtMessageBoxes final : public MessageBoxBackend {
 public:
  int Show(const MessageBoxRequest& request) override;
};
