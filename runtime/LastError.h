// The running thread's last error, as the record file driver and the runtime
// report it. The class library's error manager reads it for "%ErrorText",
// "%ErrorCode", "%Error", "%FileErrorCode" and "%FileError".
#pragma once

#include <string>
#include <string_view>

// Records an error for the running thread. `fileCode` and `fileText` carry the
// underlying library's own code and text where there is one.
void SetLastError(int code, std::string_view text, int fileCode = 0,
                  std::string_view fileText = {});
void ClearLastError();

int ErrorCode();
const std::string& ErrorText();
int FileErrorCode();
const std::string& FileErrorText();
