// A push button pressed by the keys that press a focused button on desktops:
// Space, as every QPushButton, and Return and keypad Enter, which a plain
// QPushButton takes only as a dialog's default button.
//
// It is never a default button: Enter pressed in another control of its window
// presses nothing.
#pragma once

#include <QPushButton>

class QtPushButton final : public QPushButton {
  Q_OBJECT

 public:
  QtPushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
