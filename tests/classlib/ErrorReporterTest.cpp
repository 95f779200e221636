/*
 * Tests how an error reporter turns a message number, the last error and the current file name
 * into a box, and what happens after the box. The fixture sets the reporter up, stores a last
 * error and names a file, so each fixture test starts from the same values. Messages of notify
 * level return to the caller, while fatal and program levels end the process and are therefore run
 * as exit tests. The remaining tests cover the list of procedure names, which is kept by thread,
 * and the life of both lists between set-up and shut-down.
 */
#include "classlib/ErrorReporter.h"

#include <gtest/gtest.h>

#include <thread>

#include "runtime/LastError.h"
#include "runtime/Thread.h"
#include "tests/fakes/PrintingMessageBoxes.h"
#include "tests/fakes/RecordingMessageBoxes.h"

namespace {

class ErrorReporterTest : public testing::Test {
 protected:
  void SetUp() override {
    ErrorsSetUp(errors);
    // The messages below show the first pair, as "Access Denied (5)"; the second pair, 8 and its
    // text, must not appear in them.
    SetLastError(5, "Access Denied", 8, "attempt to write a readonly database");
    errors.SetFile("MORVANE\\!CCP");
  }
  void TearDown() override { ErrorsShutDown(errors); }

  ErrorReporter errors;
  RecordingMessageBoxes boxes;
};

TEST_F(ErrorReporterTest, ReplacesEveryPlaceholderOnce) {
  EXPECT_EQ(errors.FormatText(Msg_OpenError),
            "File (MORVANE\\!CCP) could not be opened.  Error: Access Denied (5).");
  EXPECT_EQ(errors.FormatText(Msg_RetrievalError),
            "Error: (Access Denied (5)) attempting to access a record from the MORVANE\\!CCP "
            "file.  Returning to previous window.");
  // A file name that itself holds a placeholder is shown as it is.
  errors.SetFile("%ErrorText");
  // A second pass over the finished text would replace the inserted name with the text of the last
  // error.
  EXPECT_EQ(errors.FormatText(Msg_AccessDenied),
            "Could not get write access to %ErrorText so trying read-only.");
}

TEST_F(ErrorReporterTest, NotifyShowsOneBoxAndGoesOnWithFive) {
  EXPECT_EQ(errors.Throw(Msg_AccessDenied), LEVEL_NOTIFY);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Access Denied");
  EXPECT_EQ(boxes.boxes[0].text,
            "Could not get write access to MORVANE\\!CCP so trying read-only.");
  EXPECT_EQ(boxes.boxes[0].icon, ICON_EXCLAMATION);
  EXPECT_EQ(boxes.boxes[0].buttons, "");
}

TEST_F(ErrorReporterTest, BuiltInTableHoldsTheFileMessages) {
  struct Case {
    uint16_t id;
    uint8_t level;
    const char* title;
  };
  const Case cases[] = {
      {39, LEVEL_PROGRAM, "File Usage Error"},
      {2, LEVEL_NOTIFY, "Access Denied"},
      {10, LEVEL_FATAL, "File Creation Error"},
      {23, LEVEL_FATAL, "File Access Error"},
      {27, LEVEL_NOTIFY, "Invalid Key"},
      {26, LEVEL_FATAL, "Key was not built"},
      {1, LEVEL_NOTIFY, "Record Retrieval Error"},
      {28, LEVEL_NOTIFY, "Record not read"},
      {Msg_ViewOpenFailed, LEVEL_NOTIFY, "View Open Error"},
  };
  for (const Case& c : cases) {
    const auto& messages = *errors.Messages();
    const auto it = std::find_if(messages.begin(), messages.end(),
                                 [&](const ErrorMessage& m) { return m.id == c.id; });
    // Stops before the iterator is dereferenced when the table lacks the number.
    ASSERT_NE(it, messages.end()) << c.id;
    EXPECT_EQ(it->level, c.level) << c.id;
    EXPECT_EQ(it->title, c.title) << c.id;
  }
}

// Runs in the child process of an exit test. "went on" is printed only if Throw returns, and as
// the expected patterns end in "$", that extra text would make the match fail.
void PrintingBoxesThenThrow(uint16_t id) {
  PrintingMessageBoxes boxes;
  ErrorReporter errors;
  ErrorsSetUp(errors);
  SetLastError(2, "File Not Found");
  errors.SetFile("MORVANE\\!CCT");
  errors.Throw(id);
  std::fprintf(stderr, "went on");
}

TEST(ErrorReporterFatalTest, FatalShowsTheBoxThenTheHaltBoxAndExitsWithOne) {
  EXPECT_EXIT(PrintingBoxesThenThrow(Msg_OpenError), testing::ExitedWithCode(1),
              "^\\[File Access Error\\|File \\(MORVANE\\\\!CCT\\) could not be opened\\.  Error: "
              "File Not Found \\(2\\)\\.  Press OK to end this application\\]"
              "\\[Halt\\|File Access Error\\]$");
}

TEST(ErrorReporterFatalTest, ProgramLevelIsFatalToo) {
  EXPECT_EXIT(PrintingBoxesThenThrow(Msg_NotOpened), testing::ExitedWithCode(1),
              "Press OK to end this application\\]\\[Halt\\|File Usage Error\\]$");
}

TEST_F(ErrorReporterTest, ProcedureNamesAreKeptPerThread) {
  // The trailing blanks are cut before the name is kept, as the next line shows.
  ErrorsPushPopProcName(errors, "Morvane   ", ProcNameAction::Add);
  EXPECT_EQ(errors.Procedure(), "Morvane");
  std::thread other([&] {
    // The row added above belongs to the main thread, so this thread finds no name.
    EXPECT_EQ(errors.Procedure(), "");
    ErrorsPushPopProcName(errors, "", ProcNameAction::Remove);  // no row of its own: nothing
  });
  other.join();
  ASSERT_EQ(errors.PROCNAMES()->size(), 1u);
  EXPECT_EQ(errors.PROCNAMES()->front().THREAD, ThreadNumber());
  ErrorsPushPopProcName(errors, "", ProcNameAction::Remove);
  EXPECT_TRUE(errors.PROCNAMES()->empty());
  // Removing from an empty list is allowed and changes nothing.
  ErrorsPushPopProcName(errors, "", ProcNameAction::Remove);
  EXPECT_TRUE(errors.PROCNAMES()->empty());
}

TEST(ErrorReporterLifeTest, ShutDownReleasesBothLists) {
  ErrorReporter errors;
  EXPECT_EQ(errors.Messages(), nullptr);
  ErrorsSetUp(errors);
  EXPECT_NE(errors.Messages(), nullptr);
  ASSERT_NE(errors.PROCNAMES(), nullptr);
  EXPECT_TRUE(errors.PROCNAMES()->empty());
  ErrorsShutDown(errors);
  EXPECT_EQ(errors.Messages(), nullptr);
  EXPECT_EQ(errors.PROCNAMES(), nullptr);
}

}  // namespace
