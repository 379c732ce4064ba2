// Finding the step behind a compile error: the error box names it and the
// list shows it selected while the box is up, the Problems panel lists every
// error of the last compile and takes the person to its step, and "Check
// Test Set" (F7) fills the panel without asking or writing anything.
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <fstream>
#include <map>

#include "main_window_fixture.h"
#include "ui/main/problems_panel.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// Every file of a folder with its bytes: what a command wrote, if anything.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = test::ReadBytes(entry.path());
  }
  return files;
}

// The example test set: 0 CABLE header, 1 "Call from Mobile", 2 "Receiver
// at -85 dBm", 3 "Release from Base", 4 AIR header, 5 "Location Update",
// 6 "Call from Base, audio", 7 "Release from Mobile".
constexpr int kLastRow = 7;

struct ProblemsTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ASSERT_EQ(kLastRow + 1, RowsShown());
  }

  // Takes the release away from the last step, which is then an error of
  // row 8, and goes back to the first step.
  void BreakLastStep() {
    ClickRow(kLastRow);
    QCheckBox* release = Steps().ChkRelease(kReleaseFromMobile);
    ASSERT_TRUE(release->isChecked());
    Click(release);
    ASSERT_FALSE(release->isChecked());
    ClickRow(1);
    ASSERT_EQ("Call from Mobile", Steps().TestName()->text());
  }

  ProblemsPanel& Panel() const { return *window.Problems(); }
  QTreeWidget& PanelList() const { return *window.Problems()->List(); }
  QStringList PanelRow(int row) const {
    QStringList texts;
    QTreeWidgetItem* item = PanelList().topLevelItem(row);
    if (item == nullptr) return texts;
    for (int c = 0; c < item->columnCount(); ++c) texts << item->text(c);
    return texts;
  }
  // A double-click as the window system delivers it: a click, then the
  // second press that makes it a double-click.
  void DoubleClick(QTreeWidgetItem* item) {
    QTreeWidget& list = PanelList();
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  }
  // F7 in the window, active again as it is after a message box closed.
  void PressF7() {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
  }
  int SelectedListRow() const {
    const QModelIndexList rows = window.TestList()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows[0].row() : -1;
  }
  QString Status() const { return window.statusBar()->currentMessage(); }
};

// What the person sees while the error box is up.
struct BoxMoment {
  QString title;
  QString text;
  QString informative;
  int current_row = -1;
  int selected_row = -1;
  QString step_shown;
};

TEST_F(ProblemsTest, ErrorBoxNamesTheStepWhichTheListShowsSelectedWhileTheBoxIsUp) {
  BreakLastStep();
  EXPECT_FALSE(Panel().isVisible()) << "nothing to show yet";

  std::vector<BoxMoment> moments;
  driver.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(nullptr, box);
    moments.push_back({box->windowTitle(), box->text(), box->informativeText(),
                       window.TestList()->currentIndex().row(), SelectedListRow(),
                       Steps().TestName()->text()});
    box->button(QMessageBox::Yes)->click();
  });
  test::ThenAnswer(driver, seen, QMessageBox::No);  // the download question
  window.mnuCom(kComDownload)->trigger();

  ASSERT_EQ(1u, moments.size());
  EXPECT_EQ("Download", moments[0].title);
  EXPECT_TRUE(moments[0].text.startsWith("ERROR: ")) << moments[0].text.toStdString();
  EXPECT_TRUE(moments[0].text.endsWith("Continue?")) << moments[0].text.toStdString();
  EXPECT_EQ("In test step \"Release from Mobile\" (AIR group, row 8)", moments[0].informative);
  EXPECT_EQ(kLastRow, moments[0].current_row);
  EXPECT_EQ(kLastRow, moments[0].selected_row);
  EXPECT_EQ("Release from Mobile", moments[0].step_shown);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("WARNING: Errors occured while compiling file! Do you really want to download it?",
            seen[0].text);
  EXPECT_TRUE(services.downloaded.empty());
}

TEST_F(ProblemsTest, ACompileWithErrorsFillsThePanelWhichTakesThePersonToTheStep) {
  BreakLastStep();
  driver.Then(
      [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click(); });
  test::ThenAnswer(driver, seen, QMessageBox::No);
  window.mnuCom(kComDownload)->trigger();
  ASSERT_TRUE(driver.AllHandled());

  ASSERT_TRUE(Panel().isVisible());
  ASSERT_EQ(1, PanelList().topLevelItemCount());
  const QStringList row = PanelRow(0);
  ASSERT_EQ(4, row.size());
  EXPECT_EQ("8", row[0]);
  EXPECT_EQ("Release from Mobile", row[1]);
  EXPECT_EQ("AIR", row[2]);
  EXPECT_EQ("Last Test Step needs a Release", row[3]);

  // Double-click: the step is selected and loaded.
  ClickRow(2);
  ASSERT_EQ("Receiver at -85 dBm", Steps().TestName()->text());
  QTreeWidgetItem* item = PanelList().topLevelItem(0);
  PanelList().scrollToItem(item);
  DoubleClick(item);
  EXPECT_EQ(kLastRow, window.TestList()->currentIndex().row());
  EXPECT_EQ(kLastRow, SelectedListRow());
  EXPECT_EQ("Release from Mobile", Steps().TestName()->text());

  // Enter does the same; the panel stays.
  ClickRow(1);
  PanelList().setFocus(Qt::OtherFocusReason);
  PanelList().setCurrentItem(item);
  QTest::keyClick(&PanelList(), Qt::Key_Return);
  EXPECT_EQ(kLastRow, SelectedListRow());
  EXPECT_EQ("Release from Mobile", Steps().TestName()->text());
  EXPECT_TRUE(Panel().isVisible());

  // A row removed above the step: the problem follows its step.
  ClickRow(2);
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuTest(kTestRemove)->trigger();
  ASSERT_EQ(kLastRow, RowsShown());
  EXPECT_EQ("7", PanelRow(0).value(0));
  ClickRow(1);
  DoubleClick(PanelList().topLevelItem(0));
  EXPECT_EQ(kLastRow - 1, SelectedListRow());
  EXPECT_EQ("Release from Mobile", Steps().TestName()->text());

  // The step mended, the next check finds nothing: the panel goes.
  Click(Steps().ChkRelease(kReleaseFromMobile));
  ASSERT_TRUE(Steps().ChkRelease(kReleaseFromMobile)->isChecked());
  const int checks = window.form().problems.compile_count;
  PressF7();
  EXPECT_EQ(checks + 1, window.form().problems.compile_count);
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_EQ("No problems found", Status().toStdString()) << PanelRow(0).join(" | ").toStdString();
}

// F7 compiles as "&Download" would, asks nothing, writes nothing and leaves
// the step shown as it was; it lists the problems or says there are none.
TEST_F(ProblemsTest, CheckTestSetAsksNothingWritesNothingAndFillsThePanel) {
  BreakLastStep();
  const std::map<std::string, std::string> before = Files(dir);
  const std::string title = window.windowTitle().toStdString();

  PressF7();

  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(driver.texts.empty()) << driver.texts.front().toStdString();
  EXPECT_EQ(before, Files(dir));
  EXPECT_EQ(title, window.windowTitle().toStdString());
  EXPECT_EQ(1, SelectedListRow());
  EXPECT_EQ("Call from Mobile", Steps().TestName()->text());
  EXPECT_TRUE(services.viewed.empty());
  EXPECT_TRUE(services.downloaded.empty());
  ASSERT_TRUE(Panel().isVisible());
  ASSERT_EQ(1, PanelList().topLevelItemCount());
  EXPECT_EQ("Last Test Step needs a Release", PanelRow(0).value(3));
  EXPECT_EQ("1 problem found", Status().toStdString());

  // Closed by the person, it stays closed until the next check.
  Panel().close();
  ClickRow(3);
  EXPECT_FALSE(Panel().isVisible());
  window.mnuTest(kTestCheck)->trigger();
  EXPECT_TRUE(Panel().isVisible());
}

// Undo and redo change the test set behind the last check's back: the panel
// says its list is out of date and the summary leaves the status line.
TEST_F(ProblemsTest, UndoAndRedoMarkTheProblemsOutOfDate) {
  BreakLastStep();
  PressF7();
  ASSERT_TRUE(Panel().isVisible());
  ASSERT_EQ("1 problem found", Status().toStdString());
  EXPECT_FALSE(Panel().OutOfDateNote()->isVisible());
  EXPECT_EQ("Problems", Panel().windowTitle());

  window.mnuEdit(kEditUndo)->trigger();  // the release is back
  EXPECT_TRUE(Panel().isVisible());
  EXPECT_TRUE(Panel().OutOfDateNote()->isVisible());
  EXPECT_EQ("Problems (out of date)", Panel().windowTitle());
  EXPECT_EQ("", Status().toStdString());
  EXPECT_EQ(1, PanelList().topLevelItemCount()) << "kept, for the person to compare";

  // The next check brings the list up to date.
  PressF7();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_FALSE(Panel().OutOfDateNote()->isVisible());
  EXPECT_EQ("Problems", Panel().windowTitle());
  EXPECT_EQ("No problems found", Status().toStdString());
  window.mnuEdit(kEditRedo)->trigger();
  EXPECT_EQ("", Status().toStdString()) << "no longer true of the test set";
}

// The summary of a check is of the test set checked: it goes when another
// test set is opened and when the person closes the panel.
TEST_F(ProblemsTest, TheSummaryGoesWithTheTestSetAndThePanel) {
  BreakLastStep();
  PressF7();
  ASSERT_TRUE(Panel().isVisible());
  ASSERT_EQ("1 problem found", Status().toStdString());
  Panel().close();
  EXPECT_EQ("", Status().toStdString());

  PressF7();
  ASSERT_EQ("1 problem found", Status().toStdString());
  test::ThenAnswer(driver, seen, QMessageBox::No);  // "File not saved! Save?"
  services.chosen_files.push_back((dir / "GPRS_7252.CFG").string());
  window.mnuFile(kFileLoad)->trigger();
  ASSERT_EQ((dir / "GPRS_7252.CFG").string(), window.form().set.file_name);
  EXPECT_EQ("", Status().toStdString());
  EXPECT_FALSE(Panel().isVisible());

  PressF7();
  ASSERT_EQ("No problems found", Status().toStdString());
  window.mnuFile(kFileNew)->trigger();
  EXPECT_EQ("", Status().toStdString());
}

// A step with neither traffic channels nor power levels is told so twice by
// the compile; the panel lists it once with its count.
TEST_F(ProblemsTest, AProblemReportedTwiceForAStepIsOneLineWithItsCount) {
  std::string file = test::ReadBytes(dir / "CABLE_AIR.CFG");
  const std::string lists = "\xB7 1 \xB7 7 \xB7";  // of "Receiver at -85 dBm"
  const std::size_t at = file.find(lists);
  ASSERT_NE(std::string::npos, at);
  file.replace(at, lists.size(), "\xB7\xB7\xB7");
  std::ofstream(dir / "NO_LISTS.CFG", std::ios::binary) << file;
  services.chosen_files.push_back((dir / "NO_LISTS.CFG").string());
  window.mnuFile(kFileLoad)->trigger();
  PressF7();
  ASSERT_TRUE(Panel().isVisible());
  ASSERT_EQ(1, PanelList().topLevelItemCount());
  EXPECT_EQ((QStringList{"3", "Receiver at -85 dBm", "CABLE",
                         "No Traffic Channels or Power Levels in this Test Step (2 times)"}),
            PanelRow(0));
  EXPECT_EQ("2 problems found", Status().toStdString()) << "each report counts";
}

// The example templates strung together in the obvious order, from the
// menus as a person does it, check clean: the panel never opens empty.
TEST_F(ProblemsTest, APlanMadeFromTheTemplatesChecksClean) {
  window.mnuFile(kFileNew)->trigger();
  test::TypeInto(window.TestSetName(), "Plan");
  window.mnuTest(kTestCableHeader)->trigger();
  ClickRow(0);
  for (const char* name :
       {"Call from Mobile", "Audio Loop", "BER/FER -102 dBm", "Release from Mobile"}) {
    QAction* chosen = nullptr;
    for (int i = 1; i < kStandardTemplates && chosen == nullptr; ++i) {
      QAction* action = window.mnuStandard(i);
      if (action != nullptr && action->isVisible() && action->text() == name) chosen = action;
    }
    ASSERT_NE(nullptr, chosen) << name;
    chosen->trigger();
  }
  ASSERT_EQ(5, RowsShown());
  EXPECT_EQ("Release from Mobile", RowShown(4));

  PressF7();
  EXPECT_EQ("No problems found", Status().toStdString()) << PanelRow(0).join(" | ").toStdString();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_EQ(0, PanelList().topLevelItemCount());
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(driver.texts.empty());
}

}  // namespace
}  // namespace t7366::ui
