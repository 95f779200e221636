#include "runtime/qt/QtPushButton.h"

#include <QKeyEvent>

QtPushButton::QtPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAutoDefault(false);
  setDefault(false);
}

// Only a plain Return or Enter presses it; with Shift, Ctrl or Alt held the key
// goes on to the window, which does nothing with it.
void QtPushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}
