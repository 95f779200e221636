// The main window's structure as the program loads it: after the program's
// own start-up, WindowOpen reads "P1$WINDOW" from the resource "qel$qel002"
// compiled into the executable, through the user-interface layer that the
// start-up installed. A scripted layer stands in only for the widgets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/DropListRow.h"
#include "app/Entry.h"
#include "app/Globals.h"
#include "runtime/Program.h"
#include "runtime/Window.h"
#include "runtime/WindowStructure.h"
#include "tests/fakes/FakeWindowBackend.h"
#include "tests/fakes/PrintingMessageBoxes.h"

namespace {

// Structures from the program's own user-interface layer; the windows made
// from them are the scripted layer's, and the last structure opened is kept.
class ProgramStructures final : public FakeWindowBackend {
 public:
  explicit ProgramStructures(WindowBackend& program) : program_(program) {}

  std::optional<std::string> ReadStructure(std::string_view resource,
                                           std::string_view structure) override {
    return program_.ReadStructure(resource, structure);
  }
  std::unique_ptr<WindowView> CreateWindow(const WindowTemplate& window,
                                           WindowInput& windowInput) override {
    opened = window;
    return FakeWindowBackend::CreateWindow(window, windowInput);
  }

  std::optional<WindowTemplate> opened;

 private:
  WindowBackend& program_;
};

constexpr Colour kNavy{0, 0, 128};

// One control as the window's layout gives it. A size of 0 by 0 is the
// control's own size; an empty face and 0 points or weight take the window's.
// The wording of controls 8 to 14 is the program's own.
struct ExpectedControl {
  int number;
  int type;
  int x, y, width, height;
  std::string text;  // strings and the button
  std::string image;
  size_t pictureLength = 0;  // the entry
  ListFormat format{};       // the list
  int dropRows = 0;          // the list
  std::string face;
  int weight = 0;
  std::optional<Colour> colour;
  int focusGoesTo = 0;  // where selecting the control puts the focus
};

const ExpectedControl kControls[] = {
    {1, CONTROL_STRING, 63, 1, 0, 0, "Quendrel  Demo", "", 0, {}, 0, "", 700, kNavy, 4},
    {2, CONTROL_IMAGE, 11, 15, 25, 21, "", "Ccards.ico", 0, {}, 0, "", 0, {}, 4},
    {3, CONTROL_STRING, 55, 14, 0, 0, "Card Type :", "", 0, {}, 0, "", 0, {}, 4},
    {4, CONTROL_LIST, 95, 14, 102, 10, "", "", 0, {80, 'L', "Card Type", 20}, 5, "", 0, {}, 4},
    {5, CONTROL_STRING, 46, 29, 0, 0, "Card Number :", "", 0, {}, 0, "", 0, {}, 6},
    {6, CONTROL_ENTRY, 95, 29, 101, 10, "", "", 20, {}, 0, "", 0, {}, 6},
    {7, CONTROL_BUTTON, 121, 44, 45, 14, "Validate", "", 0, {}, 0, "", 0, {}, 7},
    {8,
     CONTROL_STRING,
     7,
     61,
     0,
     0,
     "Built from the Quendrel card-check sample,",
     "",
     0,
     {},
     0,
     "",
     0,
     {},
     4},
    {9,
     CONTROL_STRING,
     7,
     69,
     0,
     0,
     "as published in the Quendrel sample library.",
     "",
     0,
     {},
     0,
     "",
     0,
     {},
     4},
    {10,
     CONTROL_STRING,
     7,
     80,
     0,
     0,
     "The source code of this program is on offer.",
     "",
     0,
     {},
     0,
     "",
     0,
     {},
     4},
    {11, CONTROL_STRING, 7, 90, 0, 0, "For a copy, write to", "", 0, {}, 0, "", 0, {}, 4},
    {12, CONTROL_STRING, 103, 90, 0, 0, "quendrel@example.org", "", 0, {}, 0, "Arial", 0, kNavy, 4},
    {13,
     CONTROL_STRING,
     7,
     100,
     0,
     0,
     "It comes in return for a small donation,",
     "",
     0,
     {},
     0,
     "",
     0,
     {},
     4},
    {14,
     CONTROL_STRING,
     7,
     110,
     0,
     0,
     "which keeps the Quendrel samples free for all.",
     "",
     0,
     {},
     0,
     "",
     0,
     {},
     4},
};

TEST(MainWindowStructureTest, WindowAndItsFourteenControlsAreTheLayoutsInCreationOrder) {
  RuntimeStartup(ModuleDescriptor{ImageModuleTable()}, nullptr);
  WindowBackend* program = CurrentWindowBackend();
  ASSERT_NE(program, nullptr);
  PrintingMessageBoxes boxes;  // a failed open shows its runtime error on standard error
  ProgramStructures layer(*program);

  DropListRow row{};
  Queue<DropListRow> rows(&row);
  Window* window = nullptr;
  WindowDefine(window, "qel$qel002", "P1$WINDOW", {&CardTypeRec.CARDTYPE, &rows, &CardNumber});
  WindowOpen(window);
  ASSERT_TRUE(layer.opened);
  const WindowTemplate& w = *layer.opened;

  EXPECT_EQ(w.caption, "Tessaline");
  EXPECT_EQ(w.width, 201);
  EXPECT_EQ(w.height, 120);
  EXPECT_EQ(w.font.face, "Arial");
  EXPECT_EQ(w.font.points, 8);
  EXPECT_EQ(w.font.weight, 400);
  EXPECT_TRUE(w.doubleFrame);
  EXPECT_TRUE(w.systemMenu);
  EXPECT_EQ(w.colour, SystemColour::ButtonFace);

  ASSERT_EQ(w.controls.size(), std::size(kControls));
  for (const ExpectedControl& e : kControls) {
    const ControlRecord& c = w.controls[static_cast<size_t>(e.number - 1)];
    SCOPED_TRACE("control " + std::to_string(e.number));
    EXPECT_EQ(c.type, e.type);
    EXPECT_EQ(c.x, e.x);
    EXPECT_EQ(c.y, e.y);
    EXPECT_EQ(c.width, e.width);
    EXPECT_EQ(c.height, e.height);
    EXPECT_EQ(c.text, e.text);
    EXPECT_EQ(c.image, e.image);
    EXPECT_EQ(c.pictureLength, e.pictureLength);
    EXPECT_EQ(c.format.width, e.format.width);
    EXPECT_EQ(c.format.justify, e.format.justify);
    EXPECT_EQ(c.format.heading, e.format.heading);
    EXPECT_EQ(c.format.textLength, e.format.textLength);
    EXPECT_EQ(c.dropRows, e.dropRows);
    EXPECT_EQ(c.font.face, e.face);
    EXPECT_EQ(c.font.points, 0);
    EXPECT_EQ(c.font.weight, e.weight);
    EXPECT_EQ(c.colour, e.colour);

    // Tab order is creation order over the controls that take the focus.
    layer.log.clear();
    SelectControl(e.number);
    EXPECT_EQ(layer.log, std::vector<std::string>{"focus " + std::to_string(e.focusGoesTo)});
  }
  WindowCloseAndDispose(window);
}

}  // namespace
