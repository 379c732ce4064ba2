// The checks on leaving a box, driven through the real widgets of each
// dialog: type, press Tab, see the message (or none) and the box's text.
#include <gtest/gtest.h>

#include <ostream>

#include "modal_driver.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

// A case passes when typing `typed` into `box` and pressing Tab leaves the box showing `shown`,
// and raises exactly `message`, or no box at all when `message` is empty.
struct WidgetLeaveCase {
  const char* dialog;  // which dialog, see MakeDialog
  const char* box;     // object name of the box
  const char* typed;
  const char* shown;    // the box's text after leaving it
  const char* message;  // empty: accepted without a message
};

// Lets gtest label a failing case by its dialog, box and typed text.
void PrintTo(const WidgetLeaveCase& c, std::ostream* os) {
  *os << c.dialog << " " << c.box << " '" << c.typed << "'";
}

// "limits" and "ber"/"bler" pick their own dialogs, and the last two differ only in the bler flag.
// Every other kind gets the text dialog: "question" uses text context 6, and "vgcs" and "sms" use
// context 1 with call option 6 or 9 checked. An unknown kind gets the text dialog with default
// inputs.
std::unique_ptr<QDialog> MakeDialog(const std::string& kind, std::string& texts) {
  if (kind == "limits") return MakeLimitsDialog(nullptr, {}, texts);
  if (kind == "ber" || kind == "bler") {
    dialogs::BerDialogInputs in;
    in.bler = kind == "bler";
    in.model_row = 1;
    return MakeBerDialog(nullptr, in, texts);
  }
  dialogs::TextDialogInputs in;
  if (kind == "question") in.text_context = 6;
  if (kind == "vgcs" || kind == "sms") {
    in.text_context = 1;
    in.call_checked[kind == "vgcs" ? 6 : 9] = true;
  }
  return MakeTextDialog(nullptr, in, texts);
}

class WidgetLeaveTest : public ::testing::TestWithParam<WidgetLeaveCase> {};

TEST_P(WidgetLeaveTest, TypedValueIsCheckedWhenTheBoxLosesTheFocus) {
  const WidgetLeaveCase& c = GetParam();
  std::string texts;
  // The texts start empty, so any byte written before OK shows up in the final comparison.
  const std::string before = texts;
  test::ModalDriver driver;
  std::unique_ptr<QDialog> dialog = MakeDialog(c.dialog, texts);
  ASSERT_NE(nullptr, dialog);
  driver.Ignore(dialog.get());
  test::ShowActive(dialog.get());
  auto* box = test::Find<QLineEdit>(dialog.get(), c.box);
  ASSERT_NE(nullptr, box);
  test::TypeInto(box, QString::fromUtf8(c.typed));
  QTest::keyClick(box, Qt::Key_Tab);
  // No message means the value passed and the focus moved on. Otherwise the driver has no queued
  // handler, so it records the box and presses OK. The test then waits for the dialog to be active
  // again and expects the focus back in the box.
  if (std::string(c.message).empty()) {
    EXPECT_TRUE(driver.texts.empty());
    EXPECT_NE(box, QApplication::focusWidget());
  } else {
    ASSERT_EQ(1u, driver.texts.size());
    EXPECT_EQ(QString::fromUtf8(c.message), driver.texts[0]);
    EXPECT_EQ("Tarnvik 7366 Utility Software", driver.titles[0]);
    test::WaitActive(dialog.get());
    EXPECT_EQ(box, QApplication::focusWidget());
  }
  EXPECT_EQ(QString::fromUtf8(c.shown), box->text());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(before, texts);  // nothing stored before OK
}

// The cases cover both ends of a range (500 and 100000 pass, 499 fails), values rewritten on
// leaving (6 becomes "6.0", 1.26 becomes "1.3", "a" becomes "A", double quotes become single
// quotes), and refused values left as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetLeaveTest,
    ::testing::Values(
        WidgetLeaveCase{"limits", "PLLimit_0", "7", "7", "Insert Value between 0 and 6"},
        WidgetLeaveCase{"limits", "PLLimit_22", "6", "6.0", ""},
        WidgetLeaveCase{"limits", "MSLimit_1", "1.26", "1.3", ""},
        WidgetLeaveCase{"limits", "MSLimit_6", "20.01", "20.01", "Insert Value between 0 and 20"},
        WidgetLeaveCase{"limits", "MSLimit_0", "abc", "abc", "Insert Value between 1 and 10"},
        WidgetLeaveCase{"ber", "BERFERsample_0", "499", "499",
                        "Insert Value between 500 and 100000"},
        WidgetLeaveCase{"ber", "BERFERsample_0", "500", "500", ""},
        WidgetLeaveCase{"ber", "BERFERsample_0", "100000", "100000", ""},
        WidgetLeaveCase{"ber", "BERLimit_0", "99.99", "99.99", ""},
        WidgetLeaveCase{"ber", "FERLimit_7", "100", "100", "Insert Value between 0 and 99.99"},
        WidgetLeaveCase{"ber", "BERLevel_3", "-117", "-117.0", ""},
        WidgetLeaveCase{"bler", "BERFERsample_0", "100", "100", ""},
        WidgetLeaveCase{"bler", "BERFERsample_0", "5000", "5000", ""},
        WidgetLeaveCase{"bler", "BERFERsample_0", "99", "99", "Insert Value between 100 and 5000"},
        WidgetLeaveCase{"vgcs", "Tbox_3", "a", "A", ""},
        WidgetLeaveCase{"vgcs", "Tbox_3", "5", "5", "Insert Value between 0 and 4 or A or B"},
        WidgetLeaveCase{"vgcs", "Tbox_2", "10001", "10001", "Insert Value between 0 and 10000"},
        WidgetLeaveCase{"sms", "Tbox_4", "4", "4", "Insert Value between 0 and 3"},
        WidgetLeaveCase{"sms", "Tbox_2", "yes", "YES", ""},
        WidgetLeaveCase{"question", "Tbox_4", "65536", "65536", "Insert Value between 0 and 65535"},
        WidgetLeaveCase{"question", "Tbox_5", "print \"x\"", "print 'x'", ""}));

}  // namespace
}  // namespace t7366::ui
