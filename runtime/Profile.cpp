#include "Profile.h"

#include <strings.h>

#include "ProfileStore.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Lower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A line as the reader sees it: a section heading, an entry, or anything else.
struct Parsed {
  enum class Kind { Other, Heading, Entry };
  Kind kind = Kind::Other;
  std::string_view name;  // the section of a heading, the name of an entry
  std::string_view value;
};

Parsed Parse(std::string_view raw) {
  const std::string_view text = Trim(raw);
  if (text.size() >= 2 && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return {};
    const std::string_view section = Trim(text.substr(1, close - 1));
    return {Parsed::Kind::Heading, section.empty() ? " " : section, {}};  // a heading all the same
  }
  if (text.empty() || text.front() == ';') return {};
  const auto eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return {};
  return {Parsed::Kind::Entry, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))};
}

bool Parses(std::string_view raw, Parsed::Kind kind, std::string_view name) {
  const Parsed line = Parse(raw);
  return line.kind == kind && SameName(line.name, name);
}

// Whether Save may edit a file that holds `content`. The rule is kept narrow:
// eight-bit text in lines ended by LF or CRLF, any bytes in them but NUL. So a
// file with a NUL byte is refused (UTF-16 and UTF-32 text has one in every ASCII
// character, and binary files nearly always have one), as is a file that opens
// with a UTF-16 byte-order mark, and one with CRs but no LF at all, whose lines
// would read as one. Bytes that are not UTF-8 are kept as they stand, so they
// are no reason to refuse.
bool Understood(std::string_view content) {
  if (content.find('\0') != std::string_view::npos) return false;
  if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return false;
  return content.find('\r') == std::string_view::npos ||
         content.find('\n') != std::string_view::npos;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string content;
  const ProfileRead read = ReadProfileFile(path_, kMaxBytes, content);
  readable_ = read != ProfileRead::Unreadable;
  Load(std::move(content));
}

void ProfileFile::Load(std::string content) {
  text_ = std::move(content);
  if (text_.find("\r\n") != std::string::npos) eol_ = Eol::CrLf;
  bom_ = std::string_view(text_).starts_with(kBom);
  size_t start = 0;
  while (start < text_.size()) {
    size_t end = text_.find('\n', start);
    Eol eol = Eol::Lf;
    size_t size = end - start;
    if (end == std::string::npos) {
      end = text_.size();
      size = end - start;
      eol = Eol::None;
    } else if (size > 0 && text_[end - 1] == '\r') {
      --size;
      eol = Eol::CrLf;
    }
    const auto index = static_cast<uint32_t>(lines_.size());
    if (last_ != kNone) lines_[last_].next = index;
    lines_.push_back({start, size, kNone, eol});
    if (first_ == kNone) first_ = index;
    last_ = index;
    start = end + 1;
  }
}

std::string_view ProfileFile::Raw(uint32_t line) const {
  std::string_view raw = std::string_view(text_).substr(lines_[line].start, lines_[line].size);
  // A UTF-8 byte-order mark belongs to the file, not to its first line.
  if (line == 0 && bom_ && lines_[0].start == 0) raw.remove_prefix(kBom.size());
  return raw;
}

ProfileFile::Section& ProfileFile::Find(std::string_view section) const {
  std::string key = Lower(section);
  if (const auto found = sections_.find(key); found != sections_.end()) return found->second;
  Section& s = sections_[std::move(key)];
  bool inside = false;  // in a part headed by this section
  bool first = false;   // in the first such part
  for (uint32_t i = first_; i != kNone; i = lines_[i].next) {
    const std::string_view raw = Raw(i);
    const Parsed line = Parse(raw);
    if (line.kind == Parsed::Kind::Heading) {
      inside = SameName(line.name, section);
      first = inside && s.heading == kNone;
      if (first) s.heading = i;
    } else if (inside && line.kind == Parsed::Kind::Entry) {
      s.entries.emplace(Lower(line.name), i);
    }
    // After the part's last non-blank line, so a blank separator stays last.
    if (first && !Trim(raw).empty()) s.last = i;
  }
  return s;
}

uint32_t ProfileFile::InsertAfter(uint32_t line, std::string_view raw) {
  const auto index = static_cast<uint32_t>(lines_.size());
  Line added{text_.size(), raw.size(), kNone, eol_};
  text_ += raw;
  if (line == kNone) {
    added.next = first_;
    first_ = index;
  } else {
    // The new line takes the end of line of the one before it, which keeps
    // none when it was the file's last line without one.
    added.next = lines_[line].next;
    lines_[line].next = index;
    if (lines_[line].eol == Eol::None) {
      lines_[line].eol = eol_;
      added.eol = Eol::None;
    } else {
      added.eol = lines_[line].eol;
    }
  }
  if (line == last_) last_ = index;
  lines_.push_back(added);
  return index;
}

void ProfileFile::Rewrite(uint32_t line, std::string_view raw) {
  lines_[line].start = text_.size();
  lines_[line].size = raw.size();
  text_ += raw;
}

std::string ProfileFile::Content() const {
  std::string content;
  content.reserve(text_.size());
  for (uint32_t i = first_; i != kNone; i = lines_[i].next) {
    content.append(text_, lines_[i].start, lines_[i].size);
    if (lines_[i].eol == Eol::Lf) content += '\n';
    if (lines_[i].eol == Eol::CrLf) content += "\r\n";
  }
  return content;
}

std::string ProfileFile::Get(std::string_view section, std::string_view entry,
                             std::string_view fallback) const {
  const Section& s = Find(section);
  const auto found = s.entries.find(Lower(entry));
  if (found == s.entries.end()) return std::string(fallback);
  return std::string(Parse(Raw(found->second)).value);
}

void ProfileFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
  sets_.push_back({std::string(section), std::string(entry), std::string(value)});
  const std::string raw = std::string(entry) + "=" + std::string(value);
  Section& s = Find(section);
  bool parsesAsEntry = Parses(raw, Parsed::Kind::Entry, entry);
  bool parsesAsHeading = true;
  if (const auto found = s.entries.find(Lower(entry)); found != s.entries.end()) {
    if (Parse(Raw(found->second)).value == value) return;
    Rewrite(found->second, raw);
  } else {
    if (s.heading == kNone) {
      const std::string heading = "[" + std::string(section) + "]";
      parsesAsHeading = Parses(heading, Parsed::Kind::Heading, section);
      s.heading = s.last = InsertAfter(last_, heading);
    }
    s.last = InsertAfter(s.last, raw);
    s.entries.emplace(Lower(entry), s.last);
  }
  changed_ = true;
  // A name that does not read back as itself (blanks around it, "=" or "[" in
  // it) changes what other lines belong to: every section is found afresh.
  if (!parsesAsEntry || !parsesAsHeading) sections_.clear();
}

bool ProfileFile::Save() const {
  if (!changed_) return true;
  if (!readable_) return false;
  return ReplaceProfileFile(path_, kMaxBytes, [this](std::string_view current) -> ProfileEdit {
    if (!Understood(current)) return {ProfileEdit::Outcome::Refuse, {}};
    ProfileFile now;
    now.Load(std::string(current));
    for (const auto& [section, entry, value] : sets_) now.Set(section, entry, value);
    if (!now.changed_) return {};
    return {ProfileEdit::Outcome::Write, now.Content()};
  });
}
