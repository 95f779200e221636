/*
 * Runs the QEL_OLD_RUNTIME program in a temporary directory and expects a version refusal: a text
 * on standard error, yet exit code zero.
 */
#include <gtest/gtest.h>

#include "tests/fakes/ChildProcess.h"
#include "tests/fakes/TempDir.h"

namespace {

TEST(ProcessTest, VersionRefusalEndsWithZeroAndTouchesNoFile) {
  TempDir dir;
  const ChildResult result = RunChild(QEL_OLD_RUNTIME, dir.path().string());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(dir.listing(), "");
  EXPECT_NE(result.stderrText.find("needs runtime version 5.2.0"), std::string::npos)
      << result.stderrText;
}

}  // namespace
