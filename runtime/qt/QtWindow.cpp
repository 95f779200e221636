/*
 * Turns a window template and its control records into child widgets, and passes what the user
 * does to the WindowInput given at construction. The constructor settles the font first, because
 * the dialog units that size the window and its controls are measured from it. Each control is
 * then created with this window as its parent, filled with its content, placed, and handed back as
 * a view. Buttons, entries and lists also get this window as event filter, so their focus changes
 * and close keys are seen here before the widget handles them.
 */
#include "runtime/qt/QtWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "runtime/qt/EntryByteLimit.h"
#include "runtime/qt/PictureLoader.h"
#include "runtime/qt/QtControls.h"
#include "runtime/qt/QtPushButton.h"
#include "runtime/qt/QtText.h"

namespace {

// The weight goes through as a plain number, since Qt's scale also has 400 for normal and 700 for
// bold.
QFont MakeFont(const FontAttributes& attributes) {
  QFont font(QStringFromUtf8(attributes.face), attributes.points);
  font.setWeight(static_cast<QFont::Weight>(attributes.weight));
  return font;
}

// The keypad flag is masked out before the comparison, and other modifiers must match exactly:
// Shift+Escape is no close key.
bool IsCloseKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
         (key.key() == Qt::Key_F4 && modifiers == Qt::AltModifier);
}

}  // namespace

QtWindow::QtWindow(const WindowTemplate& window, WindowInput& input)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      input_(input),
      font_(MakeFont(window.font)),
      units_(font_) {
  // CustomizeWindowHint drops Qt's default title bar buttons, so without a system menu the window
  // has a title and no close box.
  if (window.systemMenu) {
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  }
  setWindowTitle(QStringFromText(window.caption));
  setFont(font_);
  const QSize client(units_.X(window.width), units_.Y(window.height));
  if (window.doubleFrame) {
    setFixedSize(client);
  } else {
    resize(client);
  }
  if (window.colour == SystemColour::ButtonFace) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
  }
}

// Each attribute overrides the window's on its own: a record with weight 700, no face and 0 points
// gives the window's face and size in bold.
QFont QtWindow::FontOf(const ControlRecord& record) const {
  QFont font = font_;
  if (!record.font.face.empty()) font.setFamily(QStringFromUtf8(record.font.face));
  if (record.font.points != 0) font.setPointSize(record.font.points);
  if (record.font.weight != 0) font.setWeight(static_cast<QFont::Weight>(record.font.weight));
  return font;
}

// Call this after the widget has its text or picture: adjustSize measures the content, in the font
// set here.
void QtWindow::Place(QWidget* widget, const ControlRecord& record, int number) const {
  widget->setObjectName(QStringLiteral("control%1").arg(number));
  widget->setProperty("control", number);
  widget->setFont(FontOf(record));
  if (record.colour) {
    QPalette colours = widget->palette();
    const QColor colour(record.colour->red, record.colour->green, record.colour->blue);
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::ButtonText, colour);
    widget->setPalette(colours);
  }
  // Both sizes must be 0 for the widget's own size; a single 0 is taken as a real measure.
  if (record.width == 0 && record.height == 0) {
    widget->move(units_.X(record.x), units_.Y(record.y));
    widget->adjustSize();
  } else {
    widget->setGeometry(units_.Rect(record.x, record.y, record.width, record.height));
  }
}

// The filter reads the number that Place stores in the widget, so a watched widget must also be
// placed.
void QtWindow::Watch(QWidget* widget) {
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->installEventFilter(this);
}

// As plain text, a "<" in the record is shown and not read as markup.
std::unique_ptr<ControlView> QtWindow::CreateString(const ControlRecord& record, int number) {
  auto* label = new QLabel(QStringFromText(record.text), this);
  label->setTextFormat(Qt::PlainText);
  Place(label, record, number);
  return std::make_unique<QtStaticView>(label);
}

std::unique_ptr<ControlView> QtWindow::CreateImage(const ControlRecord& record, int number) {
  auto* label = new QLabel(this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setPixmap(QPixmap::fromImage(LoadPicture(QStringFromUtf8(record.image))));
  Place(label, record, number);
  return std::make_unique<QtStaticView>(label);
}

// The button is the connection's context object, so the connection ends with it.
std::unique_ptr<FocusView> QtWindow::CreateButton(const ControlRecord& record, int number) {
  auto* button = new QtPushButton(QStringFromText(record.text), this);
  Place(button, record, number);
  Watch(button);
  connect(button, &QPushButton::clicked, button, [this, number] { input_.ButtonPressed(number); });
  return std::make_unique<QtButtonView>(button);
}

std::unique_ptr<EntryView> QtWindow::CreateEntry(const ControlRecord& record, int number) {
  auto* entry = new QLineEdit(this);
  entry->setValidator(new EntryByteLimit(record.pictureLength, entry));
  Place(entry, record, number);
  Watch(entry);
  return std::make_unique<QtEntryView>(entry);
}

// Qt counts rows from 0 and the core from 1, so index 0 is reported as row 1. The activated signal
// comes from the user's choice, not from a row set by the program.
std::unique_ptr<ListView> QtWindow::CreateList(const ControlRecord& record, int number) {
  auto* list = new QComboBox(this);
  // The list-style popup shows `drop` rows and is as wide as the control;
  // without it the default style's popup shows every row at its own width.
  list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  if (record.dropRows != 0) list->setMaxVisibleItems(record.dropRows);
  Place(list, record, number);
  Watch(list);
  connect(list, &QComboBox::activated, list,
          [this, number](int index) { input_.RowChosen(number, index + 1); });
  return std::make_unique<QtListView>(list);
}

void QtWindow::Show() {
  show();
  raise();
  activateWindow();
}

// Spontaneous events come from the window system, so the program's own moves and resizes are not
// reported as input.
bool QtWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      input_.Activated();
      break;
    case QEvent::Move:
      if (event->spontaneous() && isVisible()) input_.Moved();
      break;
    case QEvent::Resize:
      if (event->spontaneous() && isVisible()) input_.Sized();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// An accepted close event would make Qt hide the window before the program has decided.
void QtWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  input_.CloseRequested();
}

void QtWindow::keyPressEvent(QKeyEvent* event) {
  if (IsCloseKey(*event)) {
    input_.CloseRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returning true stops a close key here; passed on, it could reach keyPressEvent through the
// parent and count twice.
bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsCloseKey(*static_cast<QKeyEvent*>(event))) {
    input_.CloseRequested();
    return true;
  }
  // Focus that returns with the window's activation is told apart from other causes, and the event
  // still goes on to the widget.
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    input_.FocusMoved(watched->property("control").toInt(), reason == Qt::ActiveWindowFocusReason
                                                                ? FocusCause::Activation
                                                                : FocusCause::Input);
  }
  return QWidget::eventFilter(watched, event);
}
