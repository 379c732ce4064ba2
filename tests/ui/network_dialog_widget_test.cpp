/*
 * Drives the Network Parameter dialog through its MCC and MNC boxes. The fixture passes mcc and
 * mnc, both starting at 1, and OK writes the typed codes back into them while Cancel leaves them
 * alone. Each code is read from its leading digits. A value outside the code's range raises a
 * message through the ModalDriver and keeps the dialog open with the focus in that box.
 */
#include <gtest/gtest.h>

#include "modal_driver.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::Find;

struct NetworkFixture : ::testing::Test {
  void SetUp() override {
    // mcc and mnc are the fixture's own fields, so each test reads back what the dialog stored in
    // them.
    dialog = MakeNetworkDialog(nullptr, mcc, mnc);
    driver.Ignore(dialog.get());
    test::ShowActive(dialog.get());
  }
  QLineEdit* Mcc() { return Find<QLineEdit>(dialog.get(), "MCC"); }
  QLineEdit* Mnc() { return Find<QLineEdit>(dialog.get(), "MNC"); }
  QPushButton* Ok() { return Find<QPushButton>(dialog.get(), "OKCancel_0"); }
  QPushButton* Cancel() { return Find<QPushButton>(dialog.get(), "OKCancel_1"); }

  int mcc = 1;
  int mnc = 1;
  test::ModalDriver driver;
  std::unique_ptr<QDialog> dialog;
};

TEST_F(NetworkFixture, OkStoresTheTypedCodes) {
  EXPECT_EQ("Network Parameter", dialog->windowTitle());
  // A code of 1 shows zero-padded: three digits for MCC and two for MNC.
  EXPECT_EQ("001", Mcc()->text());
  EXPECT_EQ("01", Mnc()->text());
  test::TypeInto(Mcc(), "262");
  QTest::keyClick(Mcc(), Qt::Key_Return);  // Enter moves to MNC
  EXPECT_EQ(Mnc(), QApplication::focusWidget());
  test::TypeInto(Mnc(), "2");
  // Keypad Enter moves on as Return does, here from MNC to the OK button.
  QTest::keyClick(Mnc(), Qt::Key_Enter, Qt::KeypadModifier);  // keypad Enter, too
  EXPECT_EQ(Ok(), QApplication::focusWidget());
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(262, mcc);
  EXPECT_EQ(2, mnc);
  EXPECT_TRUE(driver.texts.empty());
}

// Only leading digits count: "12ab" gives 12, and "abc", with none, gives 0.
TEST_F(NetworkFixture, CodesAreReadFromTheirLeadingNumber) {
  test::TypeInto(Mcc(), "12ab");
  test::TypeInto(Mnc(), "abc");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(12, mcc);
  EXPECT_EQ(0, mnc);
}

// Cancel drops both typed values, including the malformed MNC, without a message.
TEST_F(NetworkFixture, CancelKeepsTheCodes) {
  test::TypeInto(Mcc(), "999");
  test::TypeInto(Mnc(), "12ab");
  QTest::mouseClick(Cancel(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(1, mcc);
  EXPECT_EQ(1, mnc);
}

// -5 is outside 0 to 99, so OK is refused and neither code changes. The later OK with 7 stores it.
TEST_F(NetworkFixture, ACodeThatDoesNotFitIsRefusedAndTheDialogStaysOpen) {
  driver.ThenPressOk();
  test::TypeInto(Mnc(), "-5");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  ASSERT_EQ(1u, driver.texts.size());
  test::WaitActive(dialog.get());
  EXPECT_EQ("Insert Value between 0 and 99", driver.texts[0]);
  EXPECT_EQ("Tarnvik 7366 Utility Software", driver.titles[0]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Mnc(), QApplication::focusWidget());
  EXPECT_EQ(1, mcc);
  EXPECT_EQ(1, mnc);
  test::TypeInto(Mnc(), "7");
  QTest::mouseClick(Ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(7, mnc);
}

}  // namespace
}  // namespace t7366::ui
