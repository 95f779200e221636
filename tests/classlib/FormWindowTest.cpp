// The window manager over a fake user interface: the order of its stages, the
// dispatch of events to the window's operations and then to the drop-down
// lists, the opened handling and the base shut-down.
#include "classlib/FormWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ControlKinds.h"
#include "runtime/Window.h"
#include "tests/fakes/FakeWindowBackend.h"

namespace {

// Shared by the recording lists and the test window, so its order shows how their calls
// interleave. SetUp clears it before each test.
std::vector<std::string> trace;

// Events name controls by their place in this list, counted from 1: the heading is 1, the button
// One is 2 and Two is 3.
constexpr const char* kStructure = R"(
window caption="Form" size=100,60 font="Arial",8
control 2  at=1,1 text="Heading"
control 9  at=1,10 size=20,10 text="One"
control 9  at=1,20 size=20,10 text="Two"
)";

class RecordingList : public FormDropList {
 public:
  explicit RecordingList(std::string name, uint8_t level = LEVEL_BENIGN)
      : name_(std::move(name)), level_(level) {}
  // Records the event as kind/control, with the kind as its number, so the expected strings depend
  // on the numeric values of EventKind. A level other than LEVEL_BENIGN keeps the lists added
  // later from seeing the event.
  uint8_t ListDispatchEvent(const Event& event) override {
    trace.push_back(name_ + " sees " + std::to_string(static_cast<int>(event.kind)) + "/" +
                    std::to_string(event.control));
    return level_;
  }
  void ListFill(bool force) override { trace.push_back(name_ + (force ? " refilled" : " filled")); }
  void ListShutDown() override { trace.push_back(name_ + " shut down"); }

 private:
  std::string name_;
  uint8_t level_;
};

class TestWindow : public FormWindow {
 public:
  // The base set-up goes first, and its failure ends the method before a window exists. setUpLevel
  // is returned only after the window is open and the lists are added, so a test that sets it gets
  // a failure with a window left for WinShutDown to dispose of.
  uint8_t WinSetUp() override {
    trace.push_back("set-up");
    const uint8_t level = WinSetUpBase();
    if (level != LEVEL_BENIGN) return level;
    FIRSTFIELD = 1;
    WinAddToolbar(toolbar);
    if (window == nullptr) WindowDefine(window, "res", "FORM", {});
    WindowOpen(window);
    for (RecordingList* list : lists) WinAddDropList(*list);
    return setUpLevel;
  }
  // The base part shuts the lists down before the trace line is written, so their lines stand
  // ahead of "shut-down" in the expected traces. The level of the base part is kept and returned
  // after the window is disposed of.
  uint8_t WinShutDown() override {
    const uint8_t level = WinShutDownBase();
    trace.push_back("shut-down " + std::to_string(level));
    WindowCloseAndDispose(window);
    return level;
  }
  // A level from the base handling wins over handlerLevel, which is returned only when the base
  // gave LEVEL_BENIGN. The trace line is written in both cases.
  uint8_t WinOnAccepted() override {
    const uint8_t level = WinOnAcceptedBase();
    trace.push_back("accepted " + std::to_string(EventControlField()));
    return level == LEVEL_BENIGN ? handlerLevel : level;
  }
  uint8_t WinOnSelected() override {
    trace.push_back("selected " + std::to_string(EventControlField()));
    return WinOnSelectedBase();
  }

  ToolbarRouter toolbar;
  // Pointers to lists that belong to the test. They must live until WinRun returns, since its
  // shut-down still calls them.
  std::vector<RecordingList*> lists;
  Window* window = nullptr;
  uint8_t setUpLevel = LEVEL_BENIGN;
  uint8_t handlerLevel = LEVEL_BENIGN;
};

class FormWindowTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the control factories are in place before a
  // window is defined from kStructure.
  static void SetUpTestSuite() {
    InstallStringControlFactory();
    InstallButtonControlFactory();
  }
  void SetUp() override {
    trace.clear();
    // The key joins the two names that TestWindow gives to WindowDefine, "res" and "FORM".
    backend.structures["res/FORM"] = kStructure;
  }

  FakeWindowBackend::Batch Do(std::function<void(WindowInput&)> action) { return {action}; }

  FakeWindowBackend backend;
};

// Focusing field 2 by activation leaves no line in the trace, while the move to 3 by input gives
// "selected 3" and then 1/3 in each list. The press gives "accepted 3" and then 0/3. The close
// event follows once the script has run out, with no batch asking for it.
TEST_F(FormWindowTest, RunsSetUpLoopAndShutDownAndDispatchesToTheWindowFirst) {
  RecordingList first("first"), second("second");
  TestWindow form;
  form.lists = {&first, &second};
  backend.script = {
      Do([](WindowInput& in) { in.FocusMoved(2, FocusCause::Activation); }),
      Do([](WindowInput& in) { in.FocusMoved(3, FocusCause::Input); }),
      Do([](WindowInput& in) { in.ButtonPressed(3); }),
  };
  EXPECT_EQ(form.WinRun(), LEVEL_BENIGN);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "set-up",
                       // the opened event: lists filled, then the first field selected
                       "first filled", "second filled", "first sees 3/0", "second sees 3/0",
                       "selected 3", "first sees 1/3", "second sees 1/3",  //
                       "accepted 3", "first sees 0/3", "second sees 0/3",  //
                       "first sees 5/0", "second sees 5/0",                // the close event
                       "first shut down", "second shut down", "shut-down 0"}));
  // SelectControl(1) passed the focus from the heading to the first button.
  EXPECT_NE(std::find(backend.log.begin(), backend.log.end(), "focus 2"), backend.log.end());
  EXPECT_EQ(form.DEAD, 1);
  EXPECT_EQ(form.INITED & 1, 1);
  EXPECT_EQ(form.FILEDROPS, nullptr);
  EXPECT_EQ(form.toolbar.LIST, nullptr);
}

// Levels stop only the dispatch of events: both lists are still filled and shut down. The press on
// 2 leaves "accepted 2" but no "second sees 0/2", because handlerLevel ends it in the window,
// whereas 3/0 and 5/0 get as far as the second list.
TEST_F(FormWindowTest, ANonZeroLevelKeepsLaterListsFromTheEvent) {
  RecordingList second("second", LEVEL_USER), third("third");
  TestWindow form;
  form.lists = {&second, &third};
  form.handlerLevel = LEVEL_USER;
  backend.script = {Do([](WindowInput& in) { in.ButtonPressed(2); })};
  form.WinRun();
  // The window's accepted operation stops the press; the second list stops
  // every other event before the third sees it.
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "set-up", "second filled", "third filled", "second sees 3/0", "accepted 2",
                       "second sees 5/0", "second shut down", "third shut down", "shut-down 0"}));
}

// WinRun returns the level of the failed set-up, LEVEL_PROGRAM, although the shut-down after it
// gives 0. No fill or event line appears between the two stages.
TEST_F(FormWindowTest, AFailedSetUpSkipsTheLoopButNotTheShutDown) {
  TestWindow form;
  form.setUpLevel = LEVEL_PROGRAM;
  EXPECT_EQ(form.WinRun(), LEVEL_PROGRAM);
  EXPECT_EQ(trace, (std::vector<std::string>{"set-up", "shut-down 0"}));
}

TEST_F(FormWindowTest, GainFocusBeforeTheOpenedEventRunsTheOpenedHandlingOnce) {
  RecordingList list("list");
  TestWindow form;
  // Set by hand, because this test calls the base set-up directly and so passes by
  // TestWindow::WinSetUp, which normally sets it. The events too are handed straight to the
  // handler, without WinRun or a script.
  form.FIRSTFIELD = 1;
  form.WinSetUpBase();
  form.WinAddDropList(list);
  form.WinOnWindowEvent(Event{EventKind::GainFocus, 0});
  form.WinOnWindowEvent(Event{EventKind::OpenWindow, 0});
  form.WinOnWindowEvent(Event{EventKind::GainFocus, 0});
  // Makes a fill come with force true, traced as "list refilled". The flag is back at 0 at the
  // end, so one request gives one forced fill: five events leave three lines, and just one of them
  // is forced.
  form.FORCEDRESET = 1;
  form.WinOnWindowEvent(Event{EventKind::GainFocus, 0});
  form.WinOnWindowEvent(Event{EventKind::Moved, 0});
  EXPECT_EQ(trace, (std::vector<std::string>{"list filled", "list filled", "list refilled"}));
  EXPECT_EQ(form.FORCEDRESET, 0);
  form.WinShutDownBase();
}

// A shut-down without a set-up gives LEVEL_NOTIFY and leaves DEAD at 0. After a set-up the first
// call gives LEVEL_BENIGN and the next LEVEL_NOTIFY again, with the list shut down a single time,
// so callers may repeat the call.
TEST_F(FormWindowTest, BaseShutDownGivesNotifyWhenNeverSetUpOrAlreadyDown) {
  RecordingList list("list");
  TestWindow form;
  EXPECT_EQ(form.WinShutDownBase(), LEVEL_NOTIFY);
  EXPECT_EQ(form.DEAD, 0);

  form.REQUEST = 2;
  form.WinSetUpBase();
  // The base set-up keeps a copy of REQUEST as it stood on entry, here 2.
  EXPECT_EQ(form.ORIGINALREQUEST, 2);
  form.WinAddDropList(list);
  EXPECT_EQ(form.WinShutDownBase(), LEVEL_BENIGN);
  EXPECT_EQ(form.WinShutDownBase(), LEVEL_NOTIFY);
  EXPECT_EQ(trace, (std::vector<std::string>{"list shut down"}));
}

// The target receives the pointer held in VCRREQUEST, so it reads 7 from the test's own variable.
// Once the toolbar is shut down, an accepted event still gives LEVEL_BENIGN but reaches no target,
// and seen stays at one entry.
TEST_F(FormWindowTest, TheToolbarHandsAcceptedEventsToItsTargets) {
  TestWindow form;
  int32_t vcr = 7;
  form.VCRREQUEST = &vcr;
  form.WinAddToolbar(form.toolbar);
  std::vector<std::string> seen;
  form.toolbar.LIST->push_back([&](const Event& event, int32_t* request) {
    seen.push_back(std::to_string(static_cast<int>(event.kind)) + " vcr " +
                   std::to_string(*request));
  });
  EXPECT_EQ(form.WinOnAcceptedBase(), LEVEL_BENIGN);
  EXPECT_EQ(seen, (std::vector<std::string>{"0 vcr 7"}));
  form.toolbar.ToolbarShutDown();
  form.toolbar.ToolbarShutDown();
  EXPECT_EQ(form.WinOnAcceptedBase(), LEVEL_BENIGN);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
