// Windows defined from window structures, and the calls that a window manager
// makes on the running thread's current window.
//
// WindowDefine records the names and the variables and lets the user
// interface start, showing nothing; WindowOpen finds the structure among the
// program's resources, creates the window and its controls and binds the
// variables to them, in control order (a list takes its value, then its rows;
// an entry its value). The opened window becomes the thread's current window,
// which the calls below act on; closing it makes the window opened before it
// current again.
//
// Events come one at a time from WindowNextEvent. Before it hands one out it
// shows again each control whose variable has changed since it was last shown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/Event.h"
#include "runtime/WindowBinding.h"

class Window;

// Runtime error numbers of WindowOpen.
inline constexpr int RTE_STRUCTURE_NOT_FOUND = 528;
inline constexpr int RTE_WINDOW_NOT_CREATED = 529;
inline constexpr int RTE_STRUCTURE_GARBLED = 530;

// Makes a window object for structure `structure` of resource `resource` and
// stores it in `window`, which must be nullptr. The variables must outlive it.
void WindowDefine(Window*& window, std::string_view resource, std::string_view structure,
                  std::initializer_list<WindowBinding> variables);

// Creates the window and its controls, shows it and queues its opened event.
// A missing structure (528), a garbled one (530) and a window that cannot be
// created (529: no user interface, variables that do not fit the structure's
// controls) are runtime errors, which end the program. An open window stays as
// it is.
void WindowOpen(Window* window);

// Closes the window when it is open, releases it with its controls and sets
// `window` to nullptr. nullptr does nothing.
void WindowCloseAndDispose(Window*& window);

// Waits for the current window's next event and makes it the current event.
// A selected event whose control no longer holds the focus is dropped. With no
// open window it gives a close event at once, so that a loop ends. An end
// signal (EndSignals.h) gives each open window one close event, behind the
// input that came before it.
Event WindowNextEvent();

// The control of the current event; 0 for a window event or when there is none.
int32_t EventControlField();
// The same, but only while the current event is an accepted event; 0 otherwise.
int32_t AcceptedControlField();

// Gives the focus to `control`, or, when it cannot take the focus (a string,
// an image, a number no control has), to the next control after it in creation
// order that can, going on from the first after the last. The window records
// the focus, so this draws no selected event. The positions within the control
// are not supported: the caret stays where it is.
void SelectControl(int32_t control, int32_t start = 0, int32_t end = 0);

// Shows now each control whose variable has changed since it was last shown.
void WindowDisplay();

// A list's chosen row (1-based), 0 when none is chosen or `control` is no list.
int32_t ListGetChoice(int32_t control);
// Chooses row `row` of the list (0 or a row it does not hold: none) without an
// event; it is shown at the next redisplay.
void ListSetChoice(int32_t control, int32_t row);
// The number of rows that the list shows when dropped; 0 when it is no list.
int32_t ListDropRows(int32_t control);
void ListSetScrollBar(int32_t control, bool on);

// The wait cursor, over every window of the program. Calls nest; RestoreCursor
// without a ShowWaitCursor does nothing.
void ShowWaitCursor();
void RestoreCursor();
