/*
 * An event filter on the application catches the show event of a QMessageBox, records and logs the
 * box, and carries out its answer from a zero-delay timer. The answer queue, the sink and the list
 * of shown boxes share one static state, so answers can be queued before the filter is installed.
 * The queue is read at the show event, so an answer queued later goes to the next box.
 */
#include "tests/support/BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "runtime/qt/QtText.h"

namespace player {
namespace {

const char* IconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Warning:
      return "Exclamation";
    case QMessageBox::Critical:
      return "Hand";
    case QMessageBox::Question:
      return "Question";
    case QMessageBox::Information:
      return "Asterisk";
    default:
      return "none";
  }
}

struct AnswererState {
  std::function<void(const BoxRecord&)> sink;
  std::deque<int> answers;
  std::vector<BoxRecord> shown;
};

AnswererState& State() {
  static AnswererState state;
  return state;
}

// A number beyond the last button clicks nothing, and the box stays open as with `kLeaveOpen`.
void Answer(QMessageBox* box, int button) {
  if (button == kLeaveOpen) return;
  if (button == 0) {
    QCloseEvent close;
    QApplication::sendEvent(box, &close);
    return;
  }
  const QList<QAbstractButton*> buttons = box->buttons();
  if (button <= buttons.size()) QTest::mouseClick(buttons[button - 1], Qt::LeftButton);
}

class Answerer final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show) return false;
    AnswererState& state = State();
    // `indexOf` gives -1 without a default button, so adding 1 makes that 0 and the first button
    // 1. The final 1 is the answer kept when the queue is empty.
    BoxRecord record{TextFromQString(box->windowTitle()),
                     TextFromQString(box->text().replace(QLatin1Char('\n'), QLatin1Char('|'))),
                     IconName(box->icon()),
                     static_cast<int>(box->buttons().indexOf(box->defaultButton())) + 1, 1};
    if (!state.answers.empty()) {
      record.answer = state.answers.front();
      state.answers.pop_front();
    }
    state.shown.push_back(record);
    AppendToTestLog(Describe(record));
    if (state.sink) state.sink(record);
    // Answered once the box's own event loop runs.
    const QPointer<QMessageBox> shown = box;
    const int answer = record.answer;
    QTimer::singleShot(0, box, [shown, answer] {
      if (shown != nullptr) Answer(shown, answer);
    });
    // False passes the event on, so the box still handles its own showing.
    return false;
  }
};

}  // namespace

std::string Describe(const BoxRecord& box) {
  return "box \"" + box.caption + "\" \"" + box.text + "\" " + box.icon;
}

void AnswerBoxes(std::function<void(const BoxRecord&)> sink) {
  static Answerer* answerer = nullptr;
  State().sink = std::move(sink);
  // A second filter would record each box twice and take two answers for it.
  if (answerer != nullptr) return;
  answerer = new Answerer(qApp);
  qApp->installEventFilter(answerer);
}

void QueueBoxAnswer(int button) {
  State().answers.push_back(button);
}

const std::vector<BoxRecord>& BoxesShown() {
  return State().shown;
}

// Closing the file after each line keeps the lines already written even if the process is killed
// later.
void AppendToTestLog(const std::string& line) {
  const char* path = std::getenv("QEL_TEST_LOG");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
}

}  // namespace player
