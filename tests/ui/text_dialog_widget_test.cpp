/*
 * Drives the text dialog from MakeTextDialog with real key and mouse events, then checks what it
 * shows, how it reshapes typed text, the range messages it raises and what it writes into the
 * shared `texts` string under each step number. Each test opens the dialog through the fixture and
 * compares GetStepText afterwards. The ModalDriver gets its answers, such as ThenPressOk, before
 * the action that raises a message box. Its `texts` records every message shown, so a count that
 * stays the same proves that no further box appeared.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "modal_driver.h"
#include "model/step_record.h"
#include "support/literals.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::Find;

// With the default call of -1, every call_checked entry is left unset; for example, Context(1, 6)
// gives text_context 1 with call_checked[6] set.
dialogs::TextDialogInputs Context(int context, int call = -1) {
  dialogs::TextDialogInputs in;
  in.text_context = context;
  if (call >= 0) in.call_checked[static_cast<std::size_t>(call)] = true;
  return in;
}

struct TextFixture : ::testing::Test {
  void Open(const dialogs::TextDialogInputs& in) {
    dialog = MakeTextDialog(nullptr, in, texts);
    ASSERT_NE(nullptr, dialog);
    // ShowActive only calls show(), so the driver is told to pass over the dialog itself and
    // script just the boxes raised over it.
    driver.Ignore(dialog.get());
    test::ShowActive(dialog.get());
  }
  // Box 1 is a QPlainTextEdit, so Line(1) would fail its Find expectation; use Multi() for it.
  QLineEdit* Line(int box) {
    return Find<QLineEdit>(dialog.get(), ("Tbox_" + std::to_string(box)).c_str());
  }
  QPlainTextEdit* Multi() { return Find<QPlainTextEdit>(dialog.get(), "Tbox_1"); }
  QPushButton* Ok() { return Find<QPushButton>(dialog.get(), "OKCancel_0"); }

  std::string texts;
  test::ModalDriver driver;
  std::unique_ptr<QDialog> dialog;
};

TEST_F(TextFixture, QuestionTypedUpperCasedCheckedAndStored) {
  Open(Context(6));
  EXPECT_EQ("Question", dialog->windowTitle());
  EXPECT_EQ("Enter Text for General Indication", Find<QLabel>(dialog.get(), "Label_1")->text());
  EXPECT_TRUE(Find<QLabel>(dialog.get(), "Label_9")->isVisible());
  EXPECT_FALSE(Find<QWidget>(dialog.get(), "InputFrame")->isVisible());

  // The double quotes come back as single quotes and the letters upper-cased, as the next check
  // shows.
  test::TypeInto(Line(0), "check \"it\"");
  EXPECT_EQ("CHECK 'IT'", Line(0)->text());
  // Return moves focus in a line edit but inserts a line break in the multi-line box.
  QTest::keyClick(Line(0), Qt::Key_Return);  // Enter acts as Tab
  EXPECT_EQ(Multi(), QApplication::focusWidget());
  QTest::keyClicks(Multi(), "line one");
  QTest::keyClick(Multi(), Qt::Key_Return);  // a line break inside the text
  QTest::keyClicks(Multi(), "line two");
  EXPECT_EQ("line one\nline two", Multi()->toPlainText());
  test::TypeInto(Line(2), "fail");
  test::TypeInto(Line(3), "pass");
  EXPECT_EQ("PASS", Line(3)->text());

  // Queued before the Tab that leaves box 4 holding 70000, above 65535, so the range message is
  // answered and focus returns to box 4.
  driver.ThenPressOk();
  test::TypeInto(Line(4), "70000");
  QTest::keyClick(Line(4), Qt::Key_Tab);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 65535", driver.texts[0]);
  EXPECT_EQ(Line(4), QApplication::focusWidget());
  test::TypeInto(Line(4), "5");
  test::TypeInto(Line(5), "print me");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  // Step 6 gets boxes 0 and 1 joined by '|'; step 7 gets boxes 2 to 5.
  EXPECT_EQ("CHECK 'IT'|line one|\nline two", GetStepText(texts, 6));
  EXPECT_EQ("FAIL|PASS|5|print me", GetStepText(texts, 7));
  // Still one message: the corrected value 5 passed without another box.
  EXPECT_EQ(1u, driver.texts.size());
}

// A priority box accepts 0 to 4, A or B, and the lower-case "a" is shown as "A".
TEST_F(TextFixture, CallPriorityAcceptsLetterTypedInLowerCaseAndRejectsFive) {
  Open(Context(1, 6));
  EXPECT_EQ("Call from VGCS Base", dialog->windowTitle());
  EXPECT_EQ("Call Prio.", Find<QLabel>(dialog.get(), "Label_3")->text());
  EXPECT_EQ("0", Line(4)->text());
  test::TypeInto(Line(3), "a");
  EXPECT_EQ("A", Line(3)->text());
  QTest::keyClick(Line(3), Qt::Key_Tab);
  EXPECT_TRUE(driver.texts.empty());
  driver.ThenPressOk();
  test::TypeInto(Line(3), "5");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 4 or A or B", driver.texts[0]);
  EXPECT_TRUE(dialog->isVisible());
  test::TypeInto(Line(3), "b");
  test::TypeInto(Line(2), "17");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ("17|B", GetStepText(texts, 70));
  EXPECT_EQ(1u, driver.texts.size());
}

// click() moves no focus, yet box 4 is still checked before anything is stored.
TEST_F(TextFixture, OkActivatedWhileTheFocusIsInABoxRunsThatBoxsCheckFirst) {
  Open(Context(1, 9));
  driver.ThenPressOk();
  test::TypeInto(Line(4), "7");
  Ok()->click();
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 3", driver.texts[0]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Line(4), QApplication::focusWidget());
  // While the value is out of range, step 99 stays empty.
  EXPECT_EQ("", GetStepText(texts, 99));
  test::TypeInto(Line(4), "1");
  Ok()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ("||1", GetStepText(texts, 99));
}

TEST_F(TextFixture, CancelStoresNothing) {
  // A step that already holds text, so the test can prove that Cancel leaves `texts` byte for byte
  // as it was.
  SetStepText(texts, 3, "LOOP|x");
  const std::string before = texts;
  Open(Context(3));
  test::TypeInto(Line(0), "other");
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "OKCancel_1"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(before, texts);
}

TEST_F(TextFixture, InputBoxStoresTheInputKind) {
  Open(Context(8));
  EXPECT_TRUE(Find<QWidget>(dialog.get(), "InputFrame")->isVisible());
  EXPECT_FALSE(Line(2)->isVisible());
  auto* text_option = Find<QRadioButton>(dialog.get(), "InputOpt_1");
  // The click lands 6 pixels in from the left edge, on the option's indicator.
  QTest::mouseClick(text_option, Qt::LeftButton, {}, QPoint(6, text_option->height() / 2));
  EXPECT_TRUE(text_option->isChecked());
  test::TypeInto(Line(4), "9");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ("True||9|", GetStepText(texts, 9));
}

TEST_F(TextFixture, CapacityMessageBeforeOpeningAndTheTextStopsAtTheRoomLeft) {
  // This fills step 40 so that only 50 characters are left, and the message comes before the
  // dialog opens, so OK is queued first.
  SetStepText(texts, 40, std::string(850 - 40, 'x'));
  const std::string before = texts;
  test::ModalDriver& script = driver;
  script.ThenPressOk();
  std::string typed;
  script.Then([&typed](QWidget* modal) {
    auto* multi = modal->findChild<QPlainTextEdit*>("Tbox_1");
    if (multi != nullptr) {
      // Of the 60 characters typed, only 50 stay in the box; then Cancel makes ShowTextDialog
      // return false.
      QTest::keyClicks(multi, QString(60, 'a'));
      typed = multi->toPlainText().toStdString();
    }
    modal->findChild<QPushButton*>("OKCancel_1")->click();
  });
  EXPECT_FALSE(ShowTextDialog(nullptr, Context(1, 8), texts));
  ASSERT_EQ(1u, script.texts.size());
  EXPECT_EQ("Only 50 characters can be entered, please define a new test step.", script.texts[0]);
  EXPECT_EQ(std::string(50, 'a'), typed);
  EXPECT_EQ(before, texts);  // cancelled
}

TEST_F(TextFixture, WindowsCodePageTextRoundTrips) {
  SetStepText(texts, 2, test::W("STRAßE|5 µs"));
  Open(Context(2));
  EXPECT_EQ(QString::fromUtf8("STRAßE"), Line(0)->text());
  EXPECT_EQ(QString::fromUtf8("5 µs"), Multi()->toPlainText());
  QTest::mouseClick(Multi(), Qt::LeftButton);
  QTest::keyClick(Multi(), Qt::Key_End);
  // The stored step ends in " ok": the last typed character is not in it.
  QTest::keyClicks(Multi(), QString::fromUtf8(" ok·"));
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_EQ(test::W("STRAßE|5 µs ok"), GetStepText(texts, 2));
}

}  // namespace
}  // namespace t7366::ui
