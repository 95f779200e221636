#include "runtime/qt/QtWindowBackend.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <memory>
#include <vector>

#include "runtime/qt/QtApplication.h"
#include "runtime/qt/QtEndSignals.h"
#include "runtime/qt/QtText.h"
#include "runtime/qt/QtWindow.h"

namespace {

// One byte past what the parser takes, so that a larger file is refused there.
constexpr qint64 kMaxStructureBytes = 64 * 1024 + 1;

class NoInput final : public WindowInput {
 public:
  void FocusMoved(int /*control*/, FocusCause /*cause*/) override {}
  void ButtonPressed(int /*control*/) override {}
  void RowChosen(int /*control*/, int /*row*/) override {}
  void CloseRequested() override {}
  void Activated() override {}
  void Moved() override {}
  void Sized() override {}
};

// Qt pays for much on first use: the style, each font's engine, the glyphs
// drawn, each kind of widget. A copy of the window, made with all its
// controls, styled and painted into an image but never shown and at once
// destroyed, pays for it ahead of the real window.
void RehearseWindow(const WindowTemplate& window) {
  NoInput input;
  QtWindow copy(window, input);
  std::vector<std::unique_ptr<ControlView>> views;
  for (size_t i = 0; i < window.controls.size(); ++i) {
    const ControlRecord& record = window.controls[i];
    const int number = static_cast<int>(i + 1);
    switch (record.type) {
      case CONTROL_STRING:
        views.push_back(copy.CreateString(record, number));
        break;
      case CONTROL_IMAGE:
        views.push_back(copy.CreateImage(record, number));
        break;
      case CONTROL_BUTTON:
        views.push_back(copy.CreateButton(record, number));
        break;
      case CONTROL_ENTRY:
        views.push_back(copy.CreateEntry(record, number));
        break;
      case CONTROL_LIST:
        views.push_back(copy.CreateList(record, number));
        break;
      default:
        break;
    }
  }
  copy.ensurePolished();
  QImage image(copy.size(), QImage::Format_ARGB32_Premultiplied);
  copy.render(&image);
}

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

void QtWindowBackend::StartUserInterface(const WindowTemplate* window) {
  EnsureApplication();
  if (window != nullptr) RehearseWindow(*window);
}

void QtWindowBackend::SetWaitCursor(bool on) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
