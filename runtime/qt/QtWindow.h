// A runtime window as a Qt top-level widget, and its controls' widgets.
//
// The widget reports input to the core and shows what the core tells it; it
// keeps no event state of its own. Escape and Alt+F4 on any of its controls,
// the close box and the system menu's Close (both reach Qt as a close event)
// are each one close request, and the widget never closes itself: the window
// manager ends its loop and the program closes the window.
//
// Every control widget carries its control number in the property "control"
// and is named "controlN".
#pragma once

#include <QFont>
#include <QWidget>

#include "runtime/WindowBackend.h"
#include "runtime/qt/DialogUnits.h"

class QtWindow final : public QWidget, public WindowView {
  Q_OBJECT

 public:
  QtWindow(const WindowTemplate& window, WindowInput& input);

  std::unique_ptr<ControlView> CreateString(const ControlRecord& record, int number) override;
  std::unique_ptr<ControlView> CreateImage(const ControlRecord& record, int number) override;
  std::unique_ptr<FocusView> CreateButton(const ControlRecord& record, int number) override;
  std::unique_ptr<EntryView> CreateEntry(const ControlRecord& record, int number) override;
  std::unique_ptr<ListView> CreateList(const ControlRecord& record, int number) override;
  void Show() override;

  const DialogUnits& units() const { return units_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFont FontOf(const ControlRecord& record) const;
  // Places the widget at the record's position, in its size or its own.
  void Place(QWidget* widget, const ControlRecord& record, int number) const;
  // Makes a focus-taking widget report its focus and its close keys.
  void Watch(QWidget* widget);

  WindowInput& input_;
  QFont font_;
  DialogUnits units_;
};
