// Editing the test list on screen: moving, removing and copying rows from the
// menus, and a click on another row while a setting is invalid.
#include <QKeyEvent>
#include <QLineEdit>

#include "main_window_fixture.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// At least five rows, since the tests use rows up to 3 and the last row.
struct ListEditingTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ASSERT_GE(RowsShown(), 5);
  }
  QStringList Shown() const {
    QStringList rows;
    for (int i = 0; i < RowsShown(); ++i) rows << RowShown(i);
    return rows;
  }
};

// Move Up swaps rows 1 and 2, and the cursor and the step's controls follow the moved step. Move
// Down on the last row changes nothing and shows no message.
TEST_F(ListEditingTest, MoveUpAndDownFollowTheSelectedRow) {
  const QStringList before = Shown();
  ClickRow(2);
  window.mnuTest(kTestMoveUp)->trigger();
  QStringList expected = before;
  expected.swapItemsAt(1, 2);
  EXPECT_EQ(expected, Shown());
  EXPECT_EQ(1, window.TestList()->currentIndex().row());
  EXPECT_EQ(before[2], Steps().TestName()->text());

  ClickRow(RowsShown() - 1);
  const QStringList at_end = Shown();
  window.mnuTest(kTestMoveDown)->trigger();  // on the last row
  EXPECT_EQ(at_end, Shown());
  EXPECT_TRUE(driver.texts.empty()) << "silently";
}

// No keeps every row. Yes removes row 2 and leaves no step shown, so the name box is empty.
TEST_F(ListEditingTest, RemoveAsksAndNoKeepsTheRow) {
  const QStringList before = Shown();
  ClickRow(2);
  test::ThenAnswer(driver, seen, QMessageBox::No);
  window.mnuTest(kTestRemove)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Remove Test", seen[0].title);
  EXPECT_EQ("Are you sure?", seen[0].text);
  EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, seen[0].buttons);
  EXPECT_EQ(before, Shown());

  ClickRow(2);
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuTest(kTestRemove)->trigger();
  QStringList expected = before;
  expected.removeAt(2);
  EXPECT_EQ(expected, Shown());
  EXPECT_EQ("", Steps().TestName()->text()) << "no step shown";
}

// No keeps the list. Yes empties it and marks the set modified.
TEST_F(ListEditingTest, ClearAsksAndYesEmptiesTheList) {
  const QStringList before = Shown();
  test::ThenAnswer(driver, seen, QMessageBox::No);
  window.mnuTest(kTestClear)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Clear Testlist", seen[0].title);
  EXPECT_EQ("All Test Steps will be removed! Are you sure?", seen[0].text);
  EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, seen[0].buttons);
  EXPECT_EQ(before, Shown());

  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuTest(kTestClear)->trigger();
  EXPECT_EQ(0, RowsShown());
  EXPECT_TRUE(window.form().set.modified);
}

// With no row chosen, Copy only shows a message. With row 1 chosen, the copy is inserted at row 2
// and becomes current.
TEST_F(ListEditingTest, CopyWithoutSelectionAsksToChooseATest) {
  const QStringList before = Shown();
  window.mnuTest(kTestCopy)->trigger();
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ("Choose Test first in Listbox", driver.texts[0]);
  EXPECT_EQ(before, Shown());

  ClickRow(1);
  window.mnuTest(kTestCopy)->trigger();
  ASSERT_EQ(before.size() + 1, Shown().size());
  EXPECT_EQ(before[1], RowShown(2));
  EXPECT_EQ(2, window.TestList()->currentIndex().row());
}

// Cancel on the save question of New keeps row 1 current. A click on it again shows the renamed
// step, and editing still reaches row 1.
TEST_F(ListEditingTest, AClickOnTheRowStillHighlightedAfterACancelledNewShowsIt) {
  ClickRow(1);
  test::TypeInto(Steps().TestName(), "Renamed");
  test::ThenAnswer(driver, seen, QMessageBox::Cancel);
  window.mnuFile(kFileNew)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("File not saved! Save?", seen[0].text);
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_EQ(1, window.TestList()->currentIndex().row());

  ClickRow(1);
  EXPECT_EQ("Renamed", Steps().TestName()->text());
  EXPECT_TRUE(Steps().TestName()->isEnabled());
  test::TypeInto(Steps().TestName(), "Again");
  EXPECT_EQ("Again", RowShown(1));
}

// Types characters one key press each, with their text (the bullet has no
// key of its own).
void TypeText(QWidget* box, const QString& text) {
  // Each character is sent as its own press and release that carry its text under Key_unknown,
  // since the characters have no Qt::Key.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

// The step name keeps out the record's separators; the test set name, the
// rest of its file's first line, holds them.
TEST_F(ListEditingTest, TheStepNameKeepsOutTheRecordSeparators) {
  // The middle dot and the bullet are refused and x is kept. "Ab" with the cursor at 1 becomes
  // "Axb" with the cursor at 2, in the box, the list and the form.
  ClickRow(1);
  QLineEdit* name = Steps().TestName();
  test::TypeInto(name, "Ab");
  name->setCursorPosition(1);
  TypeText(name, QString::fromUtf8("·x•"));
  EXPECT_EQ("Axb", name->text());
  EXPECT_EQ(2, name->cursorPosition());
  EXPECT_EQ("Axb", RowShown(1));
  EXPECT_EQ("Axb", window.form().TestName.text);

  QLineEdit* set_name = window.TestSetName();
  test::TypeInto(set_name, "Set");
  TypeText(set_name, QString::fromUtf8("·•1"));
  // The set name keeps both characters. The form stores them as the Windows-1252 bytes B7 and 95,
  // and the literal is split so "1" is not read as part of the \x95 escape.
  EXPECT_EQ(QString::fromUtf8("Set·•1"), set_name->text());
  EXPECT_EQ(
      "Set\xB7\x95"
      "1",
      window.form().set.name);
}

// A wait time of 11 is outside 0 to 10, so the click on row 3 is refused with a message. Row 1,
// its name and the typed 11 all stay.
TEST_F(ListEditingTest, ClickOnAnotherRowWithAnInvalidSettingKeepsTheStep) {
  ClickRow(1);
  const QString name = Steps().TestName()->text();
  test::TypeInto(Steps().TxtSetting(kWaitTime), "11");  // wait time above 10 s
  ClickRow(3);
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ("Insert Value between 0 and 10", driver.texts[0]);
  EXPECT_EQ(1, window.TestList()->currentIndex().row());
  EXPECT_EQ(name, Steps().TestName()->text());
  EXPECT_EQ("11", Steps().TxtSetting(kWaitTime)->text());

  // Corrected, the next click moves on.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Once the value is corrected to 3, the click moves on with no second message, and row 1 has
  // kept 3.
  test::TypeInto(Steps().TxtSetting(kWaitTime), "3");
  ClickRow(3);
  EXPECT_EQ(3, window.TestList()->currentIndex().row());
  EXPECT_EQ(1u, driver.texts.size());
  ClickRow(1);
  EXPECT_EQ("3", Steps().TxtSetting(kWaitTime)->text());
}

TEST_F(ListEditingTest, LeavingAnInvalidBoxShowsItsMessageOnceAndTakesTheFocusBack) {
  ClickRow(1);
  // BCCH power 25 lies between the two allowed ranges, so Tab out of the box shows the message
  // once.
  test::TypeInto(Steps().TxtSetting(kBcchPowerLevel), "25");
  QTest::keyClick(Steps().TxtSetting(kBcchPowerLevel), Qt::Key_Tab);
  QApplication::setActiveWindow(&window);  // back from the message box
  // Waits at most 100 times 5 ms for the focus to come back to the invalid box.
  for (int i = 0; i < 100 && QApplication::focusWidget() != Steps().TxtSetting(kBcchPowerLevel);
       ++i) {
    QTest::qWait(5);
  }
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ("Insert value between 0 and 19 or 29 and 31", driver.texts[0]);
  EXPECT_EQ(Steps().TxtSetting(kBcchPowerLevel), QApplication::focusWidget());
  EXPECT_EQ("25", Steps().TxtSetting(kBcchPowerLevel)->text());
}

}  // namespace
}  // namespace t7366::ui
