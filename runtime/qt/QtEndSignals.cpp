#include "runtime/qt/QtEndSignals.h"

#include <QSocketNotifier>

#include "runtime/EndSignals.h"

QtEndSignals& QtEndSignals::Instance() {
  // Lives until the process ends, as the QApplication does.
  static QtEndSignals* watcher = new QtEndSignals;
  return *watcher;
}

QtEndSignals::QtEndSignals() {
  if (EndSignalFd() < 0) return;
  notifier_ = new QSocketNotifier(EndSignalFd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    DrainEndSignalFd();
    emit received();
  });
}
