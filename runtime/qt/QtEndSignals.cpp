#include "runtime/qt/QtEndSignals.h"

#include <QSocketNotifier>

#include "runtime/EndSignals.h"

QtEndSignals& QtEndSignals::Instance() {
  // Lives until the process ends, as the QApplication does.
  static QtEndSignals* watcher = new QtEndSignals;
  // Made before the end signals were installed, it starts watching now.
  if (watcher->notifier_ == nullptr) watcher->Watch();
  return *watcher;
}

void QtEndSignals::Watch() {
  if (EndSignalFd() < 0) return;
  notifier_ = new QSocketNotifier(EndSignalFd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    DrainEndSignalFd();
    emit received();
  });
}
