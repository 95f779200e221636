// Window structures: the declarative description of a window and its controls,
// as read from the program's resources, and the parser that turns its text
// into plain structs. Nothing here creates a window; WindowOpen does that from
// the parsed structs, one control per record.
//
// The text is line by line. Blank lines and lines starting with "#" are left
// out. The first other line describes the window, every further line one
// control, in creation order:
//
//   window caption="Tessaline" size=201,120 font="Arial",8 weight=400 frame=double
//          system-menu colour=button-face
//   control 2  at=63,1 text="Quendrel  Demo" weight=700 colour=0,0,128
//   control 8  at=95,29 size=101,10 picture="s20"
//   control 14 at=95,14 size=102,10 drop=5 format="80L~Card Type~@s20@"
//
// A line may go on over following lines that start with blanks. Quoted texts
// may hold \" and \\. Positions and sizes are in dialog units; a control
// without a size takes the size its content needs. A control's type code is
// any positive number: kinds that the runtime does not know are kept here and
// left out when the window is created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum ControlType : int {
  CONTROL_STRING = 2,  // static text
  CONTROL_IMAGE = 3,   // a picture, drawn at its own size from the top left corner
  CONTROL_ENTRY = 8,   // a one-line text entry
  CONTROL_BUTTON = 9,  // a push button
  CONTROL_LIST = 14,   // a drop-down list
};

struct Colour {
  uint8_t red, green, blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// A font; an empty face, 0 points or weight 0 take the window's.
struct FontAttributes {
  std::string face;
  int points = 0;
  int weight = 0;
};

// A list's one column: "80L~Card Type~@s20@" is 80 units wide, left-justified,
// headed "Card Type", and shows the row's first 20 bytes as a text.
struct ListFormat {
  int width = 0;
  char justify = 'L';  // L, R or C
  std::string heading;
  size_t textLength = 0;
};

struct ControlRecord {
  int type = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0 by 0: the control sizes itself
  std::string text;           // strings and buttons
  std::string image;          // images: the picture's name
  size_t pictureLength = 0;   // entries: "s20" takes at most 20 bytes
  ListFormat format;          // lists
  int dropRows = 0;           // lists: rows shown when dropped
  FontAttributes font;
  std::optional<Colour> colour;  // the text colour; none takes the window's
  int line = 0;                  // where the record stands in the text
};

enum class SystemColour { None, ButtonFace };

struct WindowTemplate {
  std::string caption;
  int width = 0, height = 0;  // the client area, in dialog units
  FontAttributes font;        // face and points are always given
  bool doubleFrame = false;   // a fixed-size dialog frame; otherwise resizable
  bool systemMenu = false;    // the system menu and the close box
  SystemColour colour = SystemColour::None;
  std::vector<ControlRecord> controls;
};

struct StructureParse {
  std::optional<WindowTemplate> window;
  std::string error;  // "line 4: ..." when window is empty
};

// Parses a structure's text. Any fault (an unknown word, a missing window line,
// a number out of range, a malformed picture or format, a text over 64 KiB)
// gives an error naming the line; nothing is partly parsed.
StructureParse ParseWindowStructure(std::string_view text);

// "s20" -> 20. 0 when `picture` is not a text picture of 1 to 255 bytes.
size_t ParseTextPicture(std::string_view picture);
