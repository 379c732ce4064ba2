// Closing the main window: the save prompt with Yes, No and Cancel, and an
// invalid setting that keeps the window open.
#include <QLineEdit>

#include "main_window_fixture.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The example file is opened without selecting a step, so nothing is modified until a test types.
struct CloseTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
  }
};

TEST_F(CloseTest, UnsavedChangesAskAndCancelKeepsTheWindowOpen) {
  test::TypeInto(window.TestSetName(), "Changed");
  ASSERT_TRUE(window.form().set.modified);

  // The Cancel answer is queued before close. close returns false when the prompt cancels it.
  test::ThenAnswer(driver, seen, QMessageBox::Cancel);
  EXPECT_FALSE(window.close());
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Quit", seen[0].title);
  EXPECT_EQ("File not saved! Save?", seen[0].text);
  EXPECT_EQ(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, seen[0].buttons);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.form().set.modified);

  // With No, the window closes but the typed name stays in the field and is not written to disk.
  test::ThenAnswer(driver, seen, QMessageBox::No);
  EXPECT_TRUE(window.close());
  EXPECT_EQ(2u, seen.size());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ("Changed", window.TestSetName()->text());
  // No: the file on disk keeps its old name.
  EXPECT_NE(std::string::npos, test::ReadBytes(dir / "CABLE_AIR.CFG").find("Final Cable Check"));
}

TEST_F(CloseTest, YesSavesBeforeClosing) {
  test::TypeInto(window.TestSetName(), "Saved On Quit");
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  // With Yes, the file is written before close returns, so the new name is already on disk.
  EXPECT_TRUE(window.close());
  ASSERT_EQ(1u, seen.size());
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(std::string::npos, test::ReadBytes(dir / "CABLE_AIR.CFG").find("Saved On Quit"));
}

TEST_F(CloseTest, UnchangedTestSetClosesWithoutAsking) {
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(driver.texts.empty());
}

TEST_F(CloseTest, InvalidRfLevelKeepsTheWindowOpenFromTheQuitCommand) {
  ClickRow(1);
  // An RF level of -5 is outside the range of -117 to -38 that the message below states.
  test::TypeInto(Steps().TxtSetting(kRfLevel), "-5");
  window.mnuFile(kFileQuit)->trigger();
  // The short wait lets events run so that the range message appears before the checks.
  QTest::qWait(20);
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ("Insert Value between -117 and -38", driver.texts[0]);
  EXPECT_TRUE(window.isVisible());
  // The invalid value stops the Quit command before it asks about saving.
  EXPECT_TRUE(seen.empty()) << "no save prompt";
}

}  // namespace
}  // namespace t7366::ui
