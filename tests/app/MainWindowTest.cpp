// The main window procedure with the real window structure and data file,
// on a scripted user-interface layer: what the window shows, which answers it
// gives, and the state it leaves behind; and the window manager's own set-up
// and shut-down, called as WinRun calls them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Dictionary.h"
#include "app/Entry.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/RuleList.h"
#include "runtime/Thread.h"
#include "runtime/Window.h"
#include "tests/app/WindowProgramTest.h"
#include "tests/fakes/FakeWindowBackend.h"
#include "tests/fakes/RecordingMessageBoxes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DataFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

class MainWindowTest : public WindowProgramTest {
 protected:
  // The names in PROCNAMES, each with "(this thread)" when the running thread
  // registered it.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ProcNameRow& row : *Errors.PROCNAMES()) {
      names.push_back(row.NAME + (row.THREAD == ThreadNumber() ? " (this thread)" : ""));
    }
    return names;
  }
  // Uses of each table and whether it is open on disk: "prefix P/card type C".
  static std::string Uses() {
    auto uses = [](const FileAccess* file) {
      const FileStateRow* row = file->StateRow();
      if (row == nullptr) return std::string("none");
      return std::to_string(row->OPENED) + (row->USED == 1 ? " on disk" : " closed");
    };
    return "prefix " + uses(PrefixFileRef) + "/card type " + uses(CardTypeFileRef);
  }
};

TEST_F(MainWindowTest, ListsCardTypesInRecordOrderAndJudgesTheChosenType) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  backend_.script = {Choose(2), TypeAndGoToButton("5555555555554444"), Press(),
                     TypeAndGoToButton("5555555555554445"), Press()};
  Morvane();
  EXPECT_TRUE(
      Logged("rows 4 'Visa' 'Mastercard' 'American Express' 'Discover' 'Diners Club' 'JCB'"))
      << testing::PrintToString(backend_.log);
  EXPECT_TRUE(Logged("scroll bar 4 on"));
  EXPECT_EQ(BoxCaptions(), (Captions{"Verified", "Not Verified"}));
  EXPECT_EQ(SelectedCardType.clip(), "Mastercard");
  // The rule list was rebuilt after the last press: every Mastercard row of
  // the demo data, in the order of the prefix table's key, and nothing else.
  const std::vector<std::string> prefixes{"51",   "52",   "53",   "54",   "55",   "2221", "2222",
                                          "2223", "2224", "2225", "2226", "2227", "2228", "2229",
                                          "223",  "224",  "225",  "226",  "227",  "228",  "229",
                                          "23",   "24",   "25",   "26",   "270",  "271",  "2720"};
  std::vector<std::string> rules;
  for (size_t i = 1; i <= RuleList.Records(); ++i) {
    const RuleRow& rule = *RuleList.At(i);
    rules.push_back(std::string(rule.CARDTYPE.clip()) + " " + std::string(rule.NUMPREFIX.clip()) +
                    " " + std::to_string(rule.NUMLENGTH) + " " + std::to_string(rule.MOD10RULE));
  }
  std::vector<std::string> expected;
  for (const std::string& prefix : prefixes) expected.push_back("Mastercard " + prefix + " 16 1");
  EXPECT_EQ(rules, expected);
}

// Closing right after the window has opened: while it is open the procedure's
// name is registered and both tables are open; afterwards neither.
TEST_F(MainWindowTest, ShutDownClosesBothTablesAndRemovesTheProcedureName) {
  std::vector<std::string> namesWhileOpen;
  std::string usesWhileOpen;
  backend_.script = {{[&](WindowInput&) {
    namesWhileOpen = Names();
    usesWhileOpen = Uses();
  }}};
  Morvane();
  EXPECT_EQ(namesWhileOpen, std::vector<std::string>{"Morvane (this thread)"});
  EXPECT_EQ(usesWhileOpen, "prefix 2 on disk/card type 2 on disk");
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(Uses(), "prefix 0 closed/card type 0 closed");
  EXPECT_TRUE(std::filesystem::exists(dir_.file("MORVANE.RDB")));
  EXPECT_TRUE(Logged("list 4"));
  EXPECT_TRUE(Logged("focus 4"));
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The main procedure's state for one window, made as Morvane makes it and
// released as it releases it, for the tests that call the window manager's
// set-up and shut-down themselves.
class Procedure {
 public:
  Procedure() : manager(*(state.windowManager = std::make_unique<MainWindow>())) {
    state.rowBuffer = std::make_unique<DropListRow>();
    state.queue.Bind(state.rowBuffer.get());
    WindowDefine(state.window, "qel$qel002", "P1$WINDOW",
                 {&CardTypeRec.CARDTYPE, &state.queue, &CardNumber});
    manager.state = &state;
  }
  ~Procedure() {
    WindowCloseAndDispose(state.window);
    CardTypeView.ViewClose();
    QueueRelease(state.queue);
  }
  Procedure(const Procedure&) = delete;
  Procedure& operator=(const Procedure&) = delete;

  ProcedureState state;
  MainWindow& manager;
};

TEST_F(MainWindowTest, SetUpLeavesTheWindowReadyForItsFirstEvent) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  Procedure p;
  GlobalRequest = 2;
  ASSERT_EQ(p.manager.WinSetUp(), LEVEL_BENIGN);

  EXPECT_EQ(Names(), std::vector<std::string>{"Morvane (this thread)"});
  EXPECT_EQ(Uses(), "prefix 2 on disk/card type 2 on disk");
  EXPECT_EQ(p.state.tablesOpened, 1);
  EXPECT_EQ(p.manager.REQUEST, 2);  // the global request as the set-up found it
  EXPECT_EQ(GlobalRequest, 0);
  EXPECT_EQ(p.manager.FIRSTFIELD, 1);
  EXPECT_EQ(p.manager.ERRORS, &Errors);
  EXPECT_EQ(p.manager.VCRREQUEST, &VcrRequest);
  EXPECT_EQ(p.manager.TOOLBAR, &p.state.toolbar);
  // The list is configured and registered, but the opened event that fills
  // it and moves the focus onto it has not been handled yet.
  ASSERT_NE(p.manager.FILEDROPS, nullptr);
  EXPECT_EQ(*p.manager.FILEDROPS, std::vector<FormDropList*>{&p.state.dropList});
  EXPECT_EQ(p.state.dropList.LISTCONTROL, 4);
  EXPECT_EQ(p.state.dropList.LOADED, 0);
  EXPECT_EQ(p.state.queue.Records(), 0u);
  EXPECT_EQ(p.manager.INITED & 1, 0);
  EXPECT_TRUE(Logged("show window"));
  EXPECT_FALSE(Logged("focus 4"));
  EXPECT_TRUE(boxes_.boxes.empty());

  EXPECT_EQ(p.manager.WinShutDown(), LEVEL_BENIGN);
}

// A second shut-down finds the window shut down: it closes nothing more and
// removes no name, here a caller's own name and its own use of the tables.
TEST_F(MainWindowTest, ShutDownUndoesTheSetUpAndASecondOneChangesNothing) {
  Procedure p;
  ASSERT_EQ(p.manager.WinSetUp(), LEVEL_BENIGN);
  EXPECT_EQ(p.manager.WinShutDown(), LEVEL_BENIGN);
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(Uses(), "prefix 0 closed/card type 0 closed");
  EXPECT_EQ(p.manager.DEAD, 1);
  EXPECT_EQ(p.manager.FILEDROPS, nullptr);

  ErrorsPushPopProcName(Errors, "Caller", ProcNameAction::Add);
  PrefixRelationsRef->RelOpenAll(0);
  EXPECT_EQ(p.manager.WinShutDown(), LEVEL_NOTIFY);
  EXPECT_EQ(Names(), std::vector<std::string>{"Caller (this thread)"});
  EXPECT_EQ(Uses(), "prefix 1 on disk/card type 1 closed");
  PrefixRelationsRef->RelCloseAll(0);
  ErrorsPushPopProcName(Errors, "", ProcNameAction::Remove);
}

// A message-box backend that writes each box to standard error with the name
// of the procedure that is running when it shows.
class NamingBoxes : public MessageBoxBackend {
 public:
  NamingBoxes() { SetMessageBoxBackend(this); }
  ~NamingBoxes() override { SetMessageBoxBackend(nullptr); }
  int Show(const MessageBoxRequest& request) override {
    std::fprintf(stderr, "%s: %s (in %s)\n", request.caption.c_str(), request.text.c_str(),
                 Errors.Procedure().c_str());
    return 1;
  }
};

// A data file that may only be read: the notice for the prefix table comes
// first, so that table is opened first, and both come while the procedure's
// name is registered. The window then opens as usual.
TEST_F(MainWindowTest, SetUpOpensThePrefixTableFirstWhileTheProcedureIsNamed) {
  ASSERT_TRUE(testdata::MakeDemoDataFile(dir_.path().string()));
  chmod(dir_.file("MORVANE.RDB").c_str(), 0444);
  chmod(dir_.path().c_str(), 0755);
  const ChildRun run = InChild(
      [this] {
        NamingBoxes boxes;
        Morvane();
        return Logged(
                   "rows 4 'Visa' 'Mastercard' 'American Express' 'Discover' 'Diners Club' "
                   "'JCB'")
                   ? 0
                   : 1;
      },
      Rights::Unprivileged);
  if (run.exitCode == 77) GTEST_SKIP() << "cannot give up root's rights here";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText,
            "Access Denied: Could not get write access to MORVANE\\!CCP so trying read-only. "
            "(in Morvane)\n"
            "Access Denied: Could not get write access to MORVANE\\!CCT so trying read-only. "
            "(in Morvane)\n");
}

}  // namespace
