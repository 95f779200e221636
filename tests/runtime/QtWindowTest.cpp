// The Qt layer on Qt's offscreen platform: real widgets made from a window
// structure, driven with real key and mouse input, and the events the window
// manager then sees.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/ControlKinds.h"
#include "runtime/MessageBox.h"
#include "runtime/Window.h"
#include "runtime/qt/DialogUnits.h"
#include "runtime/qt/QtApplication.h"
#include "runtime/qt/QtModules.h"
#include "runtime/qt/QtText.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/Player.h"

namespace {

struct Row {
  Text<20> name;
  uint8_t mark;
};

std::vector<player::BoxRecord> boxes;

class QtWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureApplication();
    for (const ModuleInitializer& module : QtRuntimeModules()) module.step(INIT_START);
    InstallStringControlFactory();
    InstallImageControlFactory();
    InstallEntryControlFactory();
    InstallButtonControlFactory();
    InstallListControlFactory();
    player::AnswerBoxes([](const player::BoxRecord& box) { boxes.push_back(box); });
  }

  void SetUp() override {
    boxes.clear();
    value.blank();
    number.blank();
    buffer.mark = 0;
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"}) {
      buffer.name.store(name);
      rows.Add();
    }
    WindowDefine(window, "test$qt", "QTWIN", {&value, &rows, &number});
    WindowOpen(window);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle() == QLatin1String("Qt layer")) widget = top;
    }
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    SelectControl(1);
    Events();
  }

  void TearDown() override { WindowCloseAndDispose(window); }

  QWidget* Control(int control) const {
    return widget->findChild<QWidget*>(QStringLiteral("control%1").arg(control));
  }

  static int Focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->property("control").toInt() : 0;
  }

  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  // The events handed out up to a marker: a press of the button made by the
  // program, which moves no focus.
  std::vector<std::string> Events() {
    QCoreApplication::processEvents();
    qobject_cast<QPushButton*>(Control(7))->click();
    std::vector<std::string> seen;
    for (;;) {
      const Event e = WindowNextEvent();
      const std::string c = std::to_string(e.control);
      switch (e.kind) {
        case EventKind::Accepted:
          if (e.control == 7) return seen;
          seen.push_back(e.control == 6 ? "accepted 6 '" + std::string(number.clip()) + "'"
                                        : "accepted " + c);
          break;
        case EventKind::Selected:
          seen.push_back("selected " + c);
          break;
        case EventKind::NewSelection:
          seen.push_back("new selection " + c + " row " + std::to_string(ListGetChoice(4)) +
                         " value '" + std::string(value.clip()) + "'");
          break;
        case EventKind::GainFocus:
          seen.push_back("gain focus");
          break;
        case EventKind::CloseWindow:
          seen.push_back("close");
          break;
        default:
          seen.push_back("window event");
          break;
      }
    }
  }

  using Seen = std::vector<std::string>;

  // The events of controls only: around a dropped list the offscreen
  // platform moves the window's activation about on its own.
  Seen ControlEvents() {
    Seen seen = Events();
    std::erase(seen, "gain focus");
    return seen;
  }

  // The offscreen platform activates a dropped list's popup after the fact and
  // then leaves no window active; a window manager would give the window its
  // activation back.
  void ActivateAgain() {
    QTest::qWait(20);
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isActiveWindow() && Focused() != 0; }));
  }

  Text<20> value;
  Text<20> number;
  Row buffer;
  Queue<Row> rows{&buffer};
  Window* window = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(QtWindowTest, LaysTheWindowOutInDialogUnits) {
  const DialogUnits units(QFont(QStringLiteral("Arial"), 8));
  EXPECT_EQ(widget->size(), QSize(units.X(201), units.Y(120)));
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());  // not resizable
  const Qt::WindowFlags flags = widget->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(widget->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(Control(4)->geometry(), units.Rect(95, 14, 102, 10));
  EXPECT_EQ(Control(6)->geometry(), units.Rect(95, 29, 101, 10));
  EXPECT_EQ(Control(7)->geometry(), units.Rect(121, 44, 45, 14));

  auto* heading = qobject_cast<QLabel*>(Control(1));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->pos(), QPoint(units.X(63), units.Y(1)));
  EXPECT_EQ(heading->font().weight(), QFont::Bold);
  EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0, 0, 128));

  auto* image = qobject_cast<QLabel*>(Control(2));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixmap().size(), QSize(16, 8));  // at its own size
  EXPECT_FALSE(image->hasScaledContents());
  EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);

  auto* button = qobject_cast<QPushButton*>(Control(7));
  EXPECT_FALSE(button->isDefault());
  EXPECT_FALSE(button->autoDefault());
}

TEST_F(QtWindowTest, TabOrderIsCreationOrderOverTheControlsThatTakeTheFocus) {
  EXPECT_EQ(Focused(), 4);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int focus;
  } steps[] = {{Qt::Key_Tab, {}, 6},
               {Qt::Key_Tab, {}, 7},
               {Qt::Key_Tab, {}, 4},
               {Qt::Key_Backtab, Qt::ShiftModifier, 7},
               {Qt::Key_Backtab, Qt::ShiftModifier, 6}};
  for (const auto& step : steps) {
    SCOPED_TRACE("to control " + std::to_string(step.focus));
    Press(step.key, step.modifiers);
    EXPECT_EQ(Focused(), step.focus);
    EXPECT_EQ(Events(), Seen{"selected " + std::to_string(step.focus)});
  }
}

TEST_F(QtWindowTest, EntryTakesAtMostTwentyCharactersAndStoresThemWhenLeft) {
  Press(Qt::Key_Tab);
  Events();
  QTest::keyClicks(Control(6), QStringLiteral("1234567890123456789012345"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(Control(6))->text(), QStringLiteral("12345678901234567890"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(Events(), (Seen{"accepted 6 '12345678901234567890'", "selected 7"}));

  // Back without a change: nothing is accepted.
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Events(), (Seen{"selected 7"}));
}

TEST_F(QtWindowTest, CharactersOutsideAsciiAreStoredAndShownAsTyped) {
  Press(Qt::Key_Tab);
  player::TypeKeys(Control(6), QStringLiteral("4\u00e9\u20ac\U0001F6001"));
  Press(Qt::Key_Tab);
  // The entry's selected event was stale by its turn: the focus had moved on.
  EXPECT_EQ(Events(), (Seen{"accepted 6 '4\u00e9\u20ac\U0001F6001'", "selected 7"}));
  EXPECT_EQ(qobject_cast<QLineEdit*>(Control(6))->text(),
            QStringLiteral("4\u00e9\u20ac\U0001F6001"));
}

// The entry's limit is its field's 20 bytes: a typed character that would
// cross it is not taken, and a paste is cut before the first character that
// does not fit, never inside one.
TEST_F(QtWindowTest, EntryTakesAtMostTwentyBytesAndNeverHalfACharacter) {
  struct Case {
    QString typed;
    int cursor;  // where the paste goes; -1 at the end
    QString pasted;
    QString shown;
  };
  // 1: a typed "\u20ac" (3 bytes) with 1 byte of room is not taken, the digit
  // after it is; 2: "\u00e9" (2 bytes) fills the field; 3: an emoji (4 bytes)
  // with 3 bytes of room is not taken, "\u20ac" is; 4: a paste of 22 bytes
  // keeps 10 whole characters; 5: a paste keeps its head that fits; 6: a paste
  // into the middle fits the room that the rest leaves.
  const QString e = QStringLiteral("\u00e9");
  const Case cases[] = {
      {QStringLiteral("1234567890123456789\u20ac1"),
       -1,
       {},
       QStringLiteral("12345678901234567891")},
      {QStringLiteral("123456789012345678") + e + QLatin1Char('1'),
       -1,
       {},
       QStringLiteral("123456789012345678") + e},
      {QStringLiteral("12345678901234567\U0001F600\u20ac"),
       -1,
       {},
       QStringLiteral("12345678901234567\u20ac")},
      {{}, -1, e.repeated(11), e.repeated(10)},
      {QStringLiteral("1234567890123456"), -1, QStringLiteral("\u20ac\u00e91"),
       QStringLiteral("1234567890123456\u20ac")},
      {QStringLiteral("12345678901234567"), 2, QStringLiteral("\u00e9\u20ac"),
       QStringLiteral("12\u00e9345678901234567")},
  };
  auto* entry = qobject_cast<QLineEdit*>(Control(6));
  Press(Qt::Key_Tab);
  Events();
  for (const Case& c : cases) {
    SCOPED_TRACE(TextFromQString(c.shown));
    entry->clear();
    player::TypeKeys(entry, c.typed);
    if (!c.pasted.isEmpty()) {
      if (c.cursor >= 0) entry->setCursorPosition(c.cursor);
      QApplication::clipboard()->setText(c.pasted);
      QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(entry->text(), c.shown);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Events(), (Seen{"accepted 6 '" + TextFromQString(c.shown) + "'", "selected 7"}));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Events();
  }
}

TEST_F(QtWindowTest, EscapeAltF4AndTheCloseBoxAreEachOneCloseRequest) {
  Press(Qt::Key_Escape);  // on the list
  EXPECT_EQ(Events(), Seen{"close"});
  Press(Qt::Key_Tab);
  Events();
  Press(Qt::Key_Escape);  // on the entry
  EXPECT_EQ(Events(), Seen{"close"});
  Press(Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(Events(), Seen{"close"});
  QCloseEvent close;
  QApplication::sendEvent(widget, &close);
  EXPECT_EQ(Events(), Seen{"close"});
  EXPECT_TRUE(widget->isVisible());  // the program closes the window, not Qt
}

TEST_F(QtWindowTest, SpaceReturnAndKeypadEnterPressOnlyTheFocusedButton) {
  QSignalSpy pressed(qobject_cast<QPushButton*>(Control(7)), &QPushButton::clicked);
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), 6);
  // The window has no default button: Enter in the entry presses nothing.
  Press(Qt::Key_Return);
  Press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pressed.count(), 0);
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), 7);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;
  } keys[] = {{Qt::Key_Space, {}, 1},
              {Qt::Key_Return, {}, 1},
              {Qt::Key_Enter, Qt::KeypadModifier, 1},
              {Qt::Key_Return, Qt::ShiftModifier, 0},
              {Qt::Key_Return, Qt::ControlModifier, 0},
              {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, 0}};
  for (const auto& key : keys) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(key.modifiers, key.key)).toString().toStdString());
    pressed.clear();
    Press(key.key, key.modifiers);
    EXPECT_EQ(pressed.count(), key.presses);
    EXPECT_EQ(Focused(), 7);
  }
}

TEST_F(QtWindowTest, EscapeOnTheDroppedListOnlyClosesTheList) {
  auto* list = qobject_cast<QComboBox*>(Control(4));
  Press(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(list->view()->isVisible());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(list->view()->isVisible());
  EXPECT_EQ(Events(), Seen{});
}

TEST_F(QtWindowTest, DroppedListShowsFiveRowsAsWideAsTheControl) {
  auto* list = qobject_cast<QComboBox*>(Control(4));
  Press(Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* view = list->view();
  ASSERT_TRUE(view->isVisible());
  EXPECT_EQ(view->window()->width(), list->width());
  EXPECT_EQ(view->viewport()->height() / view->sizeHintForRow(0), 5);
  EXPECT_TRUE(view->verticalScrollBar()->isVisible());  // seven rows
  Press(Qt::Key_Escape);
}

TEST_F(QtWindowTest, ChoosingARowByKeysOrMouseGivesNewSelectionThenAccepted) {
  auto* list = qobject_cast<QComboBox*>(Control(4));
  Press(Qt::Key_Down, Qt::AltModifier);
  Press(Qt::Key_Home);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  EXPECT_EQ(ControlEvents(), (Seen{"new selection 4 row 2 value 'Bravo'", "accepted 4"}));
  ActivateAgain();

  QTest::mouseClick(list, Qt::LeftButton);
  ASSERT_TRUE(list->view()->isVisible());
  // The popup takes no release until the mouse has moved away from the press
  // that dropped it, as a user's hand does.
  const QPoint third = list->view()->visualRect(list->view()->model()->index(2, 0)).center();
  QTest::mouseMove(list->view()->viewport(), third);
  QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(ControlEvents(), (Seen{"new selection 4 row 3 value 'Charlie'", "accepted 4"}));
  ActivateAgain();

  Press(Qt::Key_Down);  // on the closed list
  EXPECT_EQ(ControlEvents(), (Seen{"new selection 4 row 4 value 'Delta'", "accepted 4"}));
}

TEST_F(QtWindowTest, ListShowsTheProgramsRowsChoiceAndScrollBar) {
  auto* list = qobject_cast<QComboBox*>(Control(4));
  EXPECT_EQ(list->count(), 7);
  EXPECT_EQ(list->currentIndex(), -1);  // no row chosen
  ListSetChoice(4, 5);
  WindowDisplay();
  EXPECT_EQ(list->currentText(), QStringLiteral("Echo"));
  rows.Free();
  buffer.name.store("Hotel");
  rows.Add();
  WindowDisplay();
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentIndex(), -1);
  ListSetScrollBar(4, false);
  EXPECT_EQ(list->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  ListSetScrollBar(4, true);
  EXPECT_EQ(list->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(QtWindowTest, MessageBoxesAreShownAnsweredAndGiveTheFocusBackQuietly) {
  Press(Qt::Key_Tab);
  Events();
  EXPECT_EQ(MessageBoxShow("First line|Second line  ", "Caption  ", ICON_EXCLAMATION), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(player::Describe(boxes[0]), "box \"Caption\" \"First line|Second line\" Exclamation");
  EXPECT_EQ(boxes[0].defaultButton, 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
  EXPECT_EQ(Focused(), 6);
  EXPECT_EQ(Events(), Seen{"gain focus"});  // no selected event for the entry

  player::QueueBoxAnswer(2);
  EXPECT_EQ(MessageBoxShow("Pick one", "Choice", ICON_QUESTION, "Yes|No|Maybe", 3), 2);
  EXPECT_EQ(boxes[1].icon, "Question");
  EXPECT_EQ(boxes[1].defaultButton, 3);

  player::QueueBoxAnswer(0);  // the close box of a box with one button
  EXPECT_EQ(MessageBoxShow("Closed", "Box", ICON_HAND), 1);
  EXPECT_EQ(boxes[2].icon, "Hand");
  EXPECT_EQ(MessageBoxShow("Plain", "Box", ICON_ASTERISK), 1);
  EXPECT_EQ(MessageBoxShow("<b>not bold</b>", "Box"), 1);
  EXPECT_EQ(boxes[3].icon, "Asterisk");
  EXPECT_EQ(boxes[4].icon, "none");
  EXPECT_EQ(boxes[4].text, "<b>not bold</b>");
}

TEST_F(QtWindowTest, WaitCursorCoversTheProgram) {
  ShowWaitCursor();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  RestoreCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The toolkit starts when the window is defined, in a process that has shown
// nothing yet, and the definition leaves no widget behind.
TEST(QtStartTest, DefiningAWindowStartsTheToolkitAndShowsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const ModuleInitializer& module : QtRuntimeModules()) module.step(INIT_START);
        Text<20> value;
        Text<20> number;
        Row buffer{};
        Queue<Row> rows{&buffer};
        Window* window = nullptr;
        const bool before = QCoreApplication::instance() == nullptr;
        WindowDefine(window, "test$qt", "QTWIN", {&value, &rows, &number});
        const bool started = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
        std::_Exit(before && started && QApplication::topLevelWidgets().isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
