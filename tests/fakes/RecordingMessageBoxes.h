// A message-box backend for unit tests: records every box and answers it with
// a scripted button (1, OK, unless told otherwise). Installed for the lifetime
// of the object.
#pragma once

#include <string>
#include <vector>

#include "runtime/MessageBox.h"

class RecordingMessageBoxes : public MessageBoxBackend {
 public:
  RecordingMessageBoxes() { SetMessageBoxBackend(this); }
  ~RecordingMessageBoxes() override { SetMessageBoxBackend(nullptr); }

  int Show(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    return answer;
  }

  std::vector<MessageBoxRequest> boxes;
  int answer = 1;
};
