// qel linked against an older runtime than it was built for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "tests/session/SessionData.h"
#include "tests/support/TempDir.h"

namespace {

using player::Script;
void Qel() {
  EntryPoint();
}

TEST(VersionSessionTest, VersionRefusalShowsTheRuntimeBoxEndsWithOneAndTouchesNoFile) {
  TempDir dir;
  const auto result = player::RunSession(Script{}.WaitForBox("Runtime version"), Qel,
                                         session::Options(dir.path().string()));
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  // Stops the test when the log does not hold exactly one line, so that `log[0]` below is never
  // read from an empty vector.
  ASSERT_EQ(result.log.size(), 1u);
  EXPECT_NE(result.log[0].find("needs runtime version 5.2.0"), std::string::npos);
  EXPECT_NE(result.log[0].find("This is runtime version 5.1.3"), std::string::npos);
  // A normal start leaves MORVANE.RDB and qel.INI here, so an empty listing shows that the refusal
  // came before either was created.
  EXPECT_EQ(dir.listing(), "");
}

}  // namespace
