// Editing comforts on screen: undo and redo from the Edit menu and the keys,
// the shortcuts, a step dragged in the list, the recent files, the window's
// place remembered and the unsaved-changes mark of the title.
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <functional>

#include "editor/undo_history.h"
#include "main_window_fixture.h"
#include "model/cfg_file.h"
#include "ui/main/test_list_view.h"
#include "ui/main/window_memory.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;
using test::ScriptedServices;

// The user settings are cleared before the base SetUp starts the window, so the window reads no
// window place or other stored settings left by an earlier test.
struct EditingTest : MainWindowFixture {
  void SetUp() override {
    UserSettings()->clear();
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    // At least six rows are needed because the drop cases below use rows 0 to 5.
    ASSERT_GE(RowsShown(), 6);
  }
  // The texts of all rows in order, so a comparison of the whole list catches any reordering, copy
  // or removal.
  QStringList Shown() const {
    QStringList rows;
    for (int i = 0; i < RowsShown(); ++i) rows << RowShown(i);
    return rows;
  }
  // The serialized test set is the snapshot that each test compares byte for byte before and after
  // an edit, undo or redo.
  std::string Bytes() { return SerializeTestSet(window.form().set); }
  // Focus is given to the target first, so the key is handled where a user's press would be
  // handled: in the list it is a list shortcut, and in a text box it edits text.
  void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(target, key, modifiers);
  }
  // The list's current row, or -1 when no row is current.
  int Selected() const { return window.TestList()->currentIndex().row(); }
};

// The undo menu text names the last change, Edit Step Options here. Ctrl+Z restores the earlier
// bytes and keeps row 2 current. Ctrl+Shift+Z and Ctrl+Y both redo, and the menu Undo does the
// same as the key.
TEST_F(EditingTest, UndoAndRedoFromTheKeysNameTheChange) {
  ClickRow(2);
  const std::string before = Bytes();
  QCheckBox* power = Steps().ChkMeas(kPowerLevel);
  Click(power);
  const std::string after = Bytes();
  ASSERT_NE(before, after);
  EXPECT_EQ("&Undo Edit Step Options", window.mnuEdit(kEditUndo)->text());

  Press(window.TestList(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(before, Bytes());
  EXPECT_EQ("&Redo Edit Step Options", window.mnuEdit(kEditRedo)->text());
  EXPECT_EQ(2, Selected());

  Press(window.TestList(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(after, Bytes());
  // After redo the check box on screen matches the form's value again, so redo also updates the
  // step's controls.
  EXPECT_EQ(power->isChecked(), window.form().ChkMeas[kPowerLevel].value == 1);
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_EQ(before, Bytes());
  Press(window.TestList(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(after, Bytes());
  // No message box text was shown at any point.
  EXPECT_TRUE(driver.texts.empty());
}

// The X typed into the name box is taken back by Ctrl+Z. The bytes equal the earlier snapshot and
// row 2 shows the old name, so the text box's Ctrl+Z goes through the test set's own undo.
TEST_F(EditingTest, CtrlZInATextBoxUndoesTheTestSetsChange) {
  ClickRow(2);
  const std::string before = Bytes();
  const QString name = Steps().TestName()->text();
  QLineEdit* box = Steps().TestName();
  box->setFocus(Qt::OtherFocusReason);
  box->end(false);
  QTest::keyClicks(box, "X");
  ASSERT_EQ(name + "X", box->text());
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(name, box->text());
  EXPECT_EQ(before, Bytes());
  EXPECT_EQ(RowShown(2), name);
}

// Once 999 is typed into the RF level box, Ctrl+Z undoes nothing. The bytes keep the check box
// change, the box keeps 999, and a message is shown.
TEST_F(EditingTest, AnInvalidSettingBlocksUndo) {
  ClickRow(2);
  Click(Steps().ChkMeas(kPowerLevel));
  const std::string changed = Bytes();
  QLineEdit* rf = Steps().TxtSetting(kRfLevel);
  rf->setFocus(Qt::OtherFocusReason);
  rf->selectAll();
  QTest::keyClicks(rf, "999");
  QTest::keyClick(rf, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(changed, Bytes());
  EXPECT_EQ("999", rf->text());
  EXPECT_FALSE(driver.texts.empty()) << "the user is told what is wrong";
}

// Each shortcut, pressed where a user presses it.
struct KeyCase {
  // Describes the case and also becomes the test name through the name generator below.
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Returns the widget that gets the key, and may prepare it first; the Delete case moves the text
  // cursor.
  std::function<QWidget*(EditingTest&)> focus;
  // Gets the row texts taken after row 2 was clicked and before the key press.
  std::function<void(EditingTest&, const QStringList& before)> check;
};

// The focus for the list shortcuts: the test list itself.
QWidget* List(EditingTest& t) {
  return t.window.TestList();
}

// Each case starts with row 2 current. Ctrl+D puts a copy right after the original and selects it.
// For example, rows A,B,C,D with C current become A,B,C,C,D with row 3 current.
const KeyCase kKeys[] = {
    {"Ctrl+D copies the step", Qt::Key_D, Qt::ControlModifier, List,
     [](EditingTest& t, const QStringList& before) {
       QStringList expected = before;
       expected.insert(3, before[2]);
       EXPECT_EQ(expected, t.Shown());
       EXPECT_EQ(3, t.Selected());
     }},
    {"Alt+Down moves the step down", Qt::Key_Down, Qt::AltModifier, List,
     [](EditingTest& t, const QStringList& before) {
       QStringList expected = before;
       // Alt+Down swaps rows 2 and 3, and the selection follows the step to row 3.
       expected.swapItemsAt(2, 3);
       EXPECT_EQ(expected, t.Shown());
       EXPECT_EQ(3, t.Selected());
     }},
    {"Alt+Up moves the step up", Qt::Key_Up, Qt::AltModifier, List,
     [](EditingTest& t, const QStringList& before) {
       QStringList expected = before;
       // Alt+Up swaps rows 1 and 2, and the selection follows to row 1.
       expected.swapItemsAt(1, 2);
       EXPECT_EQ(expected, t.Shown());
       EXPECT_EQ(1, t.Selected());
     }},
    {"Delete in a text box deletes text",
     Qt::Key_Delete,
     {},
     [](EditingTest& t) -> QWidget* {
       // The cursor goes before the first character, so Delete removes that character. The name of
       // row 2 loses its first letter, which is before[2].mid(1).
       t.Steps().TestName()->home(false);
       return t.Steps().TestName();
     },
     [](EditingTest& t, const QStringList& before) {
       EXPECT_EQ(before[2].mid(1), t.Steps().TestName()->text());
       // The row count is unchanged: Delete in a text box does not remove the step.
       EXPECT_EQ(before.size(), t.RowsShown());
       // No question was asked, unlike Delete in the list.
       EXPECT_TRUE(t.seen.empty());
     }},
    {"Ctrl+N starts a new test set", Qt::Key_N, Qt::ControlModifier, List,
     [](EditingTest& t, const QStringList&) { EXPECT_EQ(0, t.RowsShown()); }},
    {"Ctrl+O opens a test set", Qt::Key_O, Qt::ControlModifier, List,
     [](EditingTest& t, const QStringList&) {
       // The scripted services record each file dialog; opening a file asks with for_save false.
       ASSERT_EQ(1u, t.services.file_dialogs.size());
       EXPECT_FALSE(t.services.file_dialogs[0].for_save);
     }},
    {"Ctrl+Shift+S saves under a name", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, List,
     [](EditingTest& t, const QStringList&) {
       ASSERT_EQ(1u, t.services.file_dialogs.size());
       EXPECT_TRUE(t.services.file_dialogs[0].for_save);
     }},
};

// The fixture and the key case together, one test per entry of kKeys.
class EachKey : public EditingTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EachKey, DoesWhatItsCommandDoes) {
  const KeyCase& c = GetParam();
  ClickRow(2);
  const QStringList before = Shown();
  // The focus function runs before the press, so its preparation is in place when the key arrives.
  Press(c.focus(*this), c.key, c.modifiers);
  c.check(*this, before);
}

// Test names keep only letters and digits. For example, "Ctrl+D copies the step" becomes
// "CtrlDcopiesthestep", a valid and unique gtest name.
INSTANTIATE_TEST_SUITE_P(Keys, EachKey, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != 0; ++c) {
                             // The cast to unsigned char keeps std::isalnum defined for characters
                             // with the high bit set.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The Yes answer is queued before the press, so the "Are you sure?" question is answered. Row 2 is
// removed, and the undo menu names the removal.
TEST_F(EditingTest, DeleteInTheListRemovesTheStepAfterTheQuestion) {
  ClickRow(2);
  const QStringList before = Shown();
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  Press(window.TestList(), Qt::Key_Delete);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Are you sure?", seen[0].text);
  QStringList expected = before;
  expected.removeAt(2);
  EXPECT_EQ(expected, Shown());
  EXPECT_EQ("&Undo Remove Test", window.mnuEdit(kEditUndo)->text());
}

// Typing into the set name marks the window modified. Ctrl+S writes to the opened file and clears
// the mark, and the file on disk equals the in-memory bytes. Ctrl+P is counted by a spy on the
// Print action.
TEST_F(EditingTest, CtrlSSavesAndCtrlPPrints) {
  QTest::keyClicks(window.TestSetName(), "X");
  ASSERT_TRUE(window.isWindowModified());
  Press(window.TestList(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(Bytes(), test::ReadBytes(dir / "CABLE_AIR.CFG"));

  QSignalSpy printed(window.mnuFile(kFilePrint), &QAction::triggered);
  Press(window.TestList(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(1, printed.count());
}

// A drag of row `from` dropped on the upper or lower half of row `on`.
struct DropCase {
  // The row that is dragged.
  int from;
  // The row the drop lands on.
  int on;
  // True for a drop on the lower half of the target row, false for the upper half.
  bool lower_half;
  int to;  // where the step ends up
};

class EachDrop : public EditingTest, public ::testing::WithParamInterface<DropCase> {};

// The drag's result, cursor and modified flag must equal those of the same number of single Move
// Up or Move Down steps in a second, fresh window.
TEST_P(EachDrop, GivesWhatSingleMovesGiveInOneUndoEntry) {
  const DropCase& c = GetParam();
  const std::string before = Bytes();
  ClickRow(c.from);
  TestListView* view = window.TestListWidget();
  // The target row's rectangle in viewport coordinates.
  const QRect target = view->visualRect(view->model()->index(c.on, 0));
  const QPoint at =
      c.lower_half ? target.bottomLeft() - QPoint(-2, 1) : target.topLeft() + QPoint(2, 1);
  view->DropChosenAt(at);
  const std::string dropped = Bytes();
  const int dropped_at = Selected();
  const bool modified = window.isWindowModified();
  EXPECT_EQ(c.to, dropped_at);
  // The window is marked modified only when the step really moved.
  EXPECT_EQ(c.from != c.to, modified);

  // One undo entry takes the whole drag back.
  if (c.from != c.to) {
    // A single undo restores the start and leaves Undo disabled, so the whole drag was one history
    // entry.
    window.mnuEdit(kEditUndo)->trigger();
    EXPECT_EQ(before, Bytes());
    EXPECT_FALSE(window.mnuEdit(kEditUndo)->isEnabled());
  }

  // The same by single moves, in a window that starts afresh.
  ScriptedServices services2;
  MainWindow other(services2);
  other.form().AboutShown = true;
  other.Start((dir / "CABLE_AIR.CFG").string(), dir.string() + "/");
  other.TestList()->setCurrentIndex(other.TestList()->model()->index(c.from, 0));
  // The direction comes from the sign. {1,4,true,4} gives three Move Down steps, and {5,2,true,3}
  // gives two Move Up steps.
  const int step = c.to > c.from ? kTestMoveDown : kTestMoveUp;
  // Zero steps when from equals to, as in {3,3,true,3}.
  for (int k = 0; k < std::abs(c.to - c.from); ++k) other.mnuTest(step)->trigger();
  EXPECT_EQ(dropped, SerializeTestSet(other.form().set));
  EXPECT_EQ(dropped_at, other.TestList()->currentIndex().row());
  // The modified flag of the single-move window must equal the drag window's flag.
  EXPECT_EQ(modified, other.form().set.modified);
}

// The lower half inserts after the target row and the upper half before it. A step moved down
// leaves a gap above, so from 1 above row 4 it ends at 3. Dropping row 0 above row 1 puts it where
// it already is.
const DropCase kDrops[] = {
    {1, 4, true, 4},   // down, below row 4
    {1, 4, false, 3},  // down, above row 4
    {5, 2, false, 2},  // up, above row 2
    {5, 2, true, 3},   // up, below row 2
    {3, 3, true, 3},   // on itself
    {0, 1, false, 0},  // just below itself: stays
};
INSTANTIATE_TEST_SUITE_P(Drops, EachDrop, ::testing::ValuesIn(kDrops));

// kRecentFileCount+1 copies are loaded, and each load takes the next name from chosen_files. The
// oldest, files[0], falls off. Entries are numbered from &1 with the newest first, so the last
// entry holds files[1]. Choosing that entry loads it and moves it to &1.
TEST_F(EditingTest, RecentFilesKeepTheLastEightNewestFirst) {
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < kRecentFileCount + 1; ++i) {
    files.push_back(dir / ("SET" + std::to_string(i) + ".CFG"));
    std::filesystem::copy_file(dir / "GPRS_7252.CFG", files.back());
    services.chosen_files.push_back(files.back().string());
    window.mnuFile(kFileLoad)->trigger();
  }
  const QList<QAction*> entries = window.RecentFilesMenu()->actions();
  ASSERT_EQ(kRecentFileCount, entries.size());
  EXPECT_EQ("&1 " + QString::fromStdString(files.back().string()), entries[0]->text());
  EXPECT_EQ("&8 " + QString::fromStdString(files[1].string()), entries[7]->text());

  entries[7]->trigger();
  EXPECT_EQ(files[1].string(), window.form().set.file_name);
  EXPECT_EQ("&1 " + QString::fromStdString(files[1].string()),
            window.RecentFilesMenu()->actions().at(0)->text());
  EXPECT_TRUE(driver.texts.empty());
}

// GONE.CFG is loaded first and CABLE_AIR.CFG second, so GONE.CFG is entry 1. After its file is
// deleted, choosing it shows "not found", keeps the shown set and removes the entry.
TEST_F(EditingTest, ARecentFileThatIsGoneIsToldAndDropped) {
  const std::filesystem::path gone = dir / "GONE.CFG";
  std::filesystem::copy_file(dir / "GPRS_7252.CFG", gone);
  services.chosen_files.push_back(gone.string());
  window.mnuFile(kFileLoad)->trigger();
  services.chosen_files.push_back((dir / "CABLE_AIR.CFG").string());
  window.mnuFile(kFileLoad)->trigger();
  std::filesystem::remove(gone);
  const std::string shown = Bytes();

  QAction* entry = window.RecentFilesMenu()->actions().at(1);
  ASSERT_TRUE(entry->text().endsWith("GONE.CFG"));
  entry->trigger();
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(QString::fromStdString("File " + gone.string() + " not found"), driver.texts[0]);
  EXPECT_EQ(shown, Bytes()) << "the test set shown stays";
  for (QAction* action : window.RecentFilesMenu()->actions()) {
    EXPECT_FALSE(action->text().endsWith("GONE.CFG"));
  }
}

TEST_F(EditingTest, TheWindowsPlaceAndSplitterAreRemembered) {
  window.setGeometry(40, 50, 1200, 800);
  window.Splitter()->setSizes({300, 800});
  // The sizes are read back rather than taken from the request, since the splitter may adjust the
  // requested values.
  const QList<int> sizes = window.Splitter()->sizes();
  // Closing must store the place and sizes, because the fresh window below reads them while it
  // starts.
  window.close();
  ASSERT_FALSE(window.isVisible());

  ScriptedServices services2;
  MainWindow again(services2);
  again.form().AboutShown = true;
  again.Start("", dir.string() + "/");
  // The window is shown before its geometry is compared.
  again.show();
  EXPECT_EQ(QRect(40, 50, 1200, 800), again.geometry());
  EXPECT_EQ(sizes, again.Splitter()->sizes());
}

TEST_F(EditingTest, APlaceOffTheScreensIsNotRestored) {
  // A stored place far off every screen; the restored window must not take it.
  UserSettings()->setValue("window/geometry", QRect(30000, 30000, 700, 500));
  ScriptedServices services2;
  MainWindow again(services2);
  again.form().AboutShown = true;
  again.Start("", dir.string() + "/");
  EXPECT_TRUE(FitsTheScreens(again.geometry()) || again.width() > 800) << "centred on the screen";
  EXPECT_LT(again.x(), 30000);
}

// Undo after a save brings back a change that is not on disk, so the mark returns.
TEST_F(EditingTest, TheTitleMarksUnsavedChanges) {
  EXPECT_FALSE(window.isWindowModified());
  QTest::keyClicks(window.TestSetName(), "X");
  EXPECT_TRUE(window.isWindowModified());
  window.mnuFile(kFileSave)->trigger();
  EXPECT_FALSE(window.isWindowModified());
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_TRUE(window.isWindowModified()) << "undo after a save leaves a change unsaved";
}

}  // namespace
}  // namespace t7366::ui
