// Linked into the benchmark executables only. When the first window of the
// program has been painted on the screen it reports "shown" with the peak
// memory on standard output; with BENCH_MODE=press it then chooses the first
// card type, types BENCH_NUMBER, moves to the "Validate" button and presses
// it, and reports the time from the press to the answer box being shown. Then
// it ends the process.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

[[noreturn]] void Finish(const char* what, long long value) {
  std::printf("%s %lld\npeak_kb %ld\n", what, value, PeakKilobytes());
  std::fflush(stdout);
  _exit(0);
}

class Probe : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) return false;
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(widget) != nullptr &&
        pressing_) {
      Finish("press_ns", timer_.nsecsElapsed());
    }
    // Only a window on the screen counts: qel paints a copy of its window,
    // never shown, while its key is derived.
    if (event->type() == QEvent::Paint && !shown_ && widget->isVisible() &&
        qobject_cast<QMessageBox*>(widget) == nullptr) {
      shown_ = true;
      const char* mode = std::getenv("BENCH_MODE");
      if (mode == nullptr || std::strcmp(mode, "press") != 0) Finish("shown", 0);
      QTimer::singleShot(0, widget, [this, widget] { Press(widget); });
    }
    return false;
  }

 private:
  // Each stage runs from a timer of its own, so that the program has handled
  // the events of the one before when the next begins.
  void Press(QWidget* window) {
    auto* list = window->findChild<QComboBox*>();
    auto* entry = window->findChild<QLineEdit*>();
    auto* button = window->findChild<QPushButton*>();
    if (list == nullptr || entry == nullptr || button == nullptr) Finish("missing_controls", 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTimer::singleShot(300, entry, [entry] {
      QTest::mouseClick(entry, Qt::LeftButton);
      const char* number = std::getenv("BENCH_NUMBER");
      QTest::keyClicks(entry, number != nullptr ? number : "4111111111111111");
      QTest::keyClick(entry, Qt::Key_Tab);
    });
    QTimer::singleShot(900, button, [this, button] {
      pressing_ = true;
      timer_.start();
      QTest::keyClick(button, Qt::Key_Space);
    });
    QTimer::singleShot(10000, [] { Finish("no_answer_box", 0); });
  }

  bool shown_ = false;
  bool pressing_ = false;
  QElapsedTimer timer_;
};

void InstallProbe() {
  qApp->installEventFilter(new Probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
