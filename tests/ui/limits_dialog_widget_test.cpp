/*
 * Drives the Limits dialog through its widgets. A fixture stores two step fields, selects power
 * levels 5 and 20 and measurement 3, and shows the dialog. The tests check captions, cyan
 * highlights and layout, then the range checks run on Tab, Return, an OK click and OK activated by
 * code. They also check that Cancel and Escape store nothing. Power box j maps to step field 10+j
 * and measurement box k to field 30+k, as the stored fields show.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "modal_driver.h"
#include "model/step_record.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::Find;
using test::ModalDriver;

// Every range message is expected to carry this application title.
const QString kTitle = "Tarnvik 7366 Utility Software";

struct LimitsFixture : ::testing::Test {
  // Field 13 feeds power box 3 and field 36 feeds measurement box 6. The dialog is ignored by the
  // driver so that only message boxes are answered.
  void SetUp() override {
    SetStepText(texts, 13, "1.0");
    SetStepText(texts, 36, "25");
    inputs.power_level_selected[5] = true;
    inputs.power_level_selected[20] = true;
    inputs.meas_checked[3] = true;  // Peak Vector
    dialog = MakeLimitsDialog(nullptr, inputs, texts);
    driver.Ignore(dialog.get());
    test::ShowActive(dialog.get());
  }
  QLineEdit* Power(int j) {
    return Find<QLineEdit>(dialog.get(), ("PLLimit_" + std::to_string(j)).c_str());
  }
  QLineEdit* Meas(int k) {
    return Find<QLineEdit>(dialog.get(), ("MSLimit_" + std::to_string(k)).c_str());
  }
  QPushButton* Ok() { return Find<QPushButton>(dialog.get(), "OKCancel_0"); }
  QPushButton* Cancel() { return Find<QPushButton>(dialog.get(), "OKCancel_1"); }

  std::string texts;
  dialogs::LimitsDialogInputs inputs;
  ModalDriver driver;
  std::unique_ptr<QDialog> dialog;
};

TEST_F(LimitsFixture, ShowsCaptionsHighlightsAndStoredValues) {
  EXPECT_EQ("Limits", dialog->windowTitle());
  EXPECT_EQ("Level 10+/-", Find<QLabel>(dialog.get(), "PLLabel_10")->text());
  EXPECT_EQ("Level 31 +/-", Find<QLabel>(dialog.get(), "PLLabel_22")->text());
  EXPECT_EQ("Rx-Quality <=", Find<QLabel>(dialog.get(), "MSLabel_7")->text());
  EXPECT_EQ("OK", Ok()->text());
  EXPECT_EQ("Cancel", Cancel()->text());
  EXPECT_TRUE(test::IsCyan(Power(5)));
  EXPECT_TRUE(test::IsCyan(Power(20)));
  EXPECT_FALSE(test::IsCyan(Power(4)));
  // With measurement option 3 checked, measurement box 1 is highlighted and box 0 is not.
  EXPECT_TRUE(test::IsCyan(Meas(1)));
  EXPECT_FALSE(test::IsCyan(Meas(0)));
  // The legend says what the cyan means, beside a swatch of it.
  EXPECT_EQ("highlighted: used by this step's measurements",
            Find<QLabel>(dialog.get(), "HighlightLegend")->text());
  QLabel* swatch = Find<QLabel>(dialog.get(), "HighlightSwatch");
  EXPECT_EQ(Power(5)->palette().color(QPalette::Base), swatch->palette().color(QPalette::Window));
  EXPECT_TRUE(swatch->isVisible());
  // Power box 3 shows the "1.0" stored in field 13. Measurement box 6 shows 3.69 although field 36
  // holds 25, and OK later writes 3.69 back to field 36.
  EXPECT_EQ("1.0", Power(3)->text());
  EXPECT_EQ("3.69", Meas(6)->text());
  // Nothing overlaps: every box lies inside the window.
  for (int j = 0; j < dialogs::kPowerLimitCount; ++j) {
    const QRect r(Power(j)->mapTo(dialog.get(), QPoint(0, 0)), Power(j)->size());
    EXPECT_TRUE(dialog->rect().contains(r)) << j;
  }
  // The whole dialog must fit a 768-pixel-high screen.
  EXPECT_LE(dialog->sizeHint().height(), 768);
}

TEST_F(LimitsFixture, OutOfRangeValueIsReportedThenCorrectedAndStoredByOk) {
  driver.ThenPressOk();
  test::TypeInto(Power(3), "7");
  QTest::keyClick(Power(3), Qt::Key_Tab);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 6", driver.texts[0]);
  EXPECT_EQ(kTitle, driver.titles[0]);
  // Zero means the range message offered only an OK button.
  EXPECT_EQ(0, driver.non_ok_boxes);
  EXPECT_EQ(Power(3), QApplication::focusWidget());
  EXPECT_EQ("7", Power(3)->text());

  // Corrected; Enter moves on like Tab and the value is rewritten.
  test::TypeInto(Power(3), "4.44");
  // Return moves on like Tab, and 4.44 is rewritten to one decimal, "4.4", as power boxes are.
  QTest::keyClick(Power(3), Qt::Key_Return);
  EXPECT_EQ(Power(4), QApplication::focusWidget());
  EXPECT_EQ("4.4", Power(3)->text());
  EXPECT_TRUE(dialog->isVisible());

  test::TypeInto(Meas(1), "1.26");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("4.4", GetStepText(texts, 13));
  EXPECT_EQ("1.3", GetStepText(texts, 31));
  EXPECT_EQ("3.69", GetStepText(texts, 36));
  // The count is still one: the corrected value and the OK raised no further message.
  EXPECT_EQ(1u, driver.texts.size());
}

TEST_F(LimitsFixture, OkClickedWithAnInvalidBoxKeepsTheDialogOpenUntilTheBoxPasses) {
  const std::string before = texts;
  driver.ThenPressOk();
  test::TypeInto(Power(2), "9");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 6", driver.texts[0]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Power(2), QApplication::focusWidget());
  EXPECT_EQ(before, texts);
  // OK is pending: the first passing check closes the dialog and stores.
  test::TypeInto(Power(2), "2");
  QTest::keyClick(Power(2), Qt::Key_Tab);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("2.0", GetStepText(texts, 12));
  EXPECT_EQ(1u, driver.texts.size());
}

TEST_F(LimitsFixture, OkActivatedWhileTheFocusIsInABoxRunsThatBoxsCheckFirst) {
  // Activating OK without a click (a shortcut) leaves the focus in the box:
  // the focus is moved to OK so that the box's check runs.
  driver.ThenPressOk();
  test::TypeInto(Meas(7), "8");
  // click() leaves the focus in the measurement box. The check (0 to 7 for box 7) still runs and
  // refuses 8.
  Ok()->click();
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 7", driver.texts[0]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Meas(7), QApplication::focusWidget());
  test::TypeInto(Meas(7), "6");
  Ok()->click();
  EXPECT_FALSE(dialog->isVisible());
  // A measurement value is stored as typed, with no decimal added.
  EXPECT_EQ("6", GetStepText(texts, 37));
  EXPECT_EQ(1u, driver.texts.size());
}

TEST_F(LimitsFixture, CancelWithAnInvalidBoxClosesWithoutMessageOrStore) {
  const std::string before = texts;
  test::TypeInto(Power(1), "8");
  // Cancel closes at once: the invalid 8 is never checked and no box opens.
  QTest::mouseClick(Cancel(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Rejected, dialog->result());
  EXPECT_TRUE(driver.texts.empty());
  EXPECT_EQ(before, texts);
}

TEST_F(LimitsFixture, EscapeStoresNothing) {
  const std::string before = texts;
  test::TypeInto(Power(1), "5");
  QTest::keyClick(Power(1), Qt::Key_Tab);
  // Escape goes to whichever widget got the focus after Tab. A value already accepted by Tab is
  // still not stored.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(before, texts);
}

}  // namespace
}  // namespace t7366::ui
