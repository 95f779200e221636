// The open's side of an attempt at opening a data file ahead (the driver's
// own; driver/OpenAhead.h says what an attempt is).
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "driver/DataFile.h"
#include "driver/Sql.h"

struct AheadAttempt;

// At a halt: detaches the threads of all attempts, running or not, and keeps
// every attempt from any later open. The process ends with them.
void OpenAheadLetGo();

// The attempt for one path, taken out of the waiting attempts for the length
// of a first use of the file. An attempt that is not adopted goes back when it
// may still serve a later open, and is thrown away otherwise.
class OpenedAhead {
 public:
  // Takes the attempt for `path`, if there is one, and waits for it to end, so
  // that nothing of the attempt runs while the open works on the file.
  explicit OpenedAhead(const std::string& path);
  ~OpenedAhead();
  OpenedAhead(const OpenedAhead&) = delete;
  OpenedAhead& operator=(const OpenedAhead&) = delete;

  // Hands over the attempt's connection, keyed and with every page found
  // whole, when it is a connection to the file that `st` describes (the open's
  // own descriptor), keyed with `password`, writable when `access` asks for
  // writing, and no connection has changed the file since the attempt looked
  // at it. nullptr otherwise; `readOnly` is set only with a connection.
  sqlite3* Adopt(const struct stat& st, const OwnerPassword& password, Access access,
                 bool* readOnly);

 private:
  std::unique_ptr<AheadAttempt> attempt_;
};
