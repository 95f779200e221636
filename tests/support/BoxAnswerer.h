// Answers the program's message boxes in test executables: every box that is
// shown is logged (caption, text, icon) and then answered by a mouse click on
// a button, as a user would, or closed with its close box.
//
// Each box is written, one line a box, to the file that the environment
// variable QEL_TEST_LOG names, when it names one, and handed to the sink given
// to AnswerBoxes, when there is one. The product never links this.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace player {

struct BoxRecord {
  std::string caption;
  std::string text;       // line breaks written as "|", as the program gives them
  std::string icon;       // "Exclamation", "Hand", "Question", "Asterisk" or "none"
  int defaultButton = 0;  // the box's default button (1-based), 0 for none
  int answer = 0;         // the button clicked (1-based), 0 for the close box
};

// box "CAPTION" "TEXT" ICON
std::string Describe(const BoxRecord& box);

// Starts answering the boxes of this process; the QApplication must exist. A
// second call only changes the sink.
void AnswerBoxes(std::function<void(const BoxRecord&)> sink = {});

// Appends a line to the QEL_TEST_LOG file, if the variable names one.
void AppendToTestLog(const std::string& line);

// An answer that leaves the box open, for the program to close.
inline constexpr int kLeaveOpen = -1;

// The next box not yet answered is answered with this button (1-based); 0
// closes it with its close box, kLeaveOpen leaves it open. Boxes without a
// queued answer get button 1.
void QueueBoxAnswer(int button);

// The boxes shown so far in this process, in order.
const std::vector<BoxRecord>& BoxesShown();

}  // namespace player
