// The end signals (runtime/EndSignals.h) in Qt's event processing: a socket
// notifier on the signal pipe wakes a wait for input, inside the window's wait
// as inside a message box's own loop, and tells the Qt layer's objects.
#pragma once

#include <QObject>

class QSocketNotifier;

class QtEndSignals final : public QObject {
  Q_OBJECT

 public:
  // The one watcher, made at the first call; the QApplication must exist.
  // While no end signals are installed it watches nothing and never emits.
  static QtEndSignals& Instance();

 signals:
  // An end signal has come; emitted once for each wake-up of the pipe.
  void received();

 private:
  QtEndSignals() = default;
  void Watch();
  QSocketNotifier* notifier_ = nullptr;
};
