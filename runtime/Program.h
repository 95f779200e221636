// Program start, version check, end and halt.
//
// The runtime runs the image's module start steps at RuntimeStartup and their
// exit steps at ProgramHalt, which ends the process. A runtime error shows its
// message in a box captioned "Runtime error" and halts with exit code 2.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Module.h"

// The process's exit codes: a normal end; an end by a version refusal or a
// fatal message; a runtime error.
inline constexpr int EXIT_NORMAL_END = 0;
inline constexpr int EXIT_FATAL = 1;
inline constexpr int EXIT_RUNTIME_ERROR = 2;

struct RuntimeVersionNumber {
  int version;
  int release;
  int subRelease;
};

// The version of the runtime that the executable was linked with.
RuntimeVersionNumber RuntimeVersion();

enum class BuildKind { Release, Beta };

// Registers the image's modules and runs their start steps in priority order.
// `instance` names the module whose resources are loaded; nullptr means the
// executable itself, the only one there is.
void RuntimeStartup(const ModuleDescriptor& descriptor, void* instance);

// The runtime's one-time start-up: seeds the random-number generator and loads
// locale settings from the ".ENV" file beside the executable. Runs once per
// process however often it is called; a missing or garbled file changes nothing.
void RuntimeFirstUseInit();

// Whether this runtime can run a program built for version.release.subRelease:
// 1 when the version equals the runtime's and the release is not newer (a beta
// build needs the exact release). On 0 the runtime has already shown a box that
// names the version required and its own.
int RuntimeVersionCheck(int version, int release, int subRelease,
                        BuildKind kind = BuildKind::Release);

// Prepares the main thread for the program's run; a second call does nothing.
void ProgramStart();

// Ends the program's run on the platform: runs the end hooks (the window layer
// closes what is still open there) and releases the runtime's resources.
void ProgramEnd();

// Registers work for ProgramEnd; the window layer uses it.
void AddProgramEndHook(std::function<void()> hook);

// Registers an exit procedure; ProgramHalt runs them newest first.
void AddExitProcedure(void (*procedure)());

// Runs the exit procedures, then the module exit steps, then ends the process.
// A non-empty `message` is first shown in a box captioned "Halt".
[[noreturn]] void ProgramHalt(int exitCode, std::string_view message = {});

// Reports a runtime error in a box captioned "Runtime error" and halts with
// EXIT_RUNTIME_ERROR.
[[noreturn]] void RuntimeError(int number, std::string_view text);

// The runtime's value of a setting from the ".ENV" file beside the executable,
// or `fallback` when it holds none.
std::string RuntimeEnvSetting(std::string_view name, std::string_view fallback);
