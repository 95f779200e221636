/*
 * Turns a structure's text into a WindowTemplate in stages: Lines joins physical lines into
 * logical ones, Tokenize splits each into a keyword and a map of attributes, and ReadWindow or
 * ReadControl takes these out through a Reader and checks them. A step that finds a fault throws
 * Failure, which ParseWindowStructure catches, so the caller gets a whole template or one message.
 * The lines are all tokenized before the first is read, so a syntax fault on a late line is
 * reported ahead of a bad value on an early one.
 */
#include "runtime/WindowStructure.h"

#include <charconv>
#include <map>

namespace {

// Checked before the text is split; exactly 65536 bytes still pass.
constexpr size_t kMaxStructureBytes = 64 * 1024;
constexpr int kMaxUnits = 10000;  // far beyond any screen, small enough for pixel maths

struct Attribute {
  std::vector<std::string> values;  // empty for a flag
  // For font="Arial",8 the values are "Arial" and "8" and this is true, though the 8 has no
  // quotes.
  bool quoted = false;              // the first value was a quoted text
};

struct LogicalLine {
  // The physical line it starts on; faults in its continuation lines are reported under this
  // number too.
  int number = 0;
  std::string keyword;
  std::string type;  // the control's type code
  std::map<std::string, Attribute, std::less<>> attributes;
};

// Thrown within the parser only; ParseWindowStructure turns it into its error.
struct Failure {
  int line;
  std::string message;
};

// A cursor over one logical line. Only AtEnd skips blanks, so none may stand around "=" or ",":
// "size = 1,2" reads as a flag "size" followed by a missing name, and "at=1, 2" has an empty
// second value.
class Tokens {
 public:
  Tokens(std::string_view text, int line) : text_(text), line_(line) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }

  // A run of characters up to a blank, "=", "," or a quote.
  std::string Word() {
    // Stops at once on a stray "=", "," or quote and then returns an empty word, which the callers
    // have to check for.
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]) && text_[pos_] != '=' &&
           text_[pos_] != ',' && text_[pos_] != '"') {
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  // A quoted text, the opening quote not yet taken.
  std::string Quoted() {
    ++pos_;
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size() &&
          (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '\\')) {
        ++pos_;
      }
      out += text_[pos_++];
    }
    if (!Take('"')) throw Failure{line_, "a quoted text is not closed"};
    return out;
  }

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  // A view only: the line's text must outlive the Tokens.
  std::string_view text_;
  size_t pos_ = 0;
  int line_;
};

LogicalLine Tokenize(std::string_view text, int line) {
  Tokens tokens(text, line);
  LogicalLine out;
  out.number = line;
  out.keyword = tokens.Word();  // a logical line starts with no blank
  if (out.keyword == "control") {
    // AtEnd also moves past the blanks before the type code, which Word would not do.
    if (tokens.AtEnd()) throw Failure{line, "the control has no type code"};
    out.type = tokens.Word();
  }
  while (!tokens.AtEnd()) {
    std::string name = tokens.Word();
    // Without this a stray comma would give an empty name and leave the cursor where it is.
    if (name.empty()) throw Failure{line, "an attribute name is missing"};
    Attribute attribute;
    if (tokens.Take('=')) {
      do {
        const bool quoted = tokens.Peek('"');
        // Later values of a list leave the flag as the first one set it.
        if (attribute.values.empty()) attribute.quoted = quoted;
        std::string value = quoted ? tokens.Quoted() : tokens.Word();
        // A quoted value may be empty: text="" gives one empty value, while "size=,10" fails here.
        if (!quoted && value.empty()) throw Failure{line, "\"" + name + "\" has an empty value"};
        attribute.values.push_back(std::move(value));
      } while (tokens.Take(','));
    }
    // The name is copied, not moved, as the message below still needs it.
    if (!out.attributes.emplace(name, std::move(attribute)).second) {
      throw Failure{line, "\"" + name + "\" is given twice"};
    }
  }
  return out;
}

int Number(const std::string& value, int low, int high, int line, std::string_view what) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value must be a decimal number: "12px" stops before its end, an empty or overflowing
  // one sets ec, and "-5" is read but falls below the low bounds used here.
  if (ec != std::errc{} || end != value.data() + value.size() || n < low || n > high) {
    throw Failure{line, std::string(what) + " must be a number from " + std::to_string(low) +
                            " to " + std::to_string(high) + ", not \"" + value + "\""};
  }
  return n;
}

// Reads one line's attributes by name and checks how many values each has. Reading uses the line
// up, so each name can be read once and Finish comes last.
class Reader {
 public:
  explicit Reader(LogicalLine& line) : line_(line) {}

  // Takes the attribute out, so that what is left at the end is unknown.
  const Attribute* Take(std::string_view name, size_t minValues, size_t maxValues) {
    const auto it = line_.attributes.find(name);
    if (it == line_.attributes.end()) return nullptr;
    // Copied before the erase destroys the entry. The returned pointer is to this one member, so
    // the next Take that finds an attribute overwrites what it points to.
    taken_ = it->second;
    line_.attributes.erase(it);
    if (taken_.values.size() < minValues || taken_.values.size() > maxValues) {
      throw Failure{line_.number,
                    "\"" + std::string(name) + "\" takes " + Count(minValues, maxValues)};
    }
    return &taken_;
  }

  // An absent attribute gives nullopt and name="" an empty text; so picture="" is refused as a bad
  // picture, while no picture at all is left to the type's own check.
  std::optional<std::string> Text(std::string_view name) {
    const Attribute* a = Take(name, 1, 1);
    if (a == nullptr) return std::nullopt;
    if (!a->quoted)
      throw Failure{line_.number, "\"" + std::string(name) + "\" takes a quoted text"};
    return a->values[0];
  }

  // A flag with a value, such as system-menu=1, fails in Take.
  bool Flag(std::string_view name) { return Take(name, 0, 0) != nullptr; }

  // Leaves a and b untouched when the attribute is absent, which ReadControl relies on for its 0
  // by 0 size.
  bool Pair(std::string_view name, int& a, int& b) {
    const Attribute* attribute = Take(name, 2, 2);
    if (attribute == nullptr) return false;
    a = Number(attribute->values[0], 0, kMaxUnits, line_.number, name);
    b = Number(attribute->values[1], 0, kMaxUnits, line_.number, name);
    return true;
  }

  std::optional<Colour> ColourValue(std::string_view name) {
    const Attribute* a = Take(name, 3, 3);
    if (a == nullptr) return std::nullopt;
    // The range 0 to 255 makes the casts lossless.
    return Colour{static_cast<uint8_t>(Number(a->values[0], 0, 255, line_.number, name)),
                  static_cast<uint8_t>(Number(a->values[1], 0, 255, line_.number, name)),
                  static_cast<uint8_t>(Number(a->values[2], 0, 255, line_.number, name))};
  }

  // Fields that are not given keep their empty or zero value: weight=700 alone leaves the face
  // empty and the points 0. The face and points are stored before "weight" is taken, as that Take
  // reuses the same storage.
  void Font(FontAttributes& font) {
    if (const Attribute* a = Take("font", 1, 2)) {
      if (!a->quoted) throw Failure{line_.number, "\"font\" starts with a quoted face name"};
      font.face = a->values[0];
      if (a->values.size() == 2) font.points = Number(a->values[1], 1, 72, line_.number, "points");
    }
    if (const Attribute* a = Take("weight", 1, 1)) {
      font.weight = Number(a->values[0], 1, 1000, line_.number, "weight");
    }
  }

  void Finish() const {
    if (!line_.attributes.empty()) {
      // The map is sorted, so of several unknown names the first in byte order is reported, not
      // the first written.
      throw Failure{line_.number, "unknown attribute \"" + line_.attributes.begin()->first + "\""};
    }
  }

 private:
  static std::string Count(size_t low, size_t high) {
    if (high == 0) return "no value";
    if (low == high) return std::to_string(low) + (low == 1 ? " value" : " values");
    return std::to_string(low) + " to " + std::to_string(high) + " values";
  }

  LogicalLine& line_;
  Attribute taken_;
};

// "80L~Card Type~@s20@": width, justification, heading, then the picture.
ListFormat ParseListFormat(std::string_view format, int line) {
  // In "80L~Card Type~@s20@" the digits end at 2, "L" moves pos to 3, the heading's tildes are at
  // 3 and 13, and the picture's "@" at 14 and 18; 18 + 1 is the size, 19, so nothing follows.
  ListFormat out;
  size_t pos = 0;
  while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') ++pos;
  if (pos == 0) throw Failure{line, "the list format starts with its column width"};
  out.width = Number(std::string(format.substr(0, pos)), 1, kMaxUnits, line, "the column width");
  // The letter and the heading may both be left out: "80@s20@" keeps 'L' and an empty heading.
  if (pos < format.size() && (format[pos] == 'L' || format[pos] == 'R' || format[pos] == 'C')) {
    out.justify = format[pos++];
  }
  if (pos < format.size() && format[pos] == '~') {
    const size_t close = format.find('~', pos + 1);
    if (close == std::string_view::npos) throw Failure{line, "the column heading is not closed"};
    out.heading = std::string(format.substr(pos + 1, close - pos - 1));
    pos = close + 1;
  }
  // The "@" must stand right here; a missing one and an unclosed picture both end as npos and
  // share one message.
  const size_t close = pos < format.size() && format[pos] == '@' ? format.find('@', pos + 1)
                                                                 : std::string_view::npos;
  if (close == std::string_view::npos) throw Failure{line, "the list format needs a picture @...@"};
  out.textLength = ParseTextPicture(format.substr(pos + 1, close - pos - 1));
  if (out.textLength == 0) throw Failure{line, "the list picture is not a text picture"};
  if (close + 1 != format.size()) throw Failure{line, "the list format has one column only"};
  return out;
}

WindowTemplate ReadWindow(LogicalLine& line) {
  if (line.keyword != "window")
    throw Failure{line.number, "the structure starts with a window line"};
  Reader reader(line);
  WindowTemplate window;
  window.caption = reader.Text("caption").value_or("");
  if (!reader.Pair("size", window.width, window.height)) {
    throw Failure{line.number, "the window needs a size"};
  }
  reader.Font(window.font);
  // Both are required because controls fall back on them; font="",8 is refused as well.
  if (window.font.face.empty() || window.font.points == 0) {
    throw Failure{line.number, "the window needs a font with its face and points"};
  }
  // Font accepts 1 to 1000, so 0 can only mean that no weight was given; 400 is the normal weight.
  if (window.font.weight == 0) window.font.weight = 400;
  if (const Attribute* frame = reader.Take("frame", 1, 1)) {
    // Quotes make no difference here, as only the value is compared.
    if (frame->values[0] != "double") throw Failure{line.number, "the only frame is \"double\""};
    window.doubleFrame = true;
  }
  window.systemMenu = reader.Flag("system-menu");
  if (const Attribute* colour = reader.Take("colour", 1, 1)) {
    if (colour->values[0] != "button-face") {
      throw Failure{line.number, "the only window colour is \"button-face\""};
    }
    window.colour = SystemColour::ButtonFace;
  }
  reader.Finish();
  return window;
}

ControlRecord ReadControl(LogicalLine& line) {
  if (line.keyword != "control") {
    throw Failure{line.number, "\"" + line.keyword + "\" is neither window nor control"};
  }
  ControlRecord control;
  control.line = line.number;
  // Codes from 1 to 255 pass, also those ControlType does not name; such controls get no checks of
  // their own below.
  control.type = Number(line.type, 1, 255, line.number, "the type code");
  Reader reader(line);
  if (!reader.Pair("at", control.x, control.y))
    throw Failure{line.number, "the control needs \"at\""};
  // The result is ignored, as the size is optional.
  reader.Pair("size", control.width, control.height);
  control.text = reader.Text("text").value_or("");
  control.image = reader.Text("image").value_or("");
  if (auto picture = reader.Text("picture")) {
    control.pictureLength = ParseTextPicture(*picture);
    if (control.pictureLength == 0)
      throw Failure{line.number, "\"" + *picture + "\" is not a text picture"};
  }
  if (auto format = reader.Text("format")) control.format = ParseListFormat(*format, line.number);
  if (const Attribute* drop = reader.Take("drop", 1, 1)) {
    control.dropRows = Number(drop->values[0], 1, 100, line.number, "drop");
  }
  reader.Font(control.font);
  control.colour = reader.ColourValue("colour");
  reader.Finish();

  // These checks follow Finish, so an unknown attribute is reported first. They only ask for what
  // a type needs: a "drop" on a static text is accepted. A length of 0 means that none was given,
  // as a malformed picture or format has already thrown.
  if (control.type == CONTROL_ENTRY && control.pictureLength == 0) {
    throw Failure{line.number, "an entry needs a picture"};
  }
  if (control.type == CONTROL_LIST && control.format.textLength == 0) {
    throw Failure{line.number, "a list needs a format"};
  }
  if (control.type == CONTROL_IMAGE && control.image.empty()) {
    throw Failure{line.number, "an image needs its picture's name"};
  }
  return control;
}

// Joins continuation lines (starting with a blank) to the line before them.
std::vector<LogicalLine> Lines(std::string_view text) {
  std::vector<LogicalLine> lines;
  std::string pending;
  int pendingNumber = 0;
  int number = 0;
  // Tokenizes the line gathered so far, which is complete only when the next one starts or the
  // text ends.
  auto flush = [&] {
    if (!pending.empty()) lines.push_back(Tokenize(pending, pendingNumber));
    pending.clear();
  };
  size_t start = 0;
  // With "<=" an empty text still passes once, as one blank line; start then becomes size + 1 and
  // ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // Lets texts with CR LF line ends parse alike.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const size_t first = raw.find_first_not_of(" \t");
    // Skipped lines leave the pending line open, so a comment may stand between a line and its
    // continuation. A "#" after other text starts no comment.
    if (first == std::string_view::npos || raw[first] == '#') continue;
    if (first > 0 && !pending.empty()) {
      // One blank replaces the line break and the indent, keeping the words on both sides apart. A
      // quoted text may run over the break and gets that blank too.
      pending += ' ';
      pending += raw.substr(first);
      continue;
    }
    if (first > 0) throw Failure{number, "a continuation line has no line to go on"};
    flush();
    pending = std::string(raw);
    pendingNumber = number;
  }
  flush();
  return lines;
}

}  // namespace

size_t ParseTextPicture(std::string_view picture) {
  // The size check comes first, as an empty view has no first character. "s", "S20", "s0", "s256"
  // and "s20x" all give 0, which no valid picture does.
  if (picture.size() < 2 || picture[0] != 's') return 0;
  size_t n = 0;
  const auto [end, ec] = std::from_chars(picture.data() + 1, picture.data() + picture.size(), n);
  if (ec != std::errc{} || end != picture.data() + picture.size() || n < 1 || n > 255) return 0;
  return n;
}

StructureParse ParseWindowStructure(std::string_view text) {
  if (text.size() > kMaxStructureBytes) return {std::nullopt, "line 1: the structure is too large"};
  try {
    std::vector<LogicalLine> lines = Lines(text);
    // Also the outcome for a text of nothing but blank lines and comments.
    if (lines.empty()) return {std::nullopt, "line 1: the structure is empty"};
    WindowTemplate window = ReadWindow(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) window.controls.push_back(ReadControl(lines[i]));
    return {std::move(window), {}};
  } catch (const Failure& failure) {
    return {std::nullopt, "line " + std::to_string(failure.line) + ": " + failure.message};
  }
}
