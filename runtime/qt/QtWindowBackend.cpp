#include "runtime/qt/QtWindowBackend.h"

#include <QApplication>
#include <QFile>

#include "runtime/qt/QtApplication.h"
#include "runtime/qt/QtEndSignals.h"
#include "runtime/qt/QtText.h"
#include "runtime/qt/QtWindow.h"

namespace {

// One byte past what the parser takes, so that a larger file is refused there.
constexpr qint64 kMaxStructureBytes = 64 * 1024 + 1;

}  // namespace

std::optional<std::string> QtWindowBackend::ReadStructure(std::string_view resource,
                                                          std::string_view structure) {
  const QString path = QStringLiteral(":/windows/") + QStringFromUtf8(resource) + QLatin1Char('/') +
                       QStringFromUtf8(structure);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.read(kMaxStructureBytes);
  return std::string(text.constData(), static_cast<size_t>(text.size()));
}

std::unique_ptr<WindowView> QtWindowBackend::CreateWindow(const WindowTemplate& window,
                                                          WindowInput& input) {
  EnsureApplication();
  QtEndSignals::Instance();  // so that an end signal wakes the wait for input
  return std::make_unique<QtWindow>(window, input);
}

void QtWindowBackend::WaitForInput() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // No Qt event loop runs between waits, so objects that Qt deletes later
  // would otherwise pile up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtWindowBackend::SetWaitCursor(bool on) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
