/*
 * Turns error numbers into message texts, shows them and decides by level whether the program goes
 * on. ErrorsSetUp must run first to fill the message list and start an empty list of procedure
 * names; without it every number counts as unknown. Throw looks the number up, expands the
 * placeholders through Replace and keeps the result for "%Previous". It then returns the level to
 * the caller, with or without a message box, or halts the program.
 */
#include "classlib/ErrorReporter.h"

#include <array>

#include "runtime/LastError.h"
#include "runtime/MessageBox.h"
#include "runtime/Program.h"
#include "runtime/Text.h"
#include "runtime/Thread.h"

namespace {

// The level decides what Throw does with a row: LEVEL_NOTIFY shows the box and returns, while
// LEVEL_FATAL and LEVEL_PROGRAM fall to its default branch and end the program.
const std::array<ErrorMessage, 9> kBuiltInMessages = {{
    {Msg_RetrievalError, LEVEL_NOTIFY, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
     "previous window."},
    {Msg_AccessDenied, LEVEL_NOTIFY, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {Msg_CreateError, LEVEL_FATAL, "File Creation Error", "Error: (%ErrorText) creating %File."},
    {Msg_OpenError, LEVEL_FATAL, "File Access Error",
     "File (%File) could not be opened.  Error: %ErrorText."},
    {Msg_RebuildError, LEVEL_FATAL, "Key was not built",
     "Error: (%ErrorText) repairing key for %File."},
    {Msg_RebuildKey, LEVEL_NOTIFY, "Invalid Key",
     "%File key file is invalid. Key must be rebuilt."},
    {Msg_RecordHeldByAnother, LEVEL_NOTIFY, "Record not read",
     "A record held by another station was encountered reading from the %File file."},
    {Msg_NotOpened, LEVEL_PROGRAM, "File Usage Error",
     "Attempt to use file (%File) before it was opened"},
    {Msg_ViewOpenFailed, LEVEL_NOTIFY, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
}};

constexpr std::string_view kFatalSuffix = "  Press OK to end this application";

}  // namespace

void ErrorsSetUp(ErrorReporter& errors) {
  errors.messages_ =
      std::make_unique<std::vector<ErrorMessage>>(kBuiltInMessages.begin(), kBuiltInMessages.end());
  errors.procNames_ = std::make_unique<std::vector<ProcNameRow>>();
}

void ErrorsShutDown(ErrorReporter& errors) {
  errors.messages_.reset();
  errors.procNames_.reset();
}

// One list serves all threads as a stack for each: rows carry the thread number, and removal takes
// the newest row of the calling thread, leaving the others alone. With no such row nothing
// happens.
void ErrorsPushPopProcName(ErrorReporter& errors, std::string_view name, ProcNameAction action) {
  if (!errors.procNames_) return;
  auto& rows = *errors.procNames_;
  const int32_t thread = ThreadNumber();
  if (action == ProcNameAction::Add) {
    rows.push_back({thread, std::string(TextClip(name))});
    return;
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->THREAD == thread) {
      // A reverse iterator's base() lies one element further on, so the step by next is needed to
      // erase the row found: at index 1 of 3, it.base() is index 2 and next(it).base() is index 1.
      rows.erase(std::next(it).base());
      return;
    }
  }
}

std::string ErrorReporter::Procedure() const {
  if (!procNames_) return {};
  const int32_t thread = ThreadNumber();
  for (auto it = procNames_->rbegin(); it != procNames_->rend(); ++it) {
    if (it->THREAD == thread) return it->NAME;
  }
  return {};
}

// The pointer leads into the message list and holds only until the next ErrorsSetUp or
// ErrorsShutDown.
const ErrorMessage* ErrorReporter::Find(uint16_t id) const {
  if (!messages_) return nullptr;
  for (const ErrorMessage& message : *messages_) {
    if (message.id == id) return &message;
  }
  return nullptr;
}

// Replaces every placeholder in one pass, so a replacement text that itself
// holds a "%" name is never expanded again. Longer names are tried first
// ("%ErrorText" before "%Error", "%FileError" before "%File").
std::string ErrorReporter::Replace(std::string_view text) const {
  const std::string errorText = ErrorText() + " (" + std::to_string(ErrorCode()) + ")";
  const std::array<std::pair<std::string_view, std::string>, 10> names = {{
      {"%FileErrorCode", std::to_string(FileErrorCode())},
      {"%FileError", FileErrorText()},
      {"%File", file_},
      {"%ErrorText", errorText},
      {"%ErrorCode", std::to_string(ErrorCode())},
      {"%Error", ErrorText()},
      {"%Message", message_},
      {"%Field", field_},
      {"%Procedure", Procedure()},
      {"%Previous", previous_},
  }};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '%') {
      for (const auto& [name, value] : names) {
        if (text.substr(i, name.size()) == name) {
          out += value;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    // A "%" that starts no known name is copied like any other character. Names need no end mark:
    // "%Files" gives the file name followed by "s".
    if (!replaced) out += text[i++];
  }
  return out;
}

// An unknown number gives an empty text here, whereas Throw makes up a message for it.
std::string ErrorReporter::FormatText(uint16_t id) const {
  const ErrorMessage* message = Find(id);
  return message == nullptr ? std::string() : Replace(message->text);
}

uint8_t ErrorReporter::Throw(uint16_t id) {
  const ErrorMessage* found = Find(id);
  // Built on every call so that the reference below has something to bind to. Its LEVEL_PROGRAM
  // means that an unknown number ends the program.
  const ErrorMessage unknown{id, LEVEL_PROGRAM, "Unknown Error",
                             "Unknown error message " + std::to_string(id) + "."};
  const ErrorMessage& message = found != nullptr ? *found : unknown;
  std::string text = Replace(message.text);
  // Set only after Replace has run, so "%Previous" in this message still gives the one before it.
  // Levels that show nothing are remembered too.
  previous_ = text;
  switch (message.level) {
    case LEVEL_BENIGN:
    case LEVEL_CANCEL:
      return message.level;
    case LEVEL_USER:
    case LEVEL_NOTIFY:
      MessageBoxShow(text, message.title, ICON_EXCLAMATION);
      return message.level;
    default:
      MessageBoxShow(text + std::string(kFatalSuffix), message.title, ICON_EXCLAMATION);
      ProgramHalt(EXIT_FATAL, message.title);
  }
}
