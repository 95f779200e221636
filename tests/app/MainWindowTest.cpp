// The main window procedure with the real window structure and data file,
// on a scripted user-interface layer: what the window shows, which answers it
// gives, and the state it leaves behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/Dictionary.h"
#include "app/Entry.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/RuleList.h"
#include "tests/fakes/FakeWindowBackend.h"
#include "tests/fakes/RecordingMessageBoxes.h"
#include "tests/support/DataFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

using Batch = FakeWindowBackend::Batch;

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    setenv("QEL_OWNER_PASSWORD", testdata::kPassword, 1);
    backend_.structures["qel$qel002/P1$WINDOW"] =
        FileBytes(QEL_SOURCE_DIR "/app/resources/P1_WINDOW.wnd");
    InitModuleData(INIT_START);
    RegisterControlKinds(INIT_START);
    ErrorsSetUp(Errors);
    DictionaryInit();
  }
  void TearDown() override {
    DictionaryKill();
    ErrorsShutDown(Errors);
    std::filesystem::current_path(old_);
  }

  bool Logged(const std::string& line) const {
    return std::find(backend_.log.begin(), backend_.log.end(), line) != backend_.log.end();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& box : boxes_.boxes) captions.push_back(box.caption);
    return captions;
  }

  static Batch Choose(int row) {
    return {[row](WindowInput& in) { in.RowChosen(4, row); }};
  }
  Batch TypeAndGoToButton(const std::string& number) {
    return {[this, number](WindowInput& in) {
      in.FocusMoved(6, FocusCause::Input);
      backend_.typed[6] = number;
      in.FocusMoved(7, FocusCause::Input);
    }};
  }
  static Batch Press() {
    return {[](WindowInput& in) { in.ButtonPressed(7); }};
  }

  TempDir dir_;
  std::filesystem::path old_;
  FakeWindowBackend backend_;
  RecordingMessageBoxes boxes_;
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
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Verified", "Not Verified"}));
  EXPECT_EQ(SelectedCardType.clip(), "Mastercard");
  // The rule list was rebuilt after the last press: every Mastercard row.
  EXPECT_GT(RuleList.Records(), 5u);
  RuleList.Get(1);
  EXPECT_EQ(RuleBuffer.CARDTYPE.clip(), "Mastercard");
  EXPECT_EQ(RuleBuffer.MOD10RULE, 1);
}

TEST_F(MainWindowTest, ShutDownClosesBothTablesAndRemovesTheProcedureName) {
  backend_.script = {};
  Morvane();
  for (const FileAccess* file : {static_cast<const FileAccess*>(CardTypeFileRef),
                                 static_cast<const FileAccess*>(PrefixFileRef)}) {
    ASSERT_NE(file->StateRow(), nullptr);
    EXPECT_EQ(file->StateRow()->OPENED, 0);
    EXPECT_EQ(file->StateRow()->USED, 0);
  }
  EXPECT_TRUE(Errors.PROCNAMES()->empty());
  EXPECT_TRUE(std::filesystem::exists(dir_.file("MORVANE.RDB")));
  EXPECT_TRUE(Logged("list 4"));
  EXPECT_TRUE(Logged("focus 4"));
  EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
