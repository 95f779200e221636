/*
 * Keeps pointers to the file managers in one process-wide list, without owning them, and finds one
 * by the table its FILE names. One mutex covers each change and search.
 */
#include "classlib/FileManagerList.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "classlib/FileAccess.h"

namespace {

struct FileManagers {
  std::mutex mutex;
  std::vector<FileAccess*> list;
};

// Built on the first call, so a manager registered during static initialization in another source
// file still finds a ready list.
FileManagers& TheList() {
  static FileManagers managers;
  return managers;
}

}  // namespace

void RegisterFileManager(FileAccess& file) {
  FileManagers& managers = TheList();
  std::lock_guard lock(managers.mutex);
  if (std::find(managers.list.begin(), managers.list.end(), &file) == managers.list.end()) {
    managers.list.push_back(&file);
  }
}

void UnregisterFileManager(FileAccess& file) {
  FileManagers& managers = TheList();
  std::lock_guard lock(managers.mutex);
  std::erase(managers.list, &file);
}

FileAccess* FindFileManager(const Table& table) {
  FileManagers& managers = TheList();
  std::lock_guard lock(managers.mutex);
  for (FileAccess* file : managers.list) {
    if (file->FILE == &table) return file;
  }
  return nullptr;
}
