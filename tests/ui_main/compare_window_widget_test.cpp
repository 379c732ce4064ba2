// The compare window with real widgets: "Compare With Saved" lists the
// steps changed since the test set was saved, choosing a line shows its step
// in the main window, F8 and Shift+F8 go from difference to difference, and
// F5 compares the test set as it is now.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "main_window_fixture.h"
#include "ui/compare/compare_window.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The example test set: 0 CABLE header, 1 "Call from Mobile", 2 "Receiver
// at -85 dBm", 3 "Release from Base", 4 AIR header, 5 "Location Update",
// 6 "Call from Base, audio", 7 "Release from Mobile".
struct CompareWindowTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
  }

  // A new wait time for a step, typed as a person types it; the step is
  // stored when the list's next row is clicked.
  void ChangeWaitTime(int row, const QString& seconds) {
    ClickRow(row);
    test::TypeInto(Steps().TxtSetting(kWaitTime), seconds);
  }

  CompareWindow* Compare() const { return services.CompareWindowShown(); }

  QString Cell(int line, int column) const {
    QAbstractItemModel* model = Compare()->List()->model();
    return model->data(model->index(line, column), Qt::DisplayRole).toString();
  }
  QString Line(int line) const {
    return Cell(line, 0) + " | " + Cell(line, 1) + " | " + Cell(line, 2) + " | " + Cell(line, 3);
  }

  void ClickLine(int line) {
    QTreeView* list = Compare()->List();
    const QModelIndex index = list->model()->index(line, 1);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QApplication::setActiveWindow(Compare());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Compare()));
    QTest::keyClick(Compare()->List(), static_cast<Qt::Key>(key), modifiers);
  }
};

TEST_F(CompareWindowTest, ChoosingALineShowsItsStepInTheMainWindow) {
  ChangeWaitTime(2, "3");
  ChangeWaitTime(6, "4");
  ClickRow(1);
  window.mnuFile(kFileCompareWithSaved)->trigger();
  ASSERT_NE(nullptr, Compare());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Compare()));
  EXPECT_EQ(QStringLiteral("Compare - CABLE_AIR.CFG"), Compare()->windowTitle());
  EXPECT_EQ(QStringLiteral("In CABLE_AIR.CFG"),
            Compare()->List()->model()->headerData(2, Qt::Horizontal).toString());
  ASSERT_EQ(4, Compare()->List()->model()->rowCount());
  EXPECT_EQ(QStringLiteral("Receiver at -85 dBm | changed | row 3 | row 3"), Line(0));
  EXPECT_EQ(QStringLiteral("Call from Base, audio | changed | row 7 | row 7"), Line(2));
  EXPECT_EQ(QStringLiteral("2 differences."), Compare()->Status()->text());
  EXPECT_TRUE(Compare()->Source()->text().endsWith(QStringLiteral("CABLE_AIR.CFG")));

  // A click on a line selects the step in the main window and shows it.
  ClickLine(3);
  EXPECT_EQ(6, window.TestList()->currentIndex().row());
  EXPECT_EQ(QStringLiteral("Call from Base, audio"), Steps().TestName()->text());
  EXPECT_EQ(QStringLiteral("4"), Steps().TxtSetting(kWaitTime)->text());

  // Shift+F8 and F8 go from difference to difference: back from a field's
  // line is first its own step.
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(2, Compare()->List()->currentIndex().row());
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(0, Compare()->List()->currentIndex().row());
  EXPECT_EQ(2, window.TestList()->currentIndex().row());
  EXPECT_FALSE(Compare()->PreviousButton()->isEnabled());
  Key(Qt::Key_F8);
  EXPECT_EQ(2, Compare()->List()->currentIndex().row());
  EXPECT_EQ(6, window.TestList()->currentIndex().row());
  EXPECT_FALSE(Compare()->NextButton()->isEnabled());
  QTest::mouseClick(Compare()->PreviousButton(), Qt::LeftButton);
  EXPECT_EQ(0, Compare()->List()->currentIndex().row());
}

TEST_F(CompareWindowTest, FollowsTheTestSetAndComparesAgainWithF5) {
  ChangeWaitTime(7, "5");
  ClickRow(1);
  window.mnuFile(kFileCompareWithSaved)->trigger();
  ASSERT_NE(nullptr, Compare());
  ASSERT_EQ(2, Compare()->List()->model()->rowCount());

  // A step added above the changed one: the line still finds its step, and
  // the window says the comparison is out of date.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ClickRow(3);
  window.mnuTest(kTestCopy)->trigger();
  EXPECT_TRUE(Compare()->Status()->text().contains(QStringLiteral("F5 compares again")))
      << Compare()->Status()->text().toStdString();
  ClickLine(0);
  EXPECT_EQ(8, window.TestList()->currentIndex().row());
  EXPECT_EQ(QStringLiteral("Release from Mobile"), Steps().TestName()->text());

  Key(Qt::Key_F5);
  ASSERT_EQ(3, Compare()->List()->model()->rowCount());
  EXPECT_EQ(QStringLiteral("Release from Base | added |  | row 5"), Line(0));
  EXPECT_EQ(QStringLiteral("Release from Mobile | changed | row 8 | row 9"), Line(1));
  EXPECT_EQ(QStringLiteral("2 differences."), Compare()->Status()->text());

  // Closed (Escape), the comparison is over; the menu opens it again.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(window.form().comparison.shown);
  EXPECT_FALSE(Compare()->isVisible());
  window.mnuFile(kFileCompareWithSaved)->trigger();
  EXPECT_TRUE(Compare()->isVisible());
}

}  // namespace
}  // namespace t7366::ui
