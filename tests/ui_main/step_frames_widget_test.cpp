// The step's frames as a person meets them: the list's group headers, a
// click in the empty part of the list, the TCH power levels scrolled to the
// first selected one, the Tab key's order and the tooltips.
#include <QFont>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "editor/option_rules.h"
#include "main_window_fixture.h"
#include "ui/common/qt_text.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

struct StepFramesTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ASSERT_EQ(8, RowsShown());
  }
  QModelIndexList Selected() const { return window.TestList()->selectionModel()->selectedRows(); }
};

// Headers stand out (bold, shaded); the texts stay those of the rows.
TEST_F(StepFramesTest, GroupHeadersAreBoldAndShadedStepsArePlain) {
  QAbstractItemModel* model = window.TestList()->model();
  for (int row = 0; row < RowsShown(); ++row) {
    const bool header = row == 0 || row == 4;
    const QModelIndex index = model->index(row, 0);
    SCOPED_TRACE(RowShown(row).toStdString());
    EXPECT_EQ(header, index.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(header, index.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(RowShown(row).startsWith(' '));
  }
  EXPECT_EQ("-------------- CABLE Test Group --------------", RowShown(0));
}

// A click below the last row leaves the step shown and its row highlighted.
TEST_F(StepFramesTest, AClickInTheEmptyPartOfTheListKeepsTheRowSelected) {
  ClickRow(2);
  QListView* view = window.TestList();
  const QRect last = view->visualRect(view->model()->index(RowsShown() - 1, 0));
  const QPoint below(last.center().x(), last.bottom() + 3 * last.height());
  ASSERT_LT(below.y(), view->viewport()->height()) << "the list has room below its rows";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
  ASSERT_EQ(1, Selected().size());
  EXPECT_EQ(2, Selected()[0].row());
  EXPECT_EQ("Receiver at -85 dBm", Steps().TestName()->text());
  // Ctrl-click on the selected row does not take its highlight away either.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    view->visualRect(view->model()->index(2, 0)).center());
  ASSERT_EQ(1, Selected().size());
  EXPECT_EQ(2, Selected()[0].row());
}

// A step whose first power level is low in the list shows it without
// scrolling by hand.
TEST_F(StepFramesTest, ThePowerLevelListShowsTheFirstSelectedLevel) {
  QListWidget* levels = Steps().TCHList(kTchPowerLevels);
  const struct {
    int row;
    QString first_level;
  } cases[] = {{2, "7"}, {1, "5"}, {6, "5"}};
  for (const auto& c : cases) {
    ClickRow(c.row);
    SCOPED_TRACE(Steps().TestName()->text().toStdString());
    QList<QListWidgetItem*> selected = levels->selectedItems();
    ASSERT_FALSE(selected.isEmpty());
    std::sort(selected.begin(), selected.end(),
              [levels](auto* a, auto* b) { return levels->row(a) < levels->row(b); });
    EXPECT_EQ(c.first_level, selected[0]->text().trimmed());
    EXPECT_TRUE(levels->viewport()->rect().contains(levels->visualItemRect(selected[0])));
  }
  // Scrolled by hand, the list stays where the person put it while the
  // same step is shown.
  levels->scrollToBottom();
  const int scrolled = levels->verticalScrollBar()->value();
  Click(Steps().ChkMeas(kRxQual));
  EXPECT_EQ(scrolled, levels->verticalScrollBar()->value());
}

// Tab walks the frames as they are read: the connect column, then the
// measurements, then disconnect, fail action, queries and settings.
TEST_F(StepFramesTest, TabFollowsTheFramesAsTheyAreRead) {
  ClickRow(1);
  QWidget* const expected[] = {Steps().TestName(),
                               Steps().ChkCall(kCallFromMobile),
                               Steps().ChkCall(kCallFromBase),
                               Steps().ChkCall(kLocationUpdate),
                               Steps().ChkCall(kDataCallFromMobile),
                               Steps().ChkCall(kDataCallFromBase),
                               Steps().ChkCall(kSmsCallFromMobile),
                               Steps().ChkCall(kSmsCallFromBase),
                               Steps().BtnText(kBtnConnectText),
                               Steps().OptSystem(kSystem850_900),
                               Steps().ChkMeas(kPowerLevel)};
  Steps().TestName()->setFocus(Qt::TabFocusReason);
  for (std::size_t i = 1; i < std::size(expected); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(expected[i], QApplication::focusWidget()) << i;
  }
  // The option buttons of a group are one stop; the arrow keys move in it.
  Steps().OptFail(kFailNextStep)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Steps().ChkMeas(kQuestionBox), QApplication::focusWidget())
      << "On Fail Goto comes before User Queries, as one stop";
  Steps().OptFail(kFailEndOfTest)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(Steps().OptFail(kFailNextStep), QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(Steps().OptFail(kFailContinue), QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(Steps().OptFail(kFailContinue), QApplication::focusWidget()) << "the last stays";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(Steps().OptFail(kFailNextStep), QApplication::focusWidget());
  EXPECT_TRUE(Steps().OptFail(kFailNextStep)->isChecked()) << "the arrows select nothing";
  EXPECT_FALSE(Steps().OptFail(kFailContinue)->isChecked());
}

TEST_F(StepFramesTest, EveryOptionAndSettingSaysWhatItDoes) {
  std::vector<QWidget*> controls;
  for (int i = 0; i < kCallCount; ++i) controls.push_back(Steps().ChkCall(i));
  for (int i = 0; i < kReleaseCount; ++i) controls.push_back(Steps().ChkRelease(i));
  for (int i = 0; i < kMeasCount; ++i) controls.push_back(Steps().ChkMeas(i));
  for (int i = 0; i < kBcchCount; ++i) controls.push_back(Steps().ChkBCCH(i));
  for (int i = 0; i < kFailCount; ++i) controls.push_back(Steps().OptFail(i));
  for (int i = 0; i < kSlotCount; ++i) controls.push_back(Steps().OptULSlot(i));
  for (int i = kSystem850_900; i <= kLastGsmSystem; ++i) controls.push_back(Steps().OptSystem(i));
  for (int i : {kRfLevel, kBcchPowerLevel, kTimingAdvanceBits, kRepeatFactor, kWaitTime}) {
    controls.push_back(Steps().TxtSetting(i));
  }
  controls.push_back(Steps().TCHList(kTchChannels));
  controls.push_back(Steps().TCHList(kTchPowerLevels));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    ASSERT_NE(nullptr, controls[i]) << i;
    EXPECT_FALSE(controls[i]->toolTip().isEmpty())
        << controls[i]->objectName().toStdString() << " " << i;
    EXPECT_FALSE(controls[i]->toolTip().contains('\n')) << i;
  }

  // The RF level's range is the one the editor checks, for each model.
  for (int model = 0; model < kTesterModelCount; ++model) {
    ChooseModel(model);
    const QString tip = Steps().TxtSetting(kRfLevel)->toolTip();
    SCOPED_TRACE(tip.toStdString());
    EXPECT_TRUE(tip.contains(QStringLiteral("%1 to %2 dBm")
                                 .arg(CurrentRfLevelMin(window.form()))
                                 .arg(CurrentRfLevelMax(window.form()))));
  }
}

// Every option sits in the frame its table names, with the table's tooltip.
TEST_F(StepFramesTest, EachOptionSitsInTheFrameOfItsTable) {
  const auto widget = [this](StepOptionArray array, int i) -> QWidget* {
    switch (array) {
      case StepOptionArray::kCall:
        return Steps().ChkCall(i);
      case StepOptionArray::kRelease:
        return Steps().ChkRelease(i);
      case StepOptionArray::kFail:
        return Steps().OptFail(i);
      case StepOptionArray::kMeas:
        return Steps().ChkMeas(i);
      case StepOptionArray::kBcch:
        return Steps().ChkBCCH(i);
      case StepOptionArray::kULSlot:
        break;
    }
    return Steps().OptULSlot(i);
  };
  for (StepOptionArray array : kStepOptionArrays) {
    for (const OptionField& option : OptionsOf(array)) {
      SCOPED_TRACE(std::string(option.key));
      QWidget* control = widget(array, option.index);
      ASSERT_NE(nullptr, control);
      QWidget* frame = control->parentWidget();
      while (frame != nullptr && qobject_cast<QGroupBox*>(frame) == nullptr) {
        frame = frame->parentWidget();
      }
      EXPECT_EQ(Steps().Frame(option.frame), frame);
      EXPECT_EQ(ToQt(option.tooltip), control->toolTip());
    }
  }
}

}  // namespace
}  // namespace t7366::ui
