/*
 * Maps a control type to the function that builds it; each install function adds one pair, and
 * looking up a type that was not added gives nullptr.
 */
#include "runtime/ControlKinds.h"

#include <map>

#include "runtime/WindowInt.h"

namespace {

std::map<int, ControlFactory>& Kinds() {
  // Built on the first call, so installing works even while other static objects are still being
  // initialised.
  static std::map<int, ControlFactory> kinds;
  return kinds;
}

void Install(int type, ControlFactory factory) {
  Kinds().emplace(type, factory);
}

}  // namespace

ControlFactory FindControlFactory(int type) {
  const auto it = Kinds().find(type);
  return it == Kinds().end() ? nullptr : it->second;
}

void InstallStringControlFactory() {
  Install(CONTROL_STRING, MakeStringControl);
}
void InstallImageControlFactory() {
  Install(CONTROL_IMAGE, MakeImageControl);
}
void InstallEntryControlFactory() {
  Install(CONTROL_ENTRY, MakeEntryControl);
}
void InstallButtonControlFactory() {
  Install(CONTROL_BUTTON, MakeButtonControl);
}
void InstallListControlFactory() {
  Install(CONTROL_LIST, MakeListControl);
}
