// Plays a script of user input into the program's real widgets, from a Qt
// timer inside the program's own event loop, in the process that runs the
// program: keys go to the widget that has the focus, clicks to a control's
// widget, as a user's would. Waiting steps wait for a condition (a window
// shown, a box shown, the focus on a control); a step that does not come true
// within its time logs why and ends the process with kPlayerTimedOut.
//
// Each input step first waits until no box or dropped list is open and the
// program's window has the focus, so the script never types into a box; boxes
// are answered by the box answerer, in the order of the answers queued.
//
// The script is handed to the player before the program starts (RunSession
// does that); the player starts with the program's QApplication, and runs at
// once the leading steps that are ready then (answers, marks), so that answers
// reach a box that comes before any window.
#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace player {

inline constexpr int kPlayerTimedOut = 99;

class Script {
 public:
  struct Step {
    std::string what;
    std::function<bool()> ready;  // true when the step may run
    std::function<void()> run;    // nothing for a waiting step
    int timeoutMs;
  };

  // How long each step after this one may wait before the session fails
  // (10 seconds unless changed).
  Script& StepTimeout(int milliseconds);

  // Waits until a window of the program with this caption is active.
  Script& WaitForWindow(std::string caption);
  // Waits until control `control` of the active window has the focus.
  Script& WaitForFocus(int control);
  // Waits until control `control` shows `text`: an entry its text, a list the
  // text of its closed box.
  Script& WaitForText(int control, std::string text);
  // Waits until the list `control` holds exactly these rows, in this order.
  Script& WaitForRows(int control, std::vector<std::string> rows);
  // Waits until a box with this caption has been shown, beyond those that
  // earlier WaitForBox steps counted.
  Script& WaitForBox(std::string caption);

  Script& Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  Script& Tab() { return Key(Qt::Key_Tab); }
  Script& BackTab() { return Key(Qt::Key_Backtab, Qt::ShiftModifier); }
  Script& Escape() { return Key(Qt::Key_Escape); }
  Script& AltF4() { return Key(Qt::Key_F4, Qt::AltModifier); }
  // Types the text (UTF-8), one key a character, into the focused widget.
  Script& Type(std::string text);
  // A left click in the middle of the control.
  Script& Click(int control);
  // With the list holding the focus: Alt+Down drops it, Home and Down move to
  // the row (1-based), Return chooses it.
  Script& ChooseRowByKeys(int row);
  // A click on the list drops it, a click on the row chooses it.
  Script& ChooseRowByMouse(int control, int row);
  // The window's close box: a close event from the window system.
  Script& CloseBox();
  // The next box is answered with button `button`; 0 closes it with its close
  // box; kLeaveOpen (BoxAnswerer.h) leaves it open.
  Script& Answer(int button);
  // Writes "player: TEXT" to the log, for a session to wait on.
  Script& Mark(std::string text);

  const std::vector<Step>& steps() const { return steps_; }

 private:
  Script& Add(std::string what, std::function<bool()> ready, std::function<void()> run = {});
  // An input step: it waits until the program's window is ready for input.
  Script& Input(std::string what, std::function<void()> run);
  std::vector<Step> steps_;
  int timeoutMs_ = 10000;
};

// Sends `text` to `target`, one key a character. A character outside ASCII
// comes as a keyboard layout gives it: a key with no key code of its own that
// carries the character as its text.
void TypeKeys(QWidget* target, const QString& text);

// Sets the script that the player plays once the program's QApplication
// exists, and starts the box answerer then too.
void PlayWhenStarted(Script script);

}  // namespace player
