// The settings manager: the settings file's name and its kept list SECTORS,
// read from the section "__Dont_Touch_Me__" at set-up and written back at
// shut-down. It touches no other section or entry and removes no entry. A row
// value with more comma-separated values than the three it reads is written
// back with the rest as it was read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SectorRow {
  std::string FAMILY;
  std::string ITEM;
  std::string TYPE;
};

class SettingsFile {
 public:
  virtual ~SettingsFile() = default;

  // The default that every read passes; an absent entry reads as this text.
  static constexpr std::string_view kUnknown = "---Unknown---";
  static constexpr std::string_view kSection = "__Dont_Touch_Me__";
  static constexpr std::string_view kCountEntry = "Sectors";
  // A count above this is garbled, not a list to read row by row; it reads as
  // none, so a damaged file cannot make the manager loop or allocate without end,
  // and it is left in the file as it stands.
  static constexpr long kMaxRows = 4096;

  // A hook that runs just before the shut-down; empty here.
  virtual void SettingsBeforeShutDown() {}

  const std::string& FileName() const { return fileName_; }
  const std::vector<SectorRow>* SECTORS() const { return sectors_.get(); }

 private:
  friend void SettingsSetUp(SettingsFile&, std::string_view);
  friend void SettingsShutDown(SettingsFile&);

  std::string fileName_;
  std::unique_ptr<std::vector<SectorRow>> sectors_;
  std::vector<std::string> rests_;  // one per row: from the third value's comma on, or empty
  bool countKept_ = false;          // the count was above kMaxRows: not written
};

// Stores the name (no directory added), makes the kept list and reads it.
// A missing or unreadable file gives an empty list.
void SettingsSetUp(SettingsFile& settings, std::string_view fileName);

// Runs the settings manager's before-shut-down hook.
void SettingsBeforeShutDown(SettingsFile& settings);

// Writes "Sectors" and one entry per row back, then releases the list. What
// another run wrote to the file since the set-up is kept. A file that cannot be
// written is left as it was; nothing is reported.
void SettingsShutDown(SettingsFile& settings);
