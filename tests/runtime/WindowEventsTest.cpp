// The window's event model, played through a fake user-interface layer: each
// case is a script of input batches (one batch is what arrives between two
// waits for input) and the events that the window manager then sees. Every
// case starts with the window open and the focus on control 4, as after the
// window manager has selected its first field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ControlKinds.h"
#include "runtime/Queue.h"
#include "runtime/Window.h"
#include "tests/fakes/FakeWindowBackend.h"

namespace {

// The numbering of the program's own window: strings and the image around a
// list (4), an entry (6) and a button (7).
constexpr const char* kStructure = R"(
window caption="Events" size=201,120 font="Arial",8
control 2  at=63,1   text="Heading"
control 3  at=11,15  size=25,21 image="Test.ico"
control 2  at=55,14  text="Type :"
control 14 at=95,14  size=102,10 drop=5 format="80L~Type~@s20@"
control 2  at=46,29  text="Number :"
control 8  at=95,29  size=101,10 picture="s20"
control 9  at=121,44 size=45,14 text="Press"
control 2  at=7,61   text="Footer"
)";

// The name is 20 bytes long, the length that the list's format shows; mark makes a row longer than
// its shown text.
struct Row {
  Text<20> name;
  uint8_t mark;
};

using Action = std::function<void(WindowInput&)>;

// Returns a step that the script runs later, so the control number is captured by value. The cause
// matters: a move by Input can queue a selected event, while the Activation of FocusBack only
// records where the focus is.
Action FocusBy(int control) {
  return [control](WindowInput& in) { in.FocusMoved(control, FocusCause::Input); };
}
// Focus that the window system gives back: a box closed, the window activated.
Action FocusBack(int control) {
  return [control](WindowInput& in) { in.FocusMoved(control, FocusCause::Activation); };
}
Action Press(int control) {
  return [control](WindowInput& in) { in.ButtonPressed(control); };
}
// Rows count from 1, so row 2 is Beta; row 0 stands for no row chosen.
Action Choose(int control, int row) {
  return [control, row](WindowInput& in) { in.RowChosen(control, row); };
}
Action CloseBox() {
  return [](WindowInput& in) { in.CloseRequested(); };
}
Action Activate() {
  return [](WindowInput& in) { in.Activated(); };
}
Action Move() {
  return [](WindowInput& in) { in.Moved(); };
}
Action Size() {
  return [](WindowInput& in) { in.Sized(); };
}

// Opens a fresh window over three list rows for each test. A test hands its batches to Play, which
// pulls events until the close event and returns them as text to compare.
class WindowEventsTest : public ::testing::Test {
 protected:
  // Must run before a window opens: a record whose kind has no factory installed is left out of
  // the window.
  static void SetUpTestSuite() {
    InstallStringControlFactory();
    InstallImageControlFactory();
    InstallEntryControlFactory();
    InstallButtonControlFactory();
    InstallListControlFactory();
  }

  // InputSequences also calls this between its cases, so it resets the variables itself and does
  // not count on newly built members.
  void SetUp() override {
    backend.structures["test$res/EVENTS"] = kStructure;
    value.blank();
    number.blank();
    buffer.name.blank();
    buffer.mark = 0;
    // Add takes the row from the buffer as it stands, which is why one buffer can serve for all
    // three rows.
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      buffer.name.store(name);
      rows.Add();
    }
    buffer.name.blank();
    // Variables are matched to controls in creation order: the list (4) takes value and rows, the
    // entry (6) takes number. Strings, the image and the button take none.
    WindowDefine(window, "test$res", "EVENTS", {&value, &rows, &number});
    WindowOpen(window);
    // The open event is taken here so that it does not turn up at the head of what Play returns.
    EXPECT_EQ(WindowNextEvent(), (Event{EventKind::OpenWindow, 0}));
    // Control 1 is a string and cannot hold the focus, so the request passes on to the list,
    // control 4. The log is cleared afterwards to leave the opening calls out of a test's
    // comparison.
    SelectControl(1);
    backend.log.clear();
  }

  // Closing also sets the pointer to null. A test that has closed the window itself therefore
  // comes through here with null.
  void TearDown() override { WindowCloseAndDispose(window); }

  // Changes only the text that the fake holds for the control and reports no input. The window
  // finds the change when the focus leaves the entry, so typing alone gives no event.
  Action Type(int control, std::string text) {
    return [this, control, text](WindowInput&) { backend.typed[control] = text; };
  }

  // Reads number, value and the list's choice while the event is being handled. The text thus
  // proves that the variable was stored before its event was handed out, not just at some time
  // before the close.
  std::string Describe(const Event& e) {
    const std::string c = std::to_string(e.control);
    switch (e.kind) {
      case EventKind::Accepted:
        return e.control == 6 ? "accepted 6 '" + std::string(number.clip()) + "'" : "accepted " + c;
      case EventKind::Selected:
        return "selected " + c;
      case EventKind::NewSelection:
        return "new selection " + c + " row " + std::to_string(ListGetChoice(e.control)) +
               " value '" + std::string(value.clip()) + "'";
      case EventKind::OpenWindow:
        return "opened";
      case EventKind::GainFocus:
        return "gain focus";
      case EventKind::CloseWindow:
        return "close";
      case EventKind::Moved:
        return "moved";
      case EventKind::Sized:
        return "sized";
    }
    return "?";
  }

  // Plays the batches and hands out events up to the first close event; `react`
  // runs as the window manager's handler of each event.
  std::vector<std::string> Play(std::vector<FakeWindowBackend::Batch> batches,
                                const std::function<void(const std::string&)>& react = {}) {
    // Replaces whatever an earlier run left in the script.
    backend.script.assign(batches.begin(), batches.end());
    std::vector<std::string> seen;
    // Only a close event ends the loop. An exhausted script leads to one as well: Play({}) returns
    // just "close".
    for (;;) {
      const Event e = WindowNextEvent();
      seen.push_back(Describe(e));
      // Runs before the next wait, so what the handler changes is in place when the window next
      // shows its controls and reads input.
      if (react) react(seen.back());
      if (e.kind == EventKind::CloseWindow) return seen;
    }
  }

  FakeWindowBackend backend;
  Text<20> value;
  Text<20> number;
  Row buffer;
  // Bound to buffer: a row is filled in there and then added.
  Queue<Row> rows{&buffer};
  Window* window = nullptr;
};

// The number and the description serve only to name a failing case in the trace.
struct EventCase {
  int number;
  const char* what;
  std::vector<FakeWindowBackend::Batch> input;
  std::vector<std::string> expected;
};

// Case 9 traced: leaving entry 6 stores "5" and queues accepted 6 and selected 7; the move to 4 in
// the same batch then drops selected 7 and queues selected 4, but accepted 6 stays. In case 19 the
// 19 digits and a 3-byte character make 22 bytes for a variable of 20, so the digits alone are
// kept.
TEST_F(WindowEventsTest, InputSequences) {
  const std::vector<EventCase> cases = {
      {1, "the focus moves to another control", {{FocusBy(6)}}, {"selected 6", "close"}},
      {2,
       "the focus comes back to the control that holds it",
       {{FocusBack(4)}, {FocusBy(4)}},
       {"close"}},
      {3,
       "activation puts the focus elsewhere: recorded, no event",
       {{FocusBack(6)}, {FocusBy(4)}},
       {"selected 4", "close"}},
      {4,
       "passing over a control before its turn drops its selected event",
       {{FocusBy(6), FocusBy(7)}},
       {"selected 7", "close"}},
      {5,
       "away and back before the turn: a move back from another control",
       {{FocusBy(6), FocusBy(4)}},
       {"selected 4", "close"}},
      {6,
       "a changed entry is stored, accepted, then the next control selected",
       {{FocusBy(6)}, {Type(6, "4111"), FocusBy(7)}},
       {"selected 6", "accepted 6 '4111'", "selected 7", "close"}},
      {7,
       "an entry left unchanged reports nothing",
       {{FocusBy(6)}, {FocusBy(7)}},
       {"selected 6", "selected 7", "close"}},
      {8,
       "typing that ends as shown is no change",
       {{FocusBy(6)}, {Type(6, "  "), FocusBy(7)}},
       {"selected 6", "selected 7", "close"}},
      {9,
       "the entry's accepted event outlives a dropped selected event",
       {{FocusBy(6)}, {Type(6, "5"), FocusBy(7), FocusBy(4)}},
       {"selected 6", "accepted 6 '5'", "selected 4", "close"}},
      {10,
       "more than the variable holds is cut",
       {{FocusBy(6)}, {Type(6, "1234567890123456789012345"), FocusBy(7)}},
       {"selected 6", "accepted 6 '12345678901234567890'", "selected 7", "close"}},
      {11,
       "a box over the entry takes nothing from it",
       {{FocusBy(6)}, {Type(6, "9")}, {FocusBack(6)}},
       {"selected 6", "close"}},
      {12,
       "a press of the button that holds the focus",
       {{FocusBy(7)}, {Press(7)}},
       {"selected 7", "accepted 7", "close"}},
      {13,
       "a click on the button: focus first, then the press",
       {{FocusBy(7), Press(7)}},
       {"selected 7", "accepted 7", "close"}},
      {14,
       "a list row chosen: stored, new selection, then accepted",
       {{Choose(4, 2)}},
       {"new selection 4 row 2 value 'Beta'", "accepted 4", "close"}},
      {15,
       "a list with no row chosen",
       {{Choose(4, 0)}},
       {"new selection 4 row 0 value ''", "accepted 4", "close"}},
      {16,
       "the same row chosen again reports again",
       {{Choose(4, 1)}, {Choose(4, 1)}},
       {"new selection 4 row 1 value 'Alpha'", "accepted 4", "new selection 4 row 1 value 'Alpha'",
        "accepted 4", "close"}},
      {17, "a close request ends what the loop sees", {{CloseBox(), Press(7)}}, {"close"}},
      {18,
       "window events in the order reported",
       {{Activate(), Move(), Size()}},
       {"gain focus", "moved", "sized", "close"}},
      {19,
       "a character that would cross the variable's end is left out whole",
       {{FocusBy(6)}, {Type(6, "1234567890123456789\u20ac"), FocusBy(7)}},
       {"selected 6", "accepted 6 '1234567890123456789'", "selected 7", "close"}},
      {20,
       "characters outside ASCII are stored as typed",
       {{FocusBy(6)}, {Type(6, "4\u00e9\u20ac\U0001F600"), FocusBy(7)}},
       {"selected 6", "accepted 6 '4\u00e9\u20ac\U0001F600'", "selected 7", "close"}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.number) + ": " + c.what);
    // The framework's SetUp, or the case before, has left a window open; each case needs its own,
    // with the focus back on control 4.
    TearDown();
    // The fake outlives the window, so text typed in an earlier case would otherwise still be
    // there for entry 6.
    backend.typed.clear();
    // SetUp adds its three rows to whatever the queue holds; without this the second case would
    // start with six.
    rows.Free();
    SetUp();
    EXPECT_EQ(Play(c.input), c.expected);
  }
}

// The warning of a button that gives the focus back to itself: no second
// selected event, neither from SelectControl nor from the box closing; moving
// away and back draws it again.
TEST_F(WindowEventsTest, FocusGivenBackInAHandlerDrawsNoSelectedEvent) {
  int warnings = 0;
  const auto seen =
      Play({{FocusBy(7)}, {FocusBack(7)}, {FocusBy(6)}, {FocusBy(7)}}, [&](const std::string& e) {
        if (e == "selected 7") {
          ++warnings;
          // Control 7 already holds the focus at this point, so asking for it again must queue
          // nothing; otherwise the handler would call itself up without end.
          SelectControl(7);
        }
      });
  EXPECT_EQ(seen, (std::vector<std::string>{"selected 7", "selected 6", "selected 7", "close"}));
  // One for the first move to 7 and one for the return from 6; the focus given back in between
  // adds none.
  EXPECT_EQ(warnings, 2);
}

// The push puts its batch behind the typing batch, which is still waiting when "selected 6" is
// handled. So 77 is typed first and then the focus moves. The entry reports its change, but the
// move to 7 was the program's own and draws no selected event.
TEST_F(WindowEventsTest, SelectControlAwayFromAChangedEntryAcceptsIt) {
  const auto seen = Play({{FocusBy(6)}, {Type(6, "77")}}, [&](const std::string& e) {
    if (e == "selected 6") {
      // The script types next; the handler of the next wait moves the focus.
      backend.script.push_back({[](WindowInput&) { SelectControl(7); }});
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"selected 6", "accepted 6 '77'", "close"}));
}

// A control that cannot take the focus hands the request to the next one that can, and after the
// last the search starts over: 5 is a string and gives 6, 8 is the footer and gives 4. Numbers
// that name no control, 0 and 99, end on 4 too.
TEST_F(WindowEventsTest, SelectControlPassesTheFocusOnInCreationOrder) {
  const struct {
    int asked;
    int focused;
  } cases[] = {{1, 4}, {4, 4}, {5, 6}, {6, 6}, {7, 7}, {8, 4}, {0, 4}, {99, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("SelectControl(" + std::to_string(c.asked) + ")");
    backend.log.clear();
    SelectControl(c.asked);
    // Stops the test here if nothing was logged, since back() on an empty log is undefined.
    ASSERT_FALSE(backend.log.empty());
    EXPECT_EQ(backend.log.back(), "focus " + std::to_string(c.focused));
  }
  // Selecting is no focus move of the user's: nothing was queued.
  EXPECT_EQ(Play({}), (std::vector<std::string>{"close"}));
}

// The first press stores 123 after writing its mark, so the entry's text is shown between the
// first and second marks. The later presses change nothing, and nothing is shown again.
TEST_F(WindowEventsTest, ControlsWhoseVariablesChangedAreShownAfterTheEvent) {
  backend.log.clear();
  int presses = 0;
  Play({{Press(7)}, {Press(7)}, {Press(7)}}, [&](const std::string& e) {
    if (e != "accepted 7") return;
    backend.log.push_back("-- handled");
    if (++presses == 1) number.store("123");
  });
  EXPECT_EQ(backend.log,
            (std::vector<std::string>{"-- handled", "text 6 '123'", "-- handled", "-- handled"}));
}

TEST_F(WindowEventsTest, ListShowsNewRowsAndTheProgramsChoice) {
  backend.log.clear();
  buffer.name.store("Delta");
  rows.Add();
  // Row 4 exists only since the Add above. The display sends the rows before the choice, so the
  // choice finds its row in the list.
  ListSetChoice(4, 4);
  WindowDisplay();
  EXPECT_EQ(backend.log,
            (std::vector<std::string>{"rows 4 'Alpha' 'Beta' 'Gamma' 'Delta'", "choice 4 4"}));
  EXPECT_EQ(ListGetChoice(4), 4);

  backend.log.clear();
  ListSetChoice(4, 9);  // a row the list does not hold: none
  WindowDisplay();
  WindowDisplay();  // unchanged: nothing shown again
  EXPECT_EQ(backend.log, (std::vector<std::string>{"choice 4 0"}));
  EXPECT_EQ(ListGetChoice(4), 0);

  rows.Free();  // the rows go, and with them the choice
  // With no rows left, even a choice that was in range before becomes 0.
  ListSetChoice(4, 2);
  EXPECT_EQ(ListGetChoice(4), 0);
  // 5 is the list's drop value in the structure; control 6 is an entry, not a list, and gives 0.
  EXPECT_EQ(ListDropRows(4), 5);
  EXPECT_EQ(ListDropRows(6), 0);
  // Takes effect at once, without a WindowDisplay.
  ListSetScrollBar(4, true);
  EXPECT_EQ(backend.log.back(), "scroll bar 4 on");
}

// A list whose format shows fewer bytes than its rows hold shows each row cut
// at a character boundary, and a chosen row is stored as shown.
TEST_F(WindowEventsTest, ListShowsItsRowsCutAtACharacterBoundary) {
  WindowCloseAndDispose(window);
  std::string narrow = kStructure;
  // The signs around s20 keep the search to the list's format, so the entry's picture "s20" stays
  // as it is. The 5 is the length of "@s20@".
  narrow.replace(narrow.find("@s20@"), 5, "@s6@");
  backend.structures["test$res/NARROW"] = narrow;
  rows.Free();
  // At 6 bytes: the first row has 7, and its 2-byte last character would cross the edge, leaving
  // 5. The second has exactly 6 and stays whole. The third has 4 plus 3 and keeps 4. The fourth is
  // 2 plus 3 plus 1 and fits.
  for (const char* name : {"abcde\u00e9", "abcd\u00e9", "abcd\u20ac", "ab\u20acd"}) {
    buffer.name.store(name);
    rows.Add();
  }
  WindowDefine(window, "test$res", "NARROW", {&value, &rows, &number});
  WindowOpen(window);
  EXPECT_EQ(WindowNextEvent(), (Event{EventKind::OpenWindow, 0}));
  // Searched for rather than compared as a whole, because opening the window logs other calls too.
  EXPECT_NE(std::find(backend.log.begin(), backend.log.end(),
                      "rows 4 'abcde' 'abcd\u00e9' 'abcd' 'ab\u20acd'"),
            backend.log.end());
  EXPECT_EQ(Play({{Choose(4, 1)}}), (std::vector<std::string>{"new selection 4 row 1 value 'abcde'",
                                                              "accepted 4", "close"}));
}

// The first query names the control of a selected or accepted event, the second only that of an
// accepted one. Both go back to 0 for events of the window itself, so an earlier control does not
// linger.
TEST_F(WindowEventsTest, FieldQueriesFollowTheCurrentEvent) {
  std::vector<std::string> fields;
  Play({{FocusBy(7)}, {Press(7)}, {Activate()}}, [&](const std::string& e) {
    fields.push_back(e + ": " + std::to_string(EventControlField()) + "," +
                     std::to_string(AcceptedControlField()));
  });
  EXPECT_EQ(fields, (std::vector<std::string>{"selected 7: 7,0", "accepted 7: 7,7",
                                              "gain focus: 0,0", "close: 0,0"}));
}

// The depth goes 1, 2, 1, 0: only the first show and the restore that reaches 0 get to the
// backend. The third restore has no show to match and does nothing.
TEST_F(WindowEventsTest, WaitCursorCallsNest) {
  backend.log.clear();
  ShowWaitCursor();
  ShowWaitCursor();
  RestoreCursor();
  RestoreCursor();
  RestoreCursor();
  EXPECT_EQ(backend.log, (std::vector<std::string>{"wait cursor", "cursor restored"}));
}

// A loop that runs until the close event therefore ends even when there is no window to wait for.
TEST_F(WindowEventsTest, NoOpenWindowGivesACloseEventAtOnce) {
  WindowCloseAndDispose(window);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(WindowNextEvent(), (Event{EventKind::CloseWindow, 0}));
  EXPECT_EQ(EventControlField(), 0);
}

}  // namespace
