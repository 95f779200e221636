#include "runtime/qt/QtApplication.h"

#include <errno.h>

#include <QApplication>
#include <cstdio>

#include "runtime/Program.h"

namespace {

QtMessageHandler previousHandler = nullptr;
bool creating = false;

// Qt reports a display it cannot open, and any other fatal fault of its own,
// as a fatal message and aborts once the handler returns; the halt comes first.
void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  if (creating) {
    std::fprintf(stderr, "%s: cannot open the display: %s\n", program_invocation_short_name,
                 qPrintable(message));
  } else {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(message));
  }
  ProgramHalt(2);
}

}  // namespace

QApplication& EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  // QApplication keeps argc and argv for its whole life.
  static int argc = 1;
  static char* argv[] = {program_invocation_name, nullptr};
  previousHandler = qInstallMessageHandler(HandleMessage);
  creating = true;
  auto* app = new QApplication(argc, argv);  // lives until the process ends
  creating = false;
  return *app;
}
