#include "Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ProfileFile::Line ProfileFile::Parse(std::string raw) {
  Line line{std::move(raw), {}, {}, {}};
  const std::string_view text = Trim(line.raw);
  if (text.size() >= 2 && text.front() == '[') {
    const auto close = text.find(']');
    if (close != std::string_view::npos) {
      line.section = std::string(Trim(text.substr(1, close - 1)));
      if (line.section.empty()) line.section = " ";  // a heading all the same
    }
    return line;
  }
  if (text.empty() || text.front() == ';') return line;
  const auto eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return line;
  line.name = std::string(Trim(text.substr(0, eq)));
  line.value = std::string(Trim(text.substr(eq + 1)));
  return line;
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    readable_ = errno == ENOENT;
    return;
  }
  std::string content(kMaxBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad() || static_cast<size_t>(in.gcount()) > kMaxBytes) {
    readable_ = false;
    return;
  }
  content.resize(static_cast<size_t>(in.gcount()));
  if (content.find("\r\n") != std::string::npos) eol_ = "\r\n";
  finalEol_ = content.empty() || content.back() == '\n';
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string raw = content.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r' && eol_ == "\r\n") raw.pop_back();
    lines_.push_back(Parse(std::move(raw)));
    start = end + 1;
  }
}

size_t ProfileFile::FindSectionEnd(size_t heading) const {
  size_t i = heading + 1;
  while (i < lines_.size() && lines_[i].section.empty()) ++i;
  return i;
}

std::string ProfileFile::Get(std::string_view section, std::string_view entry,
                             std::string_view fallback) const {
  for (size_t h = 0; h < lines_.size(); ++h) {
    if (!SameName(lines_[h].section, section)) continue;
    const size_t end = FindSectionEnd(h);
    for (size_t i = h + 1; i < end; ++i) {
      if (SameName(lines_[i].name, entry)) return lines_[i].value;
    }
  }
  return std::string(fallback);
}

void ProfileFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
  const std::string raw = std::string(entry) + "=" + std::string(value);
  size_t heading = lines_.size();
  for (size_t h = 0; h < lines_.size(); ++h) {
    if (!SameName(lines_[h].section, section)) continue;
    const size_t end = FindSectionEnd(h);
    for (size_t i = h + 1; i < end; ++i) {
      if (!SameName(lines_[i].name, entry)) continue;
      if (lines_[i].value != value) {
        lines_[i] = Parse(raw);
        changed_ = true;
      }
      return;
    }
    if (heading == lines_.size()) heading = h;
  }
  changed_ = true;
  if (heading == lines_.size()) {
    lines_.push_back(Parse("[" + std::string(section) + "]"));
    lines_.push_back(Parse(raw));
    return;
  }
  // After the section's last non-blank line, so a blank separator stays last.
  size_t at = FindSectionEnd(heading);
  while (at > heading + 1 && Trim(lines_[at - 1].raw).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), Parse(raw));
}

bool ProfileFile::Save() const {
  if (!changed_) return true;
  if (!readable_) return false;
  struct stat info {};
  mode_t mode = 0644;
  if (stat(path_.c_str(), &info) == 0) {
    // A read-only file stays as it is, even for a user who could override that.
    if (access(path_.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) return false;
    mode = info.st_mode & 07777;
  }
  std::string content;
  for (size_t i = 0; i < lines_.size(); ++i) {
    content += lines_[i].raw;
    if (i + 1 < lines_.size() || finalEol_) content += eol_;
  }
  const std::string temp = path_ + ".tmp" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, content) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(temp.c_str(), path_.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}
