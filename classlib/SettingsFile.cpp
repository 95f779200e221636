#include "classlib/SettingsFile.h"

#include <charconv>
#include <limits>

#include "runtime/Profile.h"

namespace {

// A whole number as the runtime reads one from a text: optional blanks and sign,
// then digits, nothing after them; anything else, "---Unknown---" included, is 0.
// A number too large for a long reads as the largest long.
long ReadCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return 0;
  if (error == std::errc::result_out_of_range && text.front() != '-') {
    return std::numeric_limits<long>::max();
  }
  return error == std::errc() ? value : 0;
}

std::string RowEntry(size_t row) {
  return std::string(SettingsFile::kCountEntry) + "_" + std::to_string(row);
}

// The n-th comma-separated value of `text` (from 0), or "---Unknown---".
std::string Value(std::string_view text, int n) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return std::string(SettingsFile::kUnknown);
    start = comma + 1;
  }
  const size_t comma = text.find(',', start);
  return std::string(
      text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
}

// What follows the third value: its comma and every value after it, or empty.
std::string Rest(std::string_view text) {
  size_t comma = 0;
  for (int i = 0; i < 3; ++i) {
    comma = text.find(',', i == 0 ? 0 : comma + 1);
    if (comma == std::string_view::npos) return {};
  }
  return std::string(text.substr(comma));
}

}  // namespace

void SettingsSetUp(SettingsFile& settings, std::string_view fileName) {
  settings.fileName_ = std::string(fileName);
  settings.sectors_ = std::make_unique<std::vector<SectorRow>>();
  settings.rests_.clear();
  const ProfileFile profile(settings.fileName_);
  const long count = ReadCount(
      profile.Get(SettingsFile::kSection, SettingsFile::kCountEntry, SettingsFile::kUnknown));
  settings.countKept_ = count > SettingsFile::kMaxRows;
  if (settings.countKept_) return;
  for (long row = 1; row <= count; ++row) {
    const std::string text = profile.Get(SettingsFile::kSection, RowEntry(static_cast<size_t>(row)),
                                         SettingsFile::kUnknown);
    settings.sectors_->push_back({Value(text, 0), Value(text, 1), Value(text, 2)});
    settings.rests_.push_back(Rest(text));
  }
}

void SettingsBeforeShutDown(SettingsFile& settings) {
  settings.SettingsBeforeShutDown();
}

void SettingsShutDown(SettingsFile& settings) {
  if (!settings.sectors_) return;
  ProfileFile profile(settings.fileName_);
  const auto& rows = *settings.sectors_;
  if (!settings.countKept_) {
    profile.Set(SettingsFile::kSection, SettingsFile::kCountEntry, std::to_string(rows.size()));
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    profile.Set(SettingsFile::kSection, RowEntry(r + 1),
                rows[r].FAMILY + "," + rows[r].ITEM + "," + rows[r].TYPE + settings.rests_[r]);
  }
  profile.Save();
  settings.sectors_.reset();
  settings.rests_.clear();
}
