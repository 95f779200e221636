// The views of a window's controls: each owns its widget, which its window
// made, and deletes it with itself.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "runtime/WindowBackend.h"

// Ties a widget to the view interface it serves; Base is the interface that the runtime calls, so
// one template does for all kinds of control.
template <typename Widget, typename Base>
class QtView : public Base {
 public:
  explicit QtView(Widget* widget) : widget_(widget) {}
  // Qt deletes a parent's child widgets with it. The QPointer is null by then, so this deletes
  // nothing and the window and its views may go in either order.
  ~QtView() override { delete widget_.data(); }

 protected:
  QPointer<Widget> widget_;
};

// Strings and images.
class QtStaticView final : public QtView<QLabel, ControlView> {
 public:
  using QtView::QtView;
};

// Adds focus for the controls that the user can operate; Base must declare TakeFocus.
template <typename Widget, typename Base>
class QtFocusView : public QtView<Widget, Base> {
 public:
  using QtView<Widget, Base>::QtView;
  // The "this->" is needed because widget_ belongs to a base that depends on the template's
  // parameters.
  void TakeFocus() override { this->widget_->setFocus(Qt::OtherFocusReason); }
};

class QtButtonView final : public QtFocusView<QPushButton, FocusView> {
 public:
  using QtFocusView::QtFocusView;
};

class QtEntryView final : public QtFocusView<QLineEdit, EntryView> {
 public:
  using QtFocusView::QtFocusView;
  void ShowText(std::string_view text) override;
  std::string TypedText() const override;
};

class QtListView final : public QtFocusView<QComboBox, ListView> {
 public:
  using QtFocusView::QtFocusView;
  void ShowRows(const std::vector<std::string>& rows) override;
  // The row counts from 1; 0 clears the choice.
  void ShowChoice(int row) override;
  void ShowScrollBar(bool on) override;
};
