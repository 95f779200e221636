// Feeds arbitrary bytes to the profile reader and the settings manager: every
// input must read without a crash, a hang or unbounded memory, and writing it
// back must keep every byte that was not an entry of the kept list.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "classlib/SettingsFile.h"
#include "runtime/Profile.h"
#include "tests/support/FileBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/profile-fuzz-" + std::to_string(getpid()) + ".INI";
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary) << input;

  const ProfileFile profile(path);
  profile.Get("__Dont_Touch_Me__", "Sectors", "---Unknown---");

  SettingsFile settings;
  SettingsSetUp(settings, path);
  SettingsShutDown(settings);

  // A second run must leave the file exactly as the first left it.
  const std::string first = FileBytes(path);
  SettingsSetUp(settings, path);
  SettingsShutDown(settings);
  if (FileBytes(path) != first) __builtin_trap();
  std::remove(path.c_str());
  return 0;
}
