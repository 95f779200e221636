#include "app/Entry.h"

#include <vector>

#include "app/Globals.h"
#include "app/ProgramMain.h"
#include "app/RuleList.h"
#include "classlib/ClassLibraryModules.h"
#include "driver/DriverModule.h"
#include "runtime/ControlKinds.h"
#include "runtime/Program.h"
#include "runtime/RuntimeModules.h"
#include "runtime/qt/QtModules.h"

namespace {

constexpr int kProgramPriority = 5;

const ModuleInitializer kProgramModules[] = {
    {"InitObjectTables", kProgramPriority, InitObjectTables},
    {"InitModuleData", kProgramPriority, InitModuleData},
    {"RegisterControlKinds", kProgramPriority, RegisterControlKinds},
};

}  // namespace

std::span<const ModuleInitializer> ImageModuleTable() {
  static const std::vector<ModuleInitializer> table = [] {
    std::vector<ModuleInitializer> modules(std::begin(kProgramModules), std::end(kProgramModules));
    for (auto layer :
         {ClassLibraryModules(), DriverModules(), QtRuntimeModules(), RuntimeModules()}) {
      modules.insert(modules.end(), layer.begin(), layer.end());
    }
    return modules;
  }();
  return table;
}

// The four dictionary objects and the two managers are static objects, which
// C++ has made instances of their classes before any start step runs; so this
// step has nothing left to do.
void InitObjectTables(int /*flag*/) {}

void InitModuleData(int flag) {
  if (flag == INIT_EXIT) {
    QueueRelease(RuleList);
    return;
  }
  RuntimeFirstUseInit();
  CardNumber.blank();
  SelectedCardType.blank();
  CardTypeRec.CARDTYPE.blank();
  CardTypeRec.MOD10CHECK = 0;
  PrefixRec.CARDTYPE.blank();
  PrefixRec.PREFIXNO.blank();
  PrefixRec.NUMBERLENGTH = 0;
  GlobalRequest = 0;
  VcrRequest = 0;
}

// The five kinds of control that the main window is made of; the exit step
// has nothing to undo.
void RegisterControlKinds(int flag) {
  if (flag != INIT_START) return;
  InstallStringControlFactory();
  InstallImageControlFactory();
  InstallEntryControlFactory();
  InstallButtonControlFactory();
  InstallListControlFactory();
}

void EntryPoint() {
  RuntimeStartup(ModuleDescriptor{ImageModuleTable()}, nullptr);
  // A refusal is a failed start, told apart from a normal end by its exit code.
  if (RuntimeVersionCheck(5, 2, 0, BuildKind::Release) != 1) ProgramHalt(EXIT_FATAL);
  ProgramMain();
  ProgramEnd();
  ProgramHalt(EXIT_NORMAL_END);
}
