/*
 * Checks how a program starts, halts and reports errors, which versions it accepts, and how its
 * settings are read. The tests that end the process run in a death-test child, so the parent can
 * compare only the exit code and what the child wrote to stderr. Module steps and exit procedures
 * append to one shared trace, which a module's own exit step prints before the child is gone.
 */
#include "runtime/Program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fakes/PrintingMessageBoxes.h"
#include "tests/fakes/RecordingMessageBoxes.h"

namespace {

std::vector<std::string> trace;

// Any flag other than INIT_START is recorded as an exit, so "A" gives "A start" or "A exit".
void Record(std::string what, int flag) {
  trace.push_back(what + (flag == INIT_START ? " start" : " exit"));
}
void High(int flag) {
  Record("high", flag);
}
void ProgramA(int flag) {
  Record("A", flag);
}
void ProgramB(int flag) {
  Record("B", flag);
}
void Library(int flag) {
  Record("lib", flag);
}
void Highest(int flag) {
  Record("highest", flag);
}

// The rows are out of priority order on purpose, and three share priority 5, so both the sorting
// and the handling of ties show in the result.
const ModuleInitializer kTable[] = {
    {"A", 5, ProgramA},  {"high", 50, High},        {"B", 5, ProgramB},
    {"lib", 5, Library}, {"highest", 100, Highest},
};

TEST(ModuleOrderTest, HighestPriorityFirstThenTableOrder) {
  std::vector<std::string> names;
  for (const auto& m : ModuleStartOrder(kTable)) names.emplace_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"highest", "high", "A", "B", "lib"}));
}

void ExitProcedureOne() {
  Record("exitproc1", INIT_EXIT);
}
void ExitProcedureTwo() {
  Record("exitproc2", INIT_EXIT);
}

// The halt prints the trace, so the parent can check the order of the steps.
void PrintTraceAtExit(int flag) {
  if (flag != INIT_EXIT) return;
  for (const auto& line : trace) std::fprintf(stderr, "%s;", line.c_str());
}

TEST(ProgramHaltTest, RunsExitProceduresNewestFirstThenExitStepsInReverse) {
  const auto run = [] {
    // With priority 200 "print" starts first and therefore exits last, when the trace is complete.
    // It records nothing itself, so the expected text does not contain it.
    const ModuleInitializer table[] = {{"print", 200, PrintTraceAtExit},
                                       {"A", 5, ProgramA},
                                       {"high", 50, High},
                                       {"B", 5, ProgramB},
                                       {"lib", 5, Library}};
    RuntimeStartup(ModuleDescriptor{table}, nullptr);
    AddExitProcedure(ExitProcedureOne);
    AddExitProcedure(ExitProcedureTwo);
    ProgramHalt(7);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(7),
              "high start;A start;B start;lib start;exitproc2 exit;exitproc1 exit;"
              "lib exit;B exit;A exit;high exit;");
}

TEST(ProgramHaltTest, MessageIsShownInHaltBox) {
  const auto run = [] {
    const ModuleInitializer table[] = {{"print", 1, [](int flag) {
                                          if (flag == INIT_EXIT) std::fprintf(stderr, "exit step");
                                        }}};
    RuntimeStartup(ModuleDescriptor{table}, nullptr);
    // Lives until the halt inside this scope, so the box text reaches stderr, where the parent can
    // match it.
    PrintingMessageBoxes boxes;
    ProgramHalt(EXIT_FATAL, "File Access Error");
  };
  // The pattern has the box directly before "exit step": the message is shown before the modules'
  // exit steps run.
  EXPECT_EXIT(run(), testing::ExitedWithCode(1), "\\[Halt\\|File Access Error\\]exit step");
}

TEST(RuntimeErrorTest, ShowsRuntimeErrorBoxAndExitsWithTwo) {
  const auto run = [] {
    PrintingMessageBoxes boxes;
    RuntimeError(529, "The window could not be created");
  };
  // The error number 529 appears only in the text; the exit code is 2.
  EXPECT_EXIT(run(), testing::ExitedWithCode(2),
              "\\[Runtime error\\|The window could not be created \\(529\\)\\]");
}

TEST(VersionCheckTest, AcceptsSameVersionUpToOwnRelease) {
  struct Case {
    int version, release, sub;
    BuildKind kind;
    int expected;
  };
  // 1: the exact version; 2: an older release, any sub-release; 3: a newer
  // sub-release of the same release; 4: a newer release; 5, 6: another version;
  // 7: a beta of an older release; 8: a beta of this release.
  const Case cases[] = {
      {5, 2, 0, BuildKind::Release, 1}, {5, 1, 9, BuildKind::Release, 1},
      {5, 2, 7, BuildKind::Release, 1}, {5, 3, 0, BuildKind::Release, 0},
      {4, 2, 0, BuildKind::Release, 0}, {6, 0, 0, BuildKind::Release, 0},
      {5, 1, 0, BuildKind::Beta, 0},    {5, 2, 0, BuildKind::Beta, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A new recorder for each case keeps the box count to this one call: none when accepted, one
    // when refused.
    RecordingMessageBoxes boxes;
    EXPECT_EQ(RuntimeVersionCheck(c.version, c.release, c.sub, c.kind), c.expected)
        << "case " << i + 1;
    EXPECT_EQ(boxes.boxes.size(), c.expected == 1 ? 0u : 1u) << "case " << i + 1;
  }
}

TEST(VersionCheckTest, RefusalNamesBothVersions) {
  RecordingMessageBoxes boxes;
  ASSERT_EQ(RuntimeVersionCheck(5, 3, 1), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("5.3.1"), std::string::npos);
  EXPECT_NE(boxes.boxes[0].text.find("5.2.0"), std::string::npos);
}

TEST(FirstUseInitTest, ReadsEnvFileOnceAndPassesOverGarbage) {
  char self[4096] = {};
  // readlink adds no terminating zero, so the array starts zeroed and its last byte is held back.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string envFile = std::string(self) + ".ENV";
  {
    std::ofstream out(envFile, std::ios::binary);
    // Holds a line without "=", one with an empty name, a valid setting ending in CR LF, and a
    // 70000-character line with no line end. The CR must not become part of the value.
    out << "\x01\xff\xfe garbage\n=novalue\nLOCALE=de_DE\r\n" << std::string(70000, 'x');
  }
  RuntimeFirstUseInit();
  {
    // Opening the file truncates it, so a second read would find only fr_FR and the check below
    // would fail.
    std::ofstream out(envFile, std::ios::binary);
    out << "LOCALE=fr_FR\n";
  }
  RuntimeFirstUseInit();  // once per process: the second call reads nothing
  std::remove(envFile.c_str());
  EXPECT_EQ(RuntimeEnvSetting("LOCALE", "none"), "de_DE");
  EXPECT_EQ(RuntimeEnvSetting("absent", "none"), "none");
}

}  // namespace
