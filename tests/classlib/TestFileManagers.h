// File managers over the test tables of tests/driver/TestTables.h, set up as
// the program sets up its own, with a real error manager whose boxes a
// recording backend takes; and the boxes as "caption: text" lines.
#pragma once

#include <string>
#include <vector>

#include "classlib/ErrorReporter.h"
#include "classlib/FileAccess.h"
#include "tests/driver/TestTables.h"
#include "tests/fakes/RecordingMessageBoxes.h"

class FileManagersFixture {
 public:
  explicit FileManagersFixture(const std::string& dir) : t(dir) {
    UsePassword();
    ErrorsSetUp(errors);
    FileSetUp(prefixes, t.ccp, errors);
    prefixes.BUFFER = {&t.prefix, &kTestPrefixType, sizeof t.prefix};
    FileAddKey(prefixes, t.prefixKey, "CCP:KeyCardType", 0);
    FileSetUp(cardTypes, t.cct, errors);
    cardTypes.BUFFER = {&t.cardType, &kTestCardTypeType, sizeof t.cardType};
    FileAddKey(cardTypes, t.cardTypeKey, "CCT:KeyCardType", 0);
  }
  ~FileManagersFixture() {
    DriverClose(t.ccp);
    DriverClose(t.cct);
    FileShutDown(prefixes);
    FileShutDown(cardTypes);
    ErrorsShutDown(errors);
  }

  // The boxes shown so far, one "caption: text" line each.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> lines;
    for (const MessageBoxRequest& box : boxes.boxes) lines.push_back(box.caption + ": " + box.text);
    return lines;
  }

  TestTables t;
  ErrorReporter errors;
  FileAccess prefixes;
  FileAccess cardTypes;
  RecordingMessageBoxes boxes;
};
