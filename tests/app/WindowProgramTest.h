// The program's window in-process: a test fixture that starts the runtime's
// modules, the error manager and the dictionary in a temporary working
// directory, with the real window structure on the fake window backend and a
// recording message-box backend, and the input batches the tests play.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Dictionary.h"
#include "app/Entry.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "tests/fakes/FakeWindowBackend.h"
#include "tests/fakes/RecordingMessageBoxes.h"
#include "tests/support/DataFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

class WindowProgramTest : public testing::Test {
 protected:
  using Batch = FakeWindowBackend::Batch;
  using Captions = std::vector<std::string>;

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
  Captions BoxCaptions() const {
    Captions captions;
    for (const auto& box : boxes_.boxes) captions.push_back(box.caption);
    return captions;
  }

  static Batch Choose(int row) {
    return {[row](WindowInput& in) { in.RowChosen(kCardTypeList, row); }};
  }
  Batch TypeAndGoToButton(const std::string& number) {
    return {[this, number](WindowInput& in) {
      in.FocusMoved(6, FocusCause::Input);
      backend_.typed[6] = number;
      in.FocusMoved(kValidateButton, FocusCause::Input);
    }};
  }
  static Batch Press() {
    return {[](WindowInput& in) { in.ButtonPressed(kValidateButton); }};
  }

  TempDir dir_;
  std::filesystem::path old_;
  FakeWindowBackend backend_;
  RecordingMessageBoxes boxes_;
};
