// A message-box backend for death tests: writes each box to standard error as
// "[caption|text]" and answers it with OK, so the parent can match the boxes
// that a child showed before it ended. Installed for the lifetime of the object.
#pragma once

#include <cstdio>

#include "runtime/MessageBox.h"

class PrintingMessageBoxes : public MessageBoxBackend {
 public:
  PrintingMessageBoxes() { SetMessageBoxBackend(this); }
  ~PrintingMessageBoxes() override { SetMessageBoxBackend(nullptr); }

  int Show(const MessageBoxRequest& request) override {
    std::fprintf(stderr, "[%s|%s]", request.caption.c_str(), request.text.c_str());
    return 1;
  }
};
