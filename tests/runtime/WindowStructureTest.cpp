// Window structures: parsing their text, and what WindowOpen makes of them.
#include "runtime/WindowStructure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "runtime/ControlKinds.h"
#include "runtime/Window.h"
#include "tests/fakes/FakeWindowBackend.h"

namespace {

TEST(WindowStructureTest, ReadsTheWindowAndEachControl) {
  const StructureParse parse = ParseWindowStructure(R"(# a comment
window caption="Tessaline" size=201,120 font="Arial",8 weight=400 frame=double
       system-menu colour=button-face

control 2  at=63,1 text="Quendrel  Demo" weight=700 colour=0,0,128
control 3  at=11,15 size=25,21 image="Ccards.ico"
control 14 at=95,14 size=102,10 drop=5 format="80L~Card Type~@s20@"
control 8  at=95,29 size=101,10 picture="s20"
control 2  at=103,90 text="say \"hi\" \\ bye" font="Arial"
)");
  // A failed parse leaves window empty, so the test must stop here before it is dereferenced.
  ASSERT_TRUE(parse.window) << parse.error;
  const WindowTemplate& w = *parse.window;
  EXPECT_EQ(w.caption, "Tessaline");
  EXPECT_EQ(w.width, 201);
  EXPECT_EQ(w.height, 120);
  EXPECT_EQ(w.font.face, "Arial");
  EXPECT_EQ(w.font.points, 8);
  EXPECT_EQ(w.font.weight, 400);
  EXPECT_TRUE(w.doubleFrame);
  EXPECT_TRUE(w.systemMenu);
  EXPECT_EQ(w.colour, SystemColour::ButtonFace);
  // Guards the indexes into controls below.
  ASSERT_EQ(w.controls.size(), 5u);

  const ControlRecord& heading = w.controls[0];
  EXPECT_EQ(heading.type, CONTROL_STRING);
  EXPECT_EQ(heading.text, "Quendrel  Demo");
  EXPECT_EQ(heading.x, 63);
  EXPECT_EQ(heading.width, 0);  // sizes itself
  EXPECT_EQ(heading.font.weight, 700);
  EXPECT_EQ(heading.colour, (Colour{0, 0, 128}));
  EXPECT_EQ(heading.line, 5);

  EXPECT_EQ(w.controls[1].image, "Ccards.ico");
  EXPECT_EQ(w.controls[1].height, 21);

  const ControlRecord& list = w.controls[2];
  // The format "80L~Card Type~@s20@" splits into the width 80, the justification L, the heading
  // between the tildes and the text length 20.
  EXPECT_EQ(list.dropRows, 5);
  EXPECT_EQ(list.format.width, 80);
  EXPECT_EQ(list.format.justify, 'L');
  EXPECT_EQ(list.format.heading, "Card Type");
  EXPECT_EQ(list.format.textLength, 20u);

  EXPECT_EQ(w.controls[3].pictureLength, 20u);
  // The structure is a raw string, so the backslashes reach the parser, which turns each escaped
  // quote or backslash into the plain character.
  EXPECT_EQ(w.controls[4].text, "say \"hi\" \\ bye");
  EXPECT_EQ(w.controls[4].font.face, "Arial");
  // A control without a colour attribute holds no colour at all, which differs from holding black.
  EXPECT_FALSE(w.controls[3].colour);
}

// The example in the header is one that the parser accepts.
TEST(WindowStructureTest, TheHeadersExampleParses) {
  // Reads the header from the source tree at run time, so the example in its comments is tested as
  // it is written there.
  std::ifstream header(QEL_SOURCE_DIR "/runtime/WindowStructure.h");
  ASSERT_TRUE(header) << "cannot read runtime/WindowStructure.h";
  std::string example;
  for (std::string line; std::getline(header, line);) {
    // Example lines are those with three spaces after the slashes. Cutting just these 5 characters
    // keeps any further indentation, which marks a continuation line.
    if (line.starts_with("//   ")) example += line.substr(5) + "\n";
  }
  // Without this, a header whose example had moved or changed its indentation would fail with a
  // misleading parse error.
  ASSERT_NE(example.find("window "), std::string::npos) << "no example in the header";
  const StructureParse parse = ParseWindowStructure(example);
  ASSERT_TRUE(parse.window) << parse.error << "\n" << example;
  EXPECT_EQ(parse.window->font.face, "Arial");
  EXPECT_EQ(parse.window->font.points, 8);
  EXPECT_EQ(parse.window->font.weight, 400);
  EXPECT_EQ(parse.window->controls.size(), 3u);
}

// Type 99 must keep its place in the list, because controls are numbered by their records. The
// last two lines end in a carriage return and line feed, the first in a line feed alone; both
// endings are accepted.
TEST(WindowStructureTest, KeepsRecordsOfUnknownKinds) {
  const StructureParse parse = ParseWindowStructure(
      "window size=10,10 font=\"Arial\",8\ncontrol 99 at=1,1 text=\"x\"\r\ncontrol 2 at=1,2\r\n");
  ASSERT_TRUE(parse.window) << parse.error;
  ASSERT_EQ(parse.window->controls.size(), 2u);
  EXPECT_EQ(parse.window->controls[0].type, 99);
}

TEST(WindowStructureTest, GarbledTextNamesTheLine) {
  const std::string head = "window size=10,10 font=\"Arial\",8\n";
  const struct {
    int number;
    std::string text;
    std::string error;
  } cases[] = {
      {1, "", "line 1: the structure is empty"},
      {2, "# only a comment\n", "line 1: the structure is empty"},
      {3, "control 2 at=1,1\n", "line 1: the structure starts with a window line"},
      {4, "window font=\"Arial\",8\n", "line 1: the window needs a size"},
      {5, "window size=10,10\n", "line 1: the window needs a font with its face and points"},
      {6, head + "control 2 at=1,1 text=\"open\n", "line 2: a quoted text is not closed"},
      {7, head + "control 2 at=1,1 colr=1,2,3\n", "line 2: unknown attribute \"colr\""},
      {8, head + "control 2 at=1,1 at=2,2\n", "line 2: \"at\" is given twice"},
      {9, head + "control 2 text=\"x\"\n", "line 2: the control needs \"at\""},
      {10, head + "control 2 at=1\n", "line 2: \"at\" takes 2 values"},
      {11, head + "control 2 at=1,-1\n", "line 2: at must be a number from 0 to 10000, not \"-1\""},
      {12, head + "control two at=1,1\n", "line 2: the type code must be a number"},
      {13, head + "control 8 at=1,1\n", "line 2: an entry needs a picture"},
      {14, head + "control 8 at=1,1 picture=\"n20\"\n", "line 2: \"n20\" is not a text picture"},
      {15, head + "control 14 at=1,1\n", "line 2: a list needs a format"},
      {16, head + "control 14 at=1,1 format=\"L@s20@\"\n", "line 2: the list format starts with"},
      {17, head + "control 14 at=1,1 format=\"80L~Open@s20@\"\n", "line 2: the column heading"},
      {18, head + "control 14 at=1,1 format=\"80L@s20@|40L@s5@\"\n",
       "line 2: the list format has one column only"},
      {19, head + "control 3 at=1,1\n", "line 2: an image needs its picture's name"},
      {20, head + "control 2 at=1,1 text=plain\n", "line 2: \"text\" takes a quoted text"},
      {21, "  window size=10,10\n", "line 1: a continuation line has no line to go on"},
      {22, "window size=10,10 font=\"Arial\",8 frame=thin\n", "line 1: the only frame is"},
      {23, head + "control 2 at=1,1 colour=0,0,256\n", "line 2: colour must be a number from 0"},
      {24, head + "button 2 at=1,1\n", "line 2: \"button\" is neither window nor control"},
      {25, head + "control 2 at=1,1 = x\n", "line 2: an attribute name is missing"},
      {26, head + std::string(70000, '#'), "line 1: the structure is too large"},
      {27, head + "control 2 at=1,1 text=\"\xff\xfe\" \x01\n", "line 2: unknown attribute"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.number));
    const StructureParse parse = ParseWindowStructure(c.text);
    EXPECT_FALSE(parse.window);
    // Compares only as far as the expected text goes, so a case may give just the start of a
    // message, as the one for the list format does.
    EXPECT_EQ(parse.error.substr(0, c.error.size()), c.error) << parse.error;
  }
}

// Lengths run from 1 to 255, which leaves 0 free to mean that the picture was refused. The letter
// must be a small s, and nothing may follow the digits.
TEST(WindowStructureTest, TextPictures) {
  EXPECT_EQ(ParseTextPicture("s20"), 20u);
  EXPECT_EQ(ParseTextPicture("s1"), 1u);
  EXPECT_EQ(ParseTextPicture("s255"), 255u);
  for (const char* bad : {"", "s", "s0", "s256", "n20", "s20x", "S20", "s-1"}) {
    EXPECT_EQ(ParseTextPicture(bad), 0u) << bad;
  }
}

// WindowOpen over a fake user-interface layer.
class WindowOpenTest : public ::testing::Test {
 protected:
  // The button and the image are left uninstalled on purpose: a test below needs kinds that have
  // no factory.
  static void SetUpTestSuite() {
    InstallStringControlFactory();
    InstallEntryControlFactory();
    InstallEntryControlFactory();  // twice: still one control per record
    InstallListControlFactory();
  }

  // The fake finds a structure under the resource and the structure name joined by a slash, so the
  // key has to match the names given to WindowDefine.
  void Open(std::string structure, std::initializer_list<WindowBinding> variables) {
    backend.structures["res/S"] = std::move(structure);
    WindowDefine(window, "res", "S", variables);
    WindowOpen(window);
  }

  void TearDown() override { WindowCloseAndDispose(window); }

  FakeWindowBackend backend;
  Window* window = nullptr;
  Text<20> a, b;
  Queue<Text<20>> rows;
};

TEST_F(WindowOpenTest, LeavesOutKindsNotInstalledWithoutShiftingVariables) {
  // Type 99 is no kind at all, and the button and the image were not installed.
  a.store("first");
  b.store("second");
  // Records 2, 3 and 4 make no control but keep their numbers, so the list is 5 and the entry 6.
  // They use up no variable either: the list takes a and rows, and the entry takes b, which is why
  // 'second' is shown.
  Open(R"(window size=100,50 font="Arial",8
control 2  at=1,1 text="one"
control 99 at=1,1
control 9  at=1,1 text="button"
control 3  at=1,1 image="x.ico"
control 14 at=1,1 format="10L@s20@"
control 8  at=1,1 picture="s20"
)",
       {&a, &rows, &b});
  EXPECT_EQ(backend.log, (std::vector<std::string>{"string one", "list 5", "entry 6",
                                                   "text 6 'second'", "show window"}));
  EXPECT_EQ(WindowNextEvent(), (Event{EventKind::OpenWindow, 0}));
  SelectControl(1);  // the string cannot take the focus: the list can
  EXPECT_EQ(backend.log.back(), "focus 5");
}

// An empty log shows that the second call neither creates controls again nor shows the window
// again.
TEST_F(WindowOpenTest, OpeningAnOpenWindowChangesNothing) {
  Open("window size=10,10 font=\"Arial\",8\ncontrol 2 at=1,1 text=\"x\"\n", {});
  backend.log.clear();
  WindowOpen(window);
  EXPECT_TRUE(backend.log.empty());
}

using WindowOpenDeathTest = WindowOpenTest;

// Each EXPECT_EXIT runs its statement in a child process, so a definition, a failCreate or a
// removed backend in one check does not reach the next. Each failure ends with exit code 2, and
// the number in brackets tells the kinds apart: 528 for a structure not found, 530 for a garbled
// one, 529 for the others.
TEST_F(WindowOpenDeathTest, FailuresAreRuntimeErrors) {
  // One entry, which needs exactly one text variable. The checks below give it none, a queue, and
  // one too many.
  const std::string ok = "window size=10,10 font=\"Arial\",8\ncontrol 8 at=1,1 picture=\"s20\"\n";
  EXPECT_EXIT(
      {
        WindowDefine(window, "res", "MISSING", {&a});
        WindowOpen(window);
      },
      ::testing::ExitedWithCode(2),
      "Runtime error: Cannot find the window structure MISSING of resource res \\(528\\)");
  EXPECT_EXIT(Open("window size=10,10\n", {}), ::testing::ExitedWithCode(2),
              "Runtime error: The window structure S of resource res is garbled: line 1: the "
              "window needs a font.*\\(530\\)");
  // The dots and stars are patterns: the message is matched as a regular expression, so literal
  // brackets are escaped.
  EXPECT_EXIT(Open(ok, {}), ::testing::ExitedWithCode(2),
              "No variable was given for the value of control 1 .*\\(529\\)");
  EXPECT_EXIT(Open(ok, {&rows}), ::testing::ExitedWithCode(2),
              "Variable 1 does not fit the value of control 1 .*\\(529\\)");
  EXPECT_EXIT(Open(ok, {&a, &b}), ::testing::ExitedWithCode(2),
              "uses 1 variables, not 2 \\(529\\)");
  EXPECT_EXIT(
      {
        backend.failCreate = true;
        Open(ok, {&a});
      },
      ::testing::ExitedWithCode(2), "Cannot create the window of window structure S \\(529\\)");
  EXPECT_EXIT(
      {
        SetWindowBackend(nullptr);
        WindowDefine(window, "res", "S", {&a});
        WindowOpen(window);
      },
      ::testing::ExitedWithCode(2), "No user interface to open the window structure S .*\\(529\\)");
}

// The format shows 20 bytes of each row, but a row here has 5, so showing one would read beyond
// its end. The value variable a holds 20 bytes and fits, which leaves the rows as the only cause
// of the error.
TEST_F(WindowOpenDeathTest, RowsShorterThanTheFormatShowsAreRefused) {
  struct Short {
    char c[5];
  };
  Short buffer{};
  Queue<Short> shortRows{&buffer};
  EXPECT_EXIT(Open("window size=10,10 font=\"Arial\",8\ncontrol 14 at=1,1 format=\"10L@s20@\"\n",
                   {&a, &shortRows}),
              ::testing::ExitedWithCode(2), "are shorter than the text its format shows \\(529\\)");
}

}  // namespace
