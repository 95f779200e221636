/*
 * Keeps one error record per thread, which SetLastError and ClearLastError replace as a whole.
 */
#include "LastError.h"

namespace {
struct LastError {
  int code = 0;
  std::string text;
  int fileCode = 0;
  std::string fileText;
};
thread_local LastError last;
}  // namespace

void SetLastError(int code, std::string_view text, int fileCode, std::string_view fileText) {
  last = {code, std::string(text), fileCode, std::string(fileText)};
}

void ClearLastError() {
  last = {};
}

int ErrorCode() {
  return last.code;
}
// The reference follows the record, so copy the text to keep it past the thread's next error.
const std::string& ErrorText() {
  return last.text;
}
int FileErrorCode() {
  return last.fileCode;
}
const std::string& FileErrorText() {
  return last.fileText;
}
