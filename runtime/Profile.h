// Profile (INI) files: sections of NAME=VALUE entries.
//
// A bare file name resolves in the working directory. Sections and entries are
// found without regard to letter case. Every line that is not touched is kept
// byte for byte with its own end of line (LF or CRLF), including lines that are
// not entries at all. Reading, looking up and writing cost time in proportion
// to the file. The file on disk is read and replaced as ProfileStore.h says:
// only a regular file, never blocking, atomically, under a lock, through a
// symbolic link to its target. Files over kMaxBytes are not read and never
// written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // Writes the profile back when Set changed it. Under the file's lock, every
  // Set is applied again to the file as it is then, so that what another writer
  // wrote since this profile was read is kept. False, with the file left as it
  // was, when it could not be written, was too large to have been read, or is
  // not a text file that this reader understands (Understood in Profile.cpp).
  bool Save() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  enum class Eol : uint8_t { None, Lf, CrLf };
  // A line's bytes in text_, without its end of line; `next` is the line that
  // follows it in the file, so that added lines go in without moving others.
  struct Line {
    size_t start;
    size_t size;
    uint32_t next;
    Eol eol;
  };
  // One section, found by one pass over the lines on its first use.
  struct Section {
    uint32_t heading = kNone;  // the first heading; entries are added in its part
    uint32_t last = kNone;     // that part's last non-blank line, where the next entry goes
    std::unordered_map<std::string, uint32_t> entries;  // lower-case name -> first line
  };

  ProfileFile() = default;
  void Load(std::string content);
  std::string_view Raw(uint32_t line) const;
  Section& Find(std::string_view section) const;
  uint32_t InsertAfter(uint32_t line, std::string_view raw);
  void Rewrite(uint32_t line, std::string_view raw);
  std::string Content() const;

  std::string path_;
  std::string text_;  // the bytes read, then the text of every line that Set wrote
  std::vector<Line> lines_;
  uint32_t first_ = kNone;
  uint32_t last_ = kNone;
  Eol eol_ = Eol::Lf;     // for a line added after one that has no end of line
  bool bom_ = false;      // the file opens with a UTF-8 byte-order mark
  bool readable_ = true;  // false when the file exists but could not be read whole
  bool changed_ = false;  // Save writes only what Set changed
  std::vector<std::array<std::string, 3>> sets_;               // every Set, for Save to apply again
  mutable std::unordered_map<std::string, Section> sections_;  // by lower-case name
};
