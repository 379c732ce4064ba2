/*
 * Drives the BER parameter dialog through its real widgets in its two modes. In BLER mode it
 * checks captions, which sample box is visible, range messages on Tab and on OK, and which step
 * fields OK writes. In BER/FER mode it checks captions and that Cancel stores nothing. A
 * ModalDriver answers each range message box with OK, and the tests then wait until the dialog is
 * active again.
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

TEST(BerDialogWidget, BlerModeEditsTheBlerFieldsOnly) {
  std::string texts;
  // Fields 40 to 99 each hold their own number, so the loop at the end can tell which fields OK
  // rewrote.
  for (int field = 40; field <= 99; ++field) SetStepText(texts, field, std::to_string(field));
  dialogs::BerDialogInputs in;
  in.bler = true;
  in.model_row = 3;
  test::ModalDriver driver;
  std::unique_ptr<QDialog> dialog = MakeBerDialog(nullptr, in, texts);
  // The dialog itself is modal; ignoring it keeps the driver from answering it as if it were a
  // message box.
  driver.Ignore(dialog.get());
  test::ShowActive(dialog.get());
  QWidget* d = dialog.get();
  EXPECT_EQ("BLER-USF / BLER-BCS", dialog->windowTitle());
  EXPECT_EQ("BLER-USF-1", Find<QLabel>(d, "TxtLimit_0")->text());
  EXPECT_EQ("BLER-BCS-8", Find<QLabel>(d, "Txt2Limit_7")->text());
  EXPECT_EQ("Blocks", Find<QLabel>(d, "TxtSample_0")->text());
  EXPECT_TRUE(Find<QLineEdit>(d, "BERFERsample_2")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>(d, "BERFERsample_1")->isVisible());
  EXPECT_EQ("74", Find<QLineEdit>(d, "BERLevel_0")->text());

  // This queues the OK for the range message that the Tab below raises, because -117.1 is below
  // -117.
  driver.ThenPressOk();
  auto* level = Find<QLineEdit>(d, "BERLevel_0");
  test::TypeInto(level, "-117.1");
  QTest::keyClick(level, Qt::Key_Tab);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(d);
  EXPECT_EQ("Insert Value between -117 and -38", driver.texts[0]);
  EXPECT_EQ(level, QApplication::focusWidget());
  test::TypeInto(level, "-117");
  QTest::keyClick(level, Qt::Key_Tab);
  // The accepted value is rewritten with one decimal.
  EXPECT_EQ("-117.0", level->text());

  driver.ThenPressOk();
  auto* blocks = Find<QLineEdit>(d, "BERFERsample_0");
  test::TypeInto(blocks, "99");
  // Clicking OK runs the focused box's check first: 99 is under the BLER minimum of 100, so the
  // dialog stays open.
  QTest::mouseClick(Find<QPushButton>(d, "OKCancel_0"), Qt::LeftButton);
  ASSERT_EQ(2u, driver.texts.size());
  test::WaitActive(d);
  EXPECT_EQ("Insert Value between 100 and 5000", driver.texts[1]);
  EXPECT_TRUE(dialog->isVisible());
  test::TypeInto(blocks, "100");
  test::TypeInto(Find<QLineEdit>(d, "BERLimit_1"), "99.99");
  QTest::mouseClick(Find<QPushButton>(d, "OKCancel_0"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());

  // As this test expects, BERLevel_0 writes field 74, BERLimit_1 writes field 83 and
  // BERFERsample_0 writes field 68.
  EXPECT_EQ("-117.0", GetStepText(texts, 74));
  EXPECT_EQ("99.99", GetStepText(texts, 83));
  EXPECT_EQ("100", GetStepText(texts, 68));
  // Fields 40 to 63 and field 67 keep their numbers: BLER mode leaves them alone.
  for (int field = 40; field <= 63; ++field) {
    EXPECT_EQ(std::to_string(field), GetStepText(texts, field)) << field;
  }
  EXPECT_EQ("67", GetStepText(texts, 67));
  EXPECT_EQ(2u, driver.texts.size());
}

TEST(BerDialogWidget, BerFerModeCaptionsAndCancel) {
  std::string texts;
  SetStepText(texts, 67, "1000");
  const std::string before = texts;
  // Default inputs select BER/FER mode, whose sample box shows the value in field 67.
  std::unique_ptr<QDialog> dialog = MakeBerDialog(nullptr, {}, texts);
  test::ShowActive(dialog.get());
  QWidget* d = dialog.get();
  EXPECT_EQ("BER/FER", dialog->windowTitle());
  EXPECT_EQ("RF-Level-&1", Find<QLabel>(d, "TxtLevel_0")->text());
  EXPECT_EQ("BER-Err-1", Find<QLabel>(d, "TxtLimit_0")->text());
  EXPECT_EQ("FER-Err-1", Find<QLabel>(d, "Txt2Limit_0")->text());
  EXPECT_EQ("Samples", Find<QLabel>(d, "TxtSample_0")->text());
  EXPECT_FALSE(Find<QLineEdit>(d, "BERFERsample_2")->isVisible());
  EXPECT_EQ("1000", Find<QLineEdit>(d, "BERFERsample_0")->text());
  test::TypeInto(Find<QLineEdit>(d, "BERFERsample_0"), "2000");
  QTest::mouseClick(Find<QPushButton>(d, "OKCancel_1"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  // Cancel leaves the texts byte-for-byte as they were, even after 2000 was typed.
  EXPECT_EQ(before, texts);
}

}  // namespace
}  // namespace t7366::ui
