/*
 * Checks the program's module initialisers: the order in which the image's module table starts
 * them, the values the start steps leave in the global records, and what start-up and the exit
 * step leave in the rule list. The tests that call a step directly work on globals shared by the
 * whole test process, so they first fill them with values the step has to clear. The start-up test
 * runs in a child process, because it needs a rule list that no other test has touched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "app/Globals.h"
#include "app/RuleList.h"
#include "runtime/Program.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ModuleInitTest, ProgramInitialisersRunFirstAmongPriorityFive) {
  std::vector<std::string> fives;
  // The first module may have a priority of 1000 at most, and each later one may equal but not
  // exceed the one before it.
  int lastPriority = 1000;
  for (const auto& module : ModuleStartOrder(ImageModuleTable())) {
    EXPECT_LE(module.priority, lastPriority) << module.name;
    lastPriority = module.priority;
    if (module.priority == 5)
      fives.emplace_back(module.name);
    else
      EXPECT_GT(module.priority, 5) << "only priority 5 is the lowest";
  }
  // Stops the test on a wrong count, because the lines below index up to fives[7], the last of
  // eight.
  ASSERT_EQ(fives.size(), 8u);
  EXPECT_EQ(fives[0], "InitObjectTables");
  EXPECT_EQ(fives[1], "InitModuleData");
  EXPECT_EQ(fives[2], "RegisterControlKinds");
  EXPECT_EQ(fives[7], "file layer");
}

TEST(ModuleInitTest, StartStateIsBlankTextsAndZeros) {
  CardNumber.store("4111111111111111");
  SelectedCardType.store("VISA");
  CardTypeRec.CARDTYPE.store("VISA");
  CardTypeRec.MOD10CHECK = 1;
  PrefixRec.CARDTYPE.store("VISA");
  PrefixRec.PREFIXNO.store("4");
  PrefixRec.NUMBERLENGTH = 16;
  GlobalRequest = 2;
  VcrRequest = 9;

  InitObjectTables(INIT_START);
  InitModuleData(INIT_START);

  EXPECT_EQ(CardNumber.view(), std::string(20, ' '));
  EXPECT_EQ(SelectedCardType.view(), std::string(20, ' '));
  EXPECT_EQ(CardTypeRec.CARDTYPE.view(), std::string(20, ' '));
  EXPECT_EQ(CardTypeRec.MOD10CHECK, 0);
  EXPECT_EQ(PrefixRec.CARDTYPE.view(), std::string(20, ' '));
  EXPECT_EQ(PrefixRec.PREFIXNO.view(), std::string(10, ' '));
  EXPECT_EQ(PrefixRec.NUMBERLENGTH, 0);
  EXPECT_EQ(GlobalRequest, 0);
  EXPECT_EQ(VcrRequest, 0);
}

// No start step touches the rule list, so its start state is what the
// program's whole start-up leaves in a process where nothing else has used
// it: empty, and bound to the rule buffer that the rebuild fills. The start-up
// touches no file either.
TEST(ModuleInitTest, StartUpLeavesTheRuleListEmptyAndTouchesNoFile) {
  TempDir dir;
  const ChildRun run = InChild([&] {
    // Each step returns its own code, 2, 3 or 4, so the exit code names the step that failed.
    if (chdir(dir.path().c_str()) != 0) return 2;
    RuntimeStartup(ModuleDescriptor{ImageModuleTable()}, nullptr);
    if (RuleList.Records() != 0) return 3;
    RuleBuffer.NUMPREFIX.store("4");
    // Add takes its row from RuleBuffer; reading "4" back from row 1 proves the binding.
    RuleList.Add();
    return RuleList.Records() == 1 && RuleList.At(1)->NUMPREFIX.clip() == "4" ? 0 : 4;
  });
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(dir.listing(), "");
}

TEST(ModuleInitTest, ExitStepReleasesTheRuleList) {
  RuleBuffer.NUMPREFIX.store("4");
  RuleList.Add();
  RuleList.Add();
  InitModuleData(INIT_EXIT);
  EXPECT_EQ(RuleList.Records(), 0u);
}

}  // namespace
