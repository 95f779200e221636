// The error manager: a numbered table of messages, each with a level, a title
// and a text, shown in message boxes with their placeholders replaced.
//
// It shows; it does not decide. The caller sets what the placeholders stand for
// (the file, the field, the message) and then throws a message by its number.
// Level 5 (notify) shows the box and hands back 5. Level 3 (fatal), level 2
// and every level other than 0, 1, 4 and 5 show the box with
// "  Press OK to end this application" added and then halt the program with
// exit code 1 (EXIT_FATAL) through a box captioned "Halt" that shows the title.
// It also keeps, per thread, the names of the running procedures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Level.h"

// Numbers of the built-in messages that the file managers and views raise.
enum ErrorId : uint16_t {
  Msg_RetrievalError = 1,
  Msg_AccessDenied = 2,
  Msg_CreateError = 10,
  Msg_OpenError = 23,
  Msg_RebuildError = 26,
  Msg_RebuildKey = 27,
  Msg_RecordHeldByAnother = 28,
  Msg_NotOpened = 39,
  Msg_ViewOpenFailed = 47,
};

struct ErrorMessage {
  uint16_t id;
  uint8_t level;
  std::string title;
  std::string text;
};

struct ProcNameRow {
  int32_t THREAD;
  std::string NAME;
};

enum class ProcNameAction { Add, Remove };

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;

  // What "%File", "%Field" and "%Message" stand for in the next messages.
  void SetFile(std::string_view name) { file_ = std::string(name); }
  void SetField(std::string_view name) { field_ = std::string(name); }
  void SetMessage(std::string_view text) { message_ = std::string(text); }

  // Shows message `id` and returns its level; a fatal level does not return.
  // An unknown number shows a program-level message naming it.
  uint8_t Throw(uint16_t id);

  // The text of message `id` with its placeholders replaced, as Throw shows it
  // (without the fatal suffix); empty for an unknown number.
  std::string FormatText(uint16_t id) const;

  // The name of the running thread's procedure ("%Procedure"): its last row in
  // PROCNAMES, empty when it has none.
  std::string Procedure() const;

  const std::vector<ErrorMessage>* Messages() const { return messages_.get(); }
  const std::vector<ProcNameRow>* PROCNAMES() const { return procNames_.get(); }

 private:
  friend void ErrorsSetUp(ErrorReporter&);
  friend void ErrorsShutDown(ErrorReporter&);
  friend void ErrorsPushPopProcName(ErrorReporter&, std::string_view, ProcNameAction);

  const ErrorMessage* Find(uint16_t id) const;
  std::string Replace(std::string_view text) const;

  std::unique_ptr<std::vector<ErrorMessage>> messages_;
  std::unique_ptr<std::vector<ProcNameRow>> procNames_;
  std::string file_;
  std::string field_;
  std::string message_;
  std::string previous_;  // the text of the message shown last, for "%Previous"
};

// Fills the message list from the built-in table and makes PROCNAMES, empty.
void ErrorsSetUp(ErrorReporter& errors);

// Releases both lists; the manager is then as before ErrorsSetUp.
void ErrorsShutDown(ErrorReporter& errors);

// Add: appends the running thread's number and `name`, trailing blanks cut.
// Remove: deletes the running thread's last row, if it has one; `name` is not
// looked at. Without PROCNAMES (not set up) it does nothing.
void ErrorsPushPopProcName(ErrorReporter& errors, std::string_view name, ProcNameAction action);
