// A user-interface layer for unit tests of the runtime's windows: structures
// come from a map, views log what the core shows them, and each wait for input
// plays the next scripted batch of input. With the script played out, a wait
// asks to close the window, so that every event loop ends.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/WindowBackend.h"

// Stands in for the screen by keeping everything in plain members that a test fills before the run
// and reads afterwards. The constructor registers the object as the backend; CreateWindow then
// stores the core's WindowInput and hands back a view whose calls are written to this object's
// log. WaitForInput passes that stored input to the scripted actions, which is how simulated
// presses reach the core. The view and its controls refer back to this object, so it must outlive
// them.
class FakeWindowBackend : public WindowBackend {
 public:
  using Batch = std::vector<std::function<void(WindowInput&)>>;

  FakeWindowBackend() { SetWindowBackend(this); }
  // Registers no backend rather than an earlier one, so two of these must not overlap in lifetime.
  ~FakeWindowBackend() override { SetWindowBackend(nullptr); }

  std::optional<std::string> ReadStructure(std::string_view resource,
                                           std::string_view structure) override {
    // The key joins both names with a slash, as in "test$signals/SIGNALS", and must match exactly,
    // letter case included.
    const auto it = structures.find(std::string(resource) + "/" + std::string(structure));
    if (it == structures.end()) return std::nullopt;
    return it->second;
  }

  std::unique_ptr<WindowView> CreateWindow(const WindowTemplate&,
                                           WindowInput& windowInput) override;

  void WaitForInput() override {
    // With no window open the wait returns at once and leaves the script whole for a window that
    // opens later.
    if (input == nullptr) return;
    if (script.empty()) {
      input->CloseRequested();
      return;
    }
    // The batch leaves the queue before it runs, so an action may itself add to the script.
    // Actions must not destroy the view, because `input` is read again for each one.
    Batch batch = std::move(script.front());
    script.pop_front();
    for (auto& action : batch) action(*input);
  }

  void SetWaitCursor(bool on) override { log.push_back(on ? "wait cursor" : "cursor restored"); }

  // The typed text of each entry, by control number.
  std::map<int, std::string> typed;
  std::map<std::string, std::string> structures;  // "resource/structure" -> text
  std::deque<Batch> script;
  std::vector<std::string> log;  // what the views were asked to do
  bool failCreate = false;
  // Not owned. Set by CreateWindow and cleared when a view goes, so it serves one window at a
  // time.
  WindowInput* input = nullptr;
};

class FakeWindowView : public WindowView {
 public:
  explicit FakeWindowView(FakeWindowBackend& backend) : backend_(backend) {}
  // Keeps later waits from reaching input that belongs to a window already gone.
  ~FakeWindowView() override { backend_.input = nullptr; }

  std::unique_ptr<ControlView> CreateString(const ControlRecord& r, int) override {
    backend_.log.push_back("string " + r.text);
    return std::make_unique<ControlView>();
  }
  std::unique_ptr<ControlView> CreateImage(const ControlRecord& r, int) override {
    backend_.log.push_back("image " + r.image);
    return std::make_unique<ControlView>();
  }
  std::unique_ptr<FocusView> CreateButton(const ControlRecord& r, int number) override {
    backend_.log.push_back("button " + std::to_string(number) + " " + r.text);
    return std::make_unique<Focus>(backend_, number);
  }
  std::unique_ptr<EntryView> CreateEntry(const ControlRecord&, int number) override {
    backend_.log.push_back("entry " + std::to_string(number));
    return std::make_unique<Entry>(backend_, number);
  }
  std::unique_ptr<ListView> CreateList(const ControlRecord&, int number) override {
    backend_.log.push_back("list " + std::to_string(number));
    return std::make_unique<List>(backend_, number);
  }
  void Show() override { backend_.log.push_back("show window"); }

 private:
  struct Focus : FocusView {
    Focus(FakeWindowBackend& b, int n) : backend(b), number(n) {}
    void TakeFocus() override { backend.log.push_back("focus " + std::to_string(number)); }
    FakeWindowBackend& backend;
    int number;
  };
  struct Entry : EntryView {
    Entry(FakeWindowBackend& b, int n) : backend(b), number(n) {}
    void TakeFocus() override { backend.log.push_back("focus " + std::to_string(number)); }
    void ShowText(std::string_view text) override {
      // Text shown by the core replaces what a test put in `typed`, as it would in a real entry.
      backend.typed[number] = std::string(text);
      backend.log.push_back("text " + std::to_string(number) + " '" + std::string(text) + "'");
    }
    // A number not seen before gives empty text and gains an empty item in the map.
    std::string TypedText() const override { return backend.typed[number]; }
    FakeWindowBackend& backend;
    int number;
  };
  struct List : ListView {
    List(FakeWindowBackend& b, int n) : backend(b), number(n) {}
    void TakeFocus() override { backend.log.push_back("focus " + std::to_string(number)); }
    void ShowRows(const std::vector<std::string>& rows) override {
      // Control 3 with rows A and B logs "rows 3 'A' 'B'"; an empty list logs just "rows 3".
      std::string line = "rows " + std::to_string(number);
      for (const auto& row : rows) line += " '" + row + "'";
      backend.log.push_back(line);
    }
    void ShowChoice(int row) override {
      backend.log.push_back("choice " + std::to_string(number) + " " + std::to_string(row));
    }
    void ShowScrollBar(bool on) override {
      backend.log.push_back("scroll bar " + std::to_string(number) + (on ? " on" : " off"));
    }
    FakeWindowBackend& backend;
    int number;
  };

  FakeWindowBackend& backend_;
};

// Defined down here because make_unique needs the complete FakeWindowView.
inline std::unique_ptr<WindowView> FakeWindowBackend::CreateWindow(const WindowTemplate&,
                                                                   WindowInput& windowInput) {
  // A refused creation leaves `input` and the log as they were.
  if (failCreate) return nullptr;
  input = &windowInput;
  return std::make_unique<FakeWindowView>(*this);
}
