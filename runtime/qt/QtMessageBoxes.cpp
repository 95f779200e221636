#include "runtime/qt/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "runtime/EndSignals.h"
#include "runtime/qt/QtApplication.h"
#include "runtime/qt/QtEndSignals.h"
#include "runtime/qt/QtText.h"

namespace {

QMessageBox::Icon IconOf(const std::string& icon) {
  const QString name = QStringFromUtf8(icon).toLower();
  if (name == QLatin1String("exclamation")) return QMessageBox::Warning;
  if (name == QLatin1String("hand")) return QMessageBox::Critical;
  if (name == QLatin1String("question")) return QMessageBox::Question;
  if (name == QLatin1String("asterisk")) return QMessageBox::Information;
  return QMessageBox::NoIcon;
}

}  // namespace

int QtMessageBoxes::Show(const MessageBoxRequest& request) {
  EnsureApplication();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  QWidget* owner = QApplication::activeWindow();

  QMessageBox box(owner);
  box.setIcon(IconOf(request.icon));
  box.setWindowTitle(QStringFromText(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringFromText(request.text).replace(QLatin1Char('|'), QLatin1Char('\n')));
  box.setWindowModality(request.systemModal || owner == nullptr ? Qt::ApplicationModal
                                                                : Qt::WindowModal);

  const QStringList labels = request.buttons.empty()
                                 ? QStringList{QStringLiteral("OK")}
                                 : QStringFromText(request.buttons).split(QLatin1Char('|'));
  QList<QPushButton*> buttons;
  for (const QString& label : labels) buttons.append(box.addButton(label, QMessageBox::AcceptRole));
  const int chosenDefault = request.defaultButton >= 1 && request.defaultButton <= buttons.size()
                                ? request.defaultButton - 1
                                : 0;
  box.setDefaultButton(buttons[chosenDefault]);

  // After an end signal no box waits for the user: the box closes as its close
  // box would close it, so that one with a single button closes and one with
  // several stays for the user's choice.
  QObject::connect(&QtEndSignals::Instance(), &QtEndSignals::received, &box, &QWidget::close);
  if (EndSignalReceived()) {
    QMetaObject::invokeMethod(
        &box, [&box] { box.close(); }, Qt::QueuedConnection);
  }

  const QPointer<QWidget> window = owner;
  box.exec();
  const int pressed =
      static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()))) + 1;
  // Not every window system hands the activation back to the owner by itself.
  if (window != nullptr) window->activateWindow();
  if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
  return pressed;
}
