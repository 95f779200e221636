#include "tests/support/Player.h"

#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "runtime/qt/QtText.h"
#include "tests/support/BoxAnswerer.h"

namespace player {
namespace {

constexpr int kTickMs = 20;

// The program's window that has the focus; boxes are not the program's windows.
QWidget* ProgramWindow() {
  QWidget* window = QApplication::activeWindow();
  return window != nullptr && qobject_cast<QMessageBox*>(window) == nullptr ? window : nullptr;
}

QWidget* ControlWidget(int control) {
  QWidget* window = ProgramWindow();
  return window != nullptr ? window->findChild<QWidget*>(QStringLiteral("control%1").arg(control))
                           : nullptr;
}

// Input goes where a user's would: to the focused widget.
QWidget* KeyTarget() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus : QApplication::activeWindow();
}

// The offscreen platform has no window manager: after a dropped list it can
// take the activation from the program's window late, after the list's own
// step has seen it back, and leave no window active. As a window manager
// would, an input step gives it back to the program's visible window.
void GiveActivationBack() {
  if (QApplication::activeWindow() != nullptr || QApplication::activePopupWidget() != nullptr ||
      QApplication::activeModalWidget() != nullptr) {
    return;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = top->windowType();
    if (top->isVisible() && (type == Qt::Window || type == Qt::Dialog) &&
        qobject_cast<QMessageBox*>(top) == nullptr) {
      top->activateWindow();
      return;
    }
  }
}

bool ReadyForInput() {
  GiveActivationBack();
  return QApplication::activeModalWidget() == nullptr &&
         QApplication::activePopupWidget() == nullptr && ProgramWindow() != nullptr;
}

// The window that a list step started in, for the step after it.
using WindowRef = std::shared_ptr<QPointer<QWidget>>;

// The offscreen platform activates a dropped list's popup after the fact and
// then leaves no window active; a window manager gives the window its
// activation back, which this does in its place.
std::function<bool()> ActivationGivenBack(const WindowRef& window) {
  return [window] {
    if (QApplication::activePopupWidget() != nullptr) return false;
    if (*window == nullptr || (*window)->isActiveWindow()) return true;
    (*window)->activateWindow();
    return false;
  };
}

struct PlayerState {
  std::optional<Script> script;
  size_t next = 0;
  bool busy = false;
  QElapsedTimer stepClock;
  size_t boxesCounted = 0;  // boxes that WaitForBox steps have counted
};

PlayerState& State() {
  static PlayerState state;
  return state;
}

void Tick() {
  PlayerState& state = State();
  // Input steps may run Qt's event processing; a tick inside them waits.
  if (state.busy || !state.script || state.next >= state.script->steps().size()) return;
  const Script::Step& step = state.script->steps()[state.next];
  if (!step.ready()) {
    if (state.stepClock.elapsed() > step.timeoutMs) {
      AppendToTestLog("player: timed out at step " + std::to_string(state.next + 1) + ": " +
                      step.what);
      std::fflush(nullptr);
      _exit(kPlayerTimedOut);
    }
    return;
  }
  state.busy = true;
  if (step.run) step.run();
  state.busy = false;
  ++state.next;
  state.stepClock.restart();
}

void Start() {
  PlayerState& state = State();
  const char* log = std::getenv("QEL_TEST_LOG");
  if (!state.script && (log == nullptr || *log == '\0')) return;
  AnswerBoxes();
  if (!state.script) return;
  // Steps ready at once (answers queued, marks) run now, so that answers reach
  // the boxes that the program shows before the first tick.
  const std::vector<Script::Step>& steps = state.script->steps();
  while (state.next < steps.size() && steps[state.next].ready()) {
    if (steps[state.next].run) steps[state.next].run();
    ++state.next;
  }
  state.stepClock.start();
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, Tick);
  timer->start(kTickMs);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)

Script& Script::Add(std::string what, std::function<bool()> ready, std::function<void()> run) {
  steps_.push_back({std::move(what), std::move(ready), std::move(run), timeoutMs_});
  return *this;
}

Script& Script::Input(std::string what, std::function<void()> run) {
  return Add(std::move(what), ReadyForInput, std::move(run));
}

Script& Script::StepTimeout(int milliseconds) {
  timeoutMs_ = milliseconds;
  return *this;
}

Script& Script::WaitForWindow(std::string caption) {
  return Add("window \"" + caption + "\" active", [caption] {
    QWidget* window = ProgramWindow();
    return window != nullptr && window->windowTitle() == QStringFromUtf8(caption);
  });
}

Script& Script::WaitForFocus(int control) {
  return Add("focus on control " + std::to_string(control), [control] {
    QWidget* widget = ControlWidget(control);
    return widget != nullptr && widget->hasFocus();
  });
}

Script& Script::WaitForText(int control, std::string text) {
  return Add("control " + std::to_string(control) + " shows \"" + text + "\"", [control, text] {
    QWidget* widget = ControlWidget(control);
    QString shown;
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) shown = entry->text();
    if (auto* list = qobject_cast<QComboBox*>(widget)) shown = list->currentText();
    return widget != nullptr && shown == QStringFromUtf8(text);
  });
}

Script& Script::WaitForRows(int control, std::vector<std::string> rows) {
  std::string what = "list " + std::to_string(control) + " holds";
  for (const std::string& row : rows) what += " \"" + row + "\"";
  return Add(what, [control, rows] {
    auto* list = qobject_cast<QComboBox*>(ControlWidget(control));
    if (list == nullptr || list->count() != static_cast<int>(rows.size())) return false;
    for (int i = 0; i < list->count(); ++i) {
      if (list->itemText(i) != QStringFromUtf8(rows[static_cast<size_t>(i)])) return false;
    }
    return true;
  });
}

Script& Script::WaitForBox(std::string caption) {
  return Add("box \"" + caption + "\" shown", [caption] {
    PlayerState& state = State();
    const std::vector<BoxRecord>& boxes = BoxesShown();
    for (size_t i = state.boxesCounted; i < boxes.size(); ++i) {
      if (boxes[i].caption == caption) {
        state.boxesCounted = i + 1;
        return true;
      }
    }
    return false;
  });
}

Script& Script::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  return Input("key " + TextFromQString(QKeySequence(QKeyCombination(modifiers, key)).toString()),
               [key, modifiers] { QTest::keyClick(KeyTarget(), key, modifiers); });
}

Script& Script::Type(std::string text) {
  return Input("type \"" + text + "\"", [text] { TypeKeys(KeyTarget(), QStringFromUtf8(text)); });
}

Script& Script::Click(int control) {
  return Add(
      "click on control " + std::to_string(control),
      [control] { return ReadyForInput() && ControlWidget(control) != nullptr; },
      [control] { QTest::mouseClick(ControlWidget(control), Qt::LeftButton); });
}

Script& Script::ChooseRowByKeys(int row) {
  const WindowRef window = std::make_shared<QPointer<QWidget>>();
  Input("choose row " + std::to_string(row) + " by keys", [row, window] {
    *window = ProgramWindow();
    QTest::keyClick(KeyTarget(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(KeyTarget(), Qt::Key_Home);
    for (int i = 1; i < row; ++i) QTest::keyClick(KeyTarget(), Qt::Key_Down);
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
  });
  return Add("window active again after the list", ActivationGivenBack(window));
}

Script& Script::ChooseRowByMouse(int control, int row) {
  const WindowRef window = std::make_shared<QPointer<QWidget>>();
  Add(
      "choose row " + std::to_string(row) + " of control " + std::to_string(control),
      [control] {
        return ReadyForInput() && qobject_cast<QComboBox*>(ControlWidget(control)) != nullptr;
      },
      [control, row, window] {
        *window = ProgramWindow();
        auto* list = qobject_cast<QComboBox*>(ControlWidget(control));
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        const QModelIndex index = view->model()->index(row - 1, 0);
        view->scrollTo(index);
        // The popup takes no release until the mouse has moved away from the
        // press that dropped it, as a user's hand does.
        const QPoint point = view->visualRect(index).center();
        QTest::mouseMove(view->viewport(), point);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
      });
  return Add("window active again after the list", ActivationGivenBack(window));
}

Script& Script::CloseBox() {
  return Input("close box", [] {
    QCloseEvent close;
    QApplication::sendEvent(ProgramWindow(), &close);
  });
}

Script& Script::Answer(int button) {
  return Add(
      "answer " + std::to_string(button), [] { return true; },
      [button] { QueueBoxAnswer(button); });
}

void TypeKeys(QWidget* target, const QString& text) {
  for (const uint code : text.toUcs4()) {
    const auto character = static_cast<char32_t>(code);
    if (character < 0x80) {
      QTest::keyClick(target, static_cast<char>(character));
    } else {
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                          Qt::NoModifier);
    }
  }
}

Script& Script::Mark(std::string text) {
  return Add(
      "mark \"" + text + "\"", [] { return true; }, [text] { AppendToTestLog("player: " + text); });
}

void PlayWhenStarted(Script script) {
  State().script = std::move(script);
}

}  // namespace player
