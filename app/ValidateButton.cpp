// The "Validate" button's two operations of the main window.
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Mod10Check.h"
#include "app/RuleList.h"
#include "runtime/MessageBox.h"
#include "runtime/Window.h"

namespace {

void Answer(std::string_view text, std::string_view caption) {
  MessageBoxShow(text, caption, ICON_EXCLAMATION, "", 0, 0);
}

// The prefix test over the prefix's trimmed length (a blank prefix fits every
// number), then the exact length test, both on the number as it is now.
bool Fits(const RuleRow& row) {
  const auto p = static_cast<ptrdiff_t>(row.NUMPREFIX.length());
  if (TextCompare(TextSub(CardNumber.view(), 1, p), row.NUMPREFIX.view()) != 0) return false;
  return static_cast<int32_t>(CardNumber.length()) == row.NUMLENGTH;
}

}  // namespace

int32_t CurrentField() {
  return EventControlField();
}

uint8_t MainWindow::WinOnSelected() {
  if (CurrentField() == kValidateButton && CardNumber.length() < kWarningLength) {
    Answer("Invalid Number of characters entered for this CC Number", "Error");
    SelectControl(CurrentField(), 0, 0);
  }
  return WinOnSelectedBase();
}

uint8_t MainWindow::WinOnAccepted() {
  const uint8_t level = WinOnAcceptedBase();
  if (AcceptedControlField() != kValidateButton) return level;
  bool found = false;
  bool mod10 = false;
  for (size_t i = 1; i <= RuleList.Records(); ++i) {
    RuleList.Get(i);
    if (Fits(RuleBuffer)) {
      found = true;
      mod10 = RuleBuffer.MOD10RULE != 0;
      break;
    }
  }
  if (found && mod10) {
    Mod10Result = 0;
    Mod10Check();
    found = Mod10Result == 1;
  }
  if (found) {
    Answer("Valid CC Number", "Verified");
  } else {
    Answer("Incorrect CC Number", "Not Verified");
  }
  return level;
}
