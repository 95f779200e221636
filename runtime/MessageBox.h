// Modal message boxes.
//
// The runtime core only describes the box; the user-interface layer that the
// image links (runtime/qt) shows it. Until one is installed a box goes to
// standard error and counts as closed without a button.
#pragma once

#include <string>
#include <string_view>

// Stock icons, named by short icon texts.
inline constexpr std::string_view ICON_EXCLAMATION = "Exclamation";
inline constexpr std::string_view ICON_HAND = "Hand";
inline constexpr std::string_view ICON_QUESTION = "Question";
inline constexpr std::string_view ICON_ASTERISK = "Asterisk";

struct MessageBoxRequest {
  std::string text;     // trailing blanks cut; "|" starts a new line
  std::string caption;  // trailing blanks cut
  std::string icon;     // one of the stock icon texts, or empty for none
  std::string buttons;  // button labels separated by "|"; empty means one "OK"
  int defaultButton;    // 1-based; 0 makes the first button the default
  bool systemModal;
};

class MessageBoxBackend {
 public:
  virtual ~MessageBoxBackend() = default;
  // Shows the box modally and returns the 1-based button pressed, 0 when the
  // box was closed without one.
  virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs the backend that shows boxes; nullptr goes back to standard error.
void SetMessageBoxBackend(MessageBoxBackend* backend);

// Shows a message box and returns the button pressed (0 when closed without one).
int MessageBoxShow(std::string_view text, std::string_view caption, std::string_view icon = {},
                   std::string_view buttons = {}, int defaultButton = 0, int systemModal = 0);
