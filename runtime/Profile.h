// Profile (INI) files: sections of NAME=VALUE entries.
//
// A bare file name resolves in the working directory. Sections and entries are
// found without regard to letter case. Every line that is not touched is kept
// byte for byte, including lines that are not entries at all; writing replaces
// the file atomically (written beside, then renamed), so a failed write leaves
// the old file as it was. Files over kMaxBytes are not read and never written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ProfileFile {
 public:
  static constexpr size_t kMaxBytes = 1024 * 1024;

  // Reads `path`; a missing or unreadable file gives an empty profile.
  explicit ProfileFile(std::string path);

  // The value of the entry, or `fallback` when the section or entry is absent.
  std::string Get(std::string_view section, std::string_view entry,
                  std::string_view fallback) const;

  // Sets the entry, adding the section and the entry at their ends when absent.
  void Set(std::string_view section, std::string_view entry, std::string_view value);

  // Writes the profile back when Set changed it; false, with the file left as
  // it was, when it could not be written or was too large to have been read.
  bool Save() const;

 private:
  struct Line {
    std::string raw;      // the line as read, without its end of line
    std::string section;  // set on section headings
    std::string name;     // set on entries
    std::string value;
  };
  static Line Parse(std::string raw);
  size_t FindSectionEnd(size_t heading) const;

  std::string path_;
  std::vector<Line> lines_;
  std::string eol_ = "\n";
  bool finalEol_ = true;
  bool readable_ = true;  // false when the file exists but could not be read whole
  bool changed_ = false;  // Save writes only what Set changed
};
