// The window keeps its place: a compile ("&Print", "&Download") and a
// change of tester model or GSM system select every row on their way, and
// end with the step shown before shown again, unless the person stopped the
// compile at an error; undo back to the saved test set clears the unsaved
// mark; a listing stopped at an error says so in its window.
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>

#include "main_window_fixture.h"
#include "ui/listing/listing_window.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The example test set: 0 CABLE header, 1 "Call from Mobile", 2 "Receiver
// at -85 dBm", 3 "Release from Base", 4 AIR header, 5 "Location Update",
// 6 "Call from Base, audio", 7 "Release from Mobile".
constexpr int kLastRow = 7;

struct KeepPlaceTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ASSERT_EQ(kLastRow + 1, RowsShown());
  }
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<ListingWindow*>(widget) != nullptr) widget->close();
    }
  }
  // The step shown: the current row, the only row chosen, and its name in
  // the step's controls.
  void ExpectShown(int row) {
    QListView* list = window.TestList();
    EXPECT_EQ(row, list->currentIndex().row());
    const QModelIndexList chosen = list->selectionModel()->selectedRows();
    ASSERT_EQ(1, chosen.size());
    EXPECT_EQ(row, chosen[0].row());
    EXPECT_EQ(RowShown(row), Steps().TestName()->text());
  }
  // Takes the release away from the last step: the compile reports an
  // error at row 8.
  void BreakLastStep() {
    ClickRow(kLastRow);
    Click(Steps().ChkRelease(kReleaseFromMobile));
    ASSERT_FALSE(Steps().ChkRelease(kReleaseFromMobile)->isChecked());
  }
  ListingWindow* Listing() const {
    return ListingWindow::Find(QString::fromStdString((dir / "CABLE_AIR.TXT").string()));
  }
};

TEST_F(KeepPlaceTest, PrintShowsTheStepShownBefore) {
  ClickRow(2);
  window.mnuFile(kFilePrint)->trigger();
  ASSERT_NE(nullptr, Listing());
  ExpectShown(2);
  EXPECT_FALSE(Listing()->Note()->isVisible());
}

TEST_F(KeepPlaceTest, DownloadShowsTheStepShownBefore) {
  ClickRow(5);
  test::ThenAnswer(driver, seen, QMessageBox::No);  // "Start download?"
  window.mnuCom(kComDownload)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("File succesfully compiled! Start download?", seen[0].text);
  ExpectShown(5);
}

TEST_F(KeepPlaceTest, ModelAndSystemChangesShowTheStepShownBefore) {
  ClickRow(3);
  ChooseModel(kModel7150);
  ExpectShown(3);
  ClickRow(6);
  Click(Steps().OptSystem(kSystem1800));
  ASSERT_TRUE(Steps().OptSystem(kSystem1800)->isChecked());
  ExpectShown(6);
}

// Stopped at an error, the list shows the step of the error, as while the
// error box was up.
TEST_F(KeepPlaceTest, ADownloadStoppedAtAnErrorShowsItsStep) {
  BreakLastStep();
  ClickRow(2);
  test::ThenAnswer(driver, seen, QMessageBox::No);  // "ERROR: ... Continue?"
  window.mnuCom(kComDownload)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_TRUE(seen[0].text.startsWith("ERROR: ")) << seen[0].text.toStdString();
  ExpectShown(kLastRow);
}

// A listing stopped at an error holds what was compiled up to there; its
// window says so and where.
TEST_F(KeepPlaceTest, AListingStoppedAtAnErrorSaysItIsIncompleteAndWhere) {
  // The CABLE group ends with a connection open: an error at its end.
  ClickRow(3);
  Click(Steps().ChkRelease(kReleaseFromBase));
  ASSERT_FALSE(Steps().ChkRelease(kReleaseFromBase)->isChecked());
  ClickRow(1);
  test::ThenAnswer(driver, seen, QMessageBox::No);
  window.mnuFile(kFilePrint)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("ERROR: Last Test Step needs a Release! Continue?", seen[0].text);
  ListingWindow* listing = Listing();
  ASSERT_NE(nullptr, listing);
  EXPECT_TRUE(listing->Note()->isVisible());
  EXPECT_EQ(
      "Incomplete listing: the compile was stopped at the error in test step \"Release from "
      "Base\" (CABLE group, row 4); the listing ends there.",
      listing->Note()->text());
  EXPECT_TRUE(listing->windowTitle().endsWith(" - Listing (incomplete)"))
      << listing->windowTitle().toStdString();
  ExpectShown(3);

  // Printed again without the error: the same window, whole.
  Click(Steps().ChkRelease(kReleaseFromBase));
  window.mnuFile(kFilePrint)->trigger();
  ASSERT_EQ(listing, Listing());
  EXPECT_FALSE(listing->Note()->isVisible());
  EXPECT_TRUE(listing->windowTitle().endsWith(" - Listing"))
      << listing->windowTitle().toStdString();
}

// Undo back to the test set as saved takes the unsaved mark away, and with
// it the question when the window closes; redo puts it back.
TEST_F(KeepPlaceTest, UndoBackToTheSavedTestSetClearsTheUnsavedMark) {
  ClickRow(1);
  QCheckBox* burst = Steps().ChkMeas(kBurstLen);
  QCheckBox* rx_level = Steps().ChkMeas(kRxLevel);
  Click(burst);
  ASSERT_TRUE(window.isWindowModified());
  window.mnuFile(kFileSave)->trigger();
  ASSERT_FALSE(window.isWindowModified());
  Click(rx_level);
  ASSERT_TRUE(window.isWindowModified());

  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_NE(burst->isChecked(), rx_level->isChecked()) << "the change after the save undone";
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_TRUE(window.isWindowModified()) << "before the save";
  window.mnuEdit(kEditRedo)->trigger();
  EXPECT_FALSE(window.isWindowModified());

  // Closes without asking.
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(driver.texts.empty());
}

}  // namespace
}  // namespace t7366::ui
