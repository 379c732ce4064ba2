// Undo and redo over the editor's commands and control changes, each run as
// one user action the way the window runs them: undone, every edit gives back
// the test set file's bytes from before it; redone, those from after it.
#include "editor/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/block_commands.h"
#include "editor/file_commands.h"
#include "editor/interlocks.h"
#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/cfg_file.h"
#include "support/fake_ui_services.h"

namespace t7366::test {
namespace {

// The folder of example test sets, fixed when the tests are built. Every loaded path below is
// built on it.
const std::string kExamples = EXAMPLES_DIR;

// The fake, with dialogs that change what the real ones would.
class EditingUi : public FakeUiServices {
 public:
  // Runs after the base fake's dialog call, so a test can change the form as if the person had
  // edited in the dialog. When it is empty, the dialog changes nothing.
  std::function<void()> on_dialog;
  void OpenLimitsDialog() override {
    // The base call comes first so the fake still records the opened dialog before the change is
    // made.
    FakeUiServices::OpenLimitsDialog();
    if (on_dialog) on_dialog();
  }
  void OpenNetworkParameterDialog() override {
    FakeUiServices::OpenNetworkParameterDialog();
    if (on_dialog) on_dialog();
  }
};

// Each test starts from CABLE_AIR.CFG loaded and row 2 selected. Start, load and selection each
// run as a separate action.
class UndoTest : public ::testing::Test {
 protected:
  // `ui_` is declared before `form_`, so it is built first and can be handed to `MakeMainForm`.
  UndoTest() : form_(MakeMainForm(ui_)) {
    Act("Start", [&] { Form_Load(form_, "", kExamples); });
    Act("Load", [&] { LoadTestSet(form_, false, kExamples + "/CABLE_AIR.CFG"); });
    Act("Select", [&] { ClickTestListRow(form_, 2); });
    // Drops what the fake recorded during start-up, so each test's checks of `Take()` see only its
    // own calls.
    ui_.Take();
  }

  // One user action, as the window runs it.
  void Act(std::string_view name, const std::function<void()>& handler) {
    // The action object lives for the whole handler call. The tests below expect one undo entry
    // for each outermost action, none when nothing changed, and the action's name in the captions.
    UserAction action(form_, name);
    handler();
  }
  bool Undo() {
    bool done = false;
    // Undo runs as a user action of its own, as the menu would run it. The result says whether
    // there was anything to undo.
    Act("Undo", [&] { done = UndoChange(form_); });
    return done;
  }
  bool Redo() {
    bool done = false;
    Act("Redo", [&] { done = RedoChange(form_); });
    return done;
  }
  // States are compared as the serialized file bytes, so any difference that a save would write
  // shows up.
  std::string Bytes() const { return SerializeTestSet(form_.set); }

  EditingUi ui_;
  MainForm form_;
};

// One row of the parameter table. `run` gets the fixture, the form and the fake so an edit can
// queue dialog answers or file names before its command.
struct Edit {
  const char* name;  // of the action, as the menu names it
  std::function<void(UndoTest&, MainForm&, EditingUi&)> run;
};

// GoogleTest prints parameters in failure messages with this. Only the name is printed, since a
// std::function cannot be.
void PrintTo(const Edit& edit, std::ostream* os) {
  *os << edit.name;
}

// Each Edit in `kEdits` runs as its own test on a freshly loaded test set.
class EachEdit : public UndoTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(EachEdit, UndoneGivesTheBytesBeforeAndRedoneTheBytesAfter) {
  const Edit& edit = GetParam();
  const std::string before = Bytes();
  // Recorded so the test can check that undo restores the selected row as well as the bytes.
  const int row_before = form_.CurrentStepIndex;
  Act(edit.name, [&] { edit.run(*this, form_, ui_); });
  const std::string after = Bytes();
  // An edit that changes nothing leaves no entry, so without this guard the undo checks below
  // would prove nothing.
  ASSERT_NE(before, after) << "the edit changed nothing";
  EXPECT_EQ(std::string("&Undo ") + edit.name, UndoCaption(form_));
  EXPECT_TRUE(form_.set.modified);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(before, Bytes());
  // The loaded file is the saved point, so undoing back to it clears the mark.
  EXPECT_FALSE(form_.set.modified) << "back at the test set as it was loaded";
  EXPECT_EQ(row_before, form_.CurrentStepIndex);
  EXPECT_EQ(row_before, form_.TestList.list_index);
  EXPECT_EQ(std::string("&Redo ") + edit.name, RedoCaption(form_));

  // Redo and then undo again show that the redone entry can itself be undone to the same bytes.
  ASSERT_TRUE(Redo());
  EXPECT_EQ(after, Bytes());
  EXPECT_TRUE(form_.set.modified);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(before, Bytes());
  // The step shown is the row's: storing it changes nothing.
  Act("Store", [&] { StoreStep(form_, form_.CurrentStepIndex); });
  EXPECT_EQ(before, Bytes());
  // After the last undo, either nothing is left to undo or the newest entry is not "Store". So
  // storing the unchanged step made no entry.
  EXPECT_FALSE(CanUndo(form_) && UndoCaption(form_) == "&Undo Store");
}

// Each name doubles as the action name, so it must match the caption the test expects after "&Undo
// ". Toggles are taken from the current value so every edit changes the loaded set, whatever the
// file holds.
const Edit kEdits[] = {
    {"Edit Step Options",
     [](UndoTest&, MainForm& f, EditingUi&) {
       // Flips the check: 1 becomes 0 and anything else becomes 1.
       SetCheck(f, CheckArray::kMeas, kPowerLevel, f.ChkMeas[kPowerLevel].value == 1 ? 0 : 1);
     }},
    {"Edit Step Name", [](UndoTest&, MainForm& f, EditingUi&) { SetTestName(f, "Renamed"); }},
    {"Edit Test Set Name",
     [](UndoTest&, MainForm& f, EditingUi&) { SetTestSetName(f, "Another name"); }},
    {"Edit Step Settings",
     [](UndoTest&, MainForm& f, EditingUi&) {
       f.TxtSetting[kRfLevel].text = "-42.0";
       // The window's order: typing, then the focus-loss check, and only a valid value is passed
       // on to be stored.
       SettingTyped(f);
       if (TxtSetting_LostFocus(f, kRfLevel) == SettingCheck::kValid) SettingPassedCheck(f);
     }},
    {"Edit TCH Power Levels",
     [](UndoTest&, MainForm& f, EditingUi&) {
       // Flips the selection of the list's first entry. `at(0)` throws if the list is empty.
       SetTchSelected(f, kTchPowerLevels, 0, f.TCHList[kTchPowerLevels].selected.at(0) == 0);
     }},
    {"Change GSM System",
     [](UndoTest&, MainForm& f, EditingUi&) {
       SetOption(f, OptionArray::kSystem, kSystem1800, true);
     }},
    {"Change Tester Model",
     [](UndoTest&, MainForm& f, EditingUi&) { SetTestSetIndex(f, kModel7252GprsGoNoGo); }},
    {"Remove Test",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       // The queued Yes answers the question the command asks before it removes anything.
       ui.answers.push_back(MsgResult::kYes);
       mnuTest_Click(f, kTestRemove);
     }},
    {"Add Test", [](UndoTest&, MainForm& f, EditingUi&) { mnuTest_Click(f, kTestAdd); }},
    {"Copy Test", [](UndoTest&, MainForm& f, EditingUi&) { mnuTest_Click(f, kTestCopy); }},
    {"Clear Testlist",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       ui.answers.push_back(MsgResult::kYes);
       mnuTest_Click(f, kTestClear);
     }},
    {"Move Test Up", [](UndoTest&, MainForm& f, EditingUi&) { mnuTest_Click(f, kTestMoveUp); }},
    {"Move Test Down", [](UndoTest&, MainForm& f, EditingUi&) { mnuTest_Click(f, kTestMoveDown); }},
    {"COUPLER Test Header",
     [](UndoTest&, MainForm& f, EditingUi&) { mnuTest_Click(f, kTestCouplerHeader); }},
    {"Add Standard Test", [](UndoTest&, MainForm& f, EditingUi&) { mnuStandard_Click(f, 1); }},
    {"Add File",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       // The name the fake's file dialog returns for the command.
       ui.files.push_back(kExamples + "/GPRS_7252.CFG");
       mnuFile_Click(f, kFileAdd);
     }},
    {"Edit Network Parameters",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       // `f` is the fixture's form, which outlives the hook left in `ui_`.
       ui.on_dialog = [&f] {
         f.set.mcc = 262;
         f.set.mnc = 7;
       };
       BtnSettings_Click(f, kBtnParameter);
     }},
    {"Edit Limits",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       // The limits dialog appends to the current step's texts, so the edit has an effect.
       ui.on_dialog = [&f] { f.CurrentStepTexts += "LIMIT"; };
       BtnSettings_Click(f, kBtnLimits);
     }},
    // The commands on several rows at once.
    {"Copy Test (several)",
     [](UndoTest&, MainForm& f, EditingUi&) {
       // Commands over several row ranges at once must still make one entry that undoes them
       // together.
       TestCommandOnRows(f, kTestCopy, {{1, 3}});
     }},
    {"Remove Test (several)",
     [](UndoTest&, MainForm& f, EditingUi& ui) {
       ui.answers.push_back(MsgResult::kYes);
       TestCommandOnRows(f, kTestRemove, {{2, 2}, {5, 1}});
     }},
    {"Move Test Up (several)",
     [](UndoTest&, MainForm& f, EditingUi&) {
       TestCommandOnRows(f, kTestMoveUp, {{2, 2}, {6, 1}});
     }},
    {"Move Test Down (several)",
     [](UndoTest&, MainForm& f, EditingUi&) {
       TestCommandOnRows(f, kTestMoveDown, {{1, 2}, {5, 1}});
     }},
    {"Move Test (dragged)",
     [](UndoTest&, MainForm& f, EditingUi&) {
       DropRows(f, {{1, 2}, {6, 1}}, 5);
     }},
    {"Cut Steps",
     [](UndoTest&, MainForm& f, EditingUi&) {
       CopyRows(f, {{2, 3}});
       CutRows(f, {{2, 3}});
     }},
    {"Paste Steps",
     [](UndoTest&, MainForm& f, EditingUi&) {
       // The copy and the paste run in one action, so one entry covers the whole paste.
       PasteRows(f, CopyRows(f, {{5, 3}}), {{2, 1}});
     }},
};

// Test names keep only letters and digits, so "Copy Test (several)" becomes "CopyTestseveral". The
// cast to unsigned char keeps `isalnum` defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Edits, EachEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_F(UndoTest, EditsAreUndoneNewestFirstAndRedoneInOrder) {
  std::vector<std::string> states = {Bytes()};
  Act("Edit Step Name", [&] { SetTestName(form_, "First"); });
  states.push_back(Bytes());
  Act("Add Test", [&] { mnuTest_Click(form_, kTestAdd); });
  states.push_back(Bytes());
  Act("Change GSM System", [&] { SetOption(form_, OptionArray::kSystem, kSystem1900, true); });
  states.push_back(Bytes());
  // With four states, i runs 3, 2, 1, and each undo must land on the state before: 2, then 1, then
  // 0.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(states[i - 1], Bytes()) << "undo to state " << i - 1;
  }
  // At the loaded state there is nothing left, so Undo reports false.
  EXPECT_FALSE(Undo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(Redo());
    EXPECT_EQ(states[i], Bytes()) << "redo to state " << i;
  }
  EXPECT_FALSE(Redo());
}

TEST_F(UndoTest, ANewEditDropsTheRedoEntries) {
  Act("Edit Step Name", [&] { SetTestName(form_, "First"); });
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(CanRedo(form_));
  Act("Edit Test Set Name", [&] { SetTestSetName(form_, "Other"); });
  EXPECT_FALSE(CanRedo(form_));
  // With no redo entry, the caption is the bare menu text with no action name.
  EXPECT_EQ("&Redo", RedoCaption(form_));
}

TEST_F(UndoTest, AnActionThatChangesNothingLeavesNoEntry) {
  // Selecting rows changes no bytes, so these actions add no entries.
  Act("Select", [&] { ClickTestListRow(form_, 3); });
  Act("Select", [&] { ClickTestListRow(form_, 1); });
  EXPECT_FALSE(CanUndo(form_));
  EXPECT_EQ("&Undo", UndoCaption(form_));
}

TEST_F(UndoTest, NestedActionsMakeOneEntry) {
  const std::string before = Bytes();
  Act("Outer", [&] {
    // Only the outermost action makes an entry and names it. One undo reverts both inner changes.
    Act("Inner", [&] { SetTestName(form_, "One"); });
    Act("Inner", [&] { mnuTest_Click(form_, kTestAdd); });
  });
  EXPECT_EQ("&Undo Outer", UndoCaption(form_));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(before, Bytes());
  EXPECT_FALSE(CanUndo(form_));
}

TEST_F(UndoTest, TheHistoryKeepsTheLatestHundredEdits) {
  std::vector<std::string> states;
  // `states[i]` holds the bytes before edit i. With 100 entries, 105 edits drop the oldest 5, so
  // undo stops at `states[5]`, which is `states[edits - kUndoMaxEntries]`.
  const std::size_t edits = kUndoMaxEntries + 5;
  for (std::size_t i = 0; i < edits; ++i) {
    states.push_back(Bytes());
    Act("Edit Test Set Name", [&] { SetTestSetName(form_, "Name " + std::to_string(i)); });
  }
  std::size_t undone = 0;
  while (Undo()) ++undone;
  EXPECT_EQ(kUndoMaxEntries, undone);
  EXPECT_EQ(states[edits - kUndoMaxEntries], Bytes());
}

TEST_F(UndoTest, AnInvalidSettingBlocksUndo) {
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  const std::string rows_before = Bytes();
  Act("Edit Step Settings", [&] {
    form_.TxtSetting[kRfLevel].text = "not a level";
    // The bad text is checked but not stored, and it stays waiting in the box.
    TxtSetting_LostFocus(form_, kRfLevel);
  });
  // Clears the message from the focus-loss check, so the later check sees only what Undo showed.
  ui_.Take();
  EXPECT_FALSE(Undo());
  EXPECT_EQ(rows_before, Bytes());
  // Undo refuses while the box holds an invalid value. It says why, and keeps the entry for later.
  EXPECT_FALSE(ui_.Take().empty()) << "the user is told what is wrong";
  EXPECT_TRUE(CanUndo(form_));
}

TEST_F(UndoTest, ASettingTypedAndNotCheckedStaysOutOfTheRow) {
  const std::string before = Bytes();
  form_.TxtSetting[kRfLevel].text = "999";
  // Typed outside any action, like keystrokes before the focus leaves the box.
  SettingTyped(form_);
  // Another action while the box still has the focus (a shortcut).
  Act("Edit Step Options", [&] {
    SetCheck(form_, CheckArray::kMeas, kPowerLevel, form_.ChkMeas[kPowerLevel].value == 1 ? 0 : 1);
  });
  EXPECT_EQ(before, Bytes());
  // Neither the typed value nor the check box toggle reached the test set, and no entry was made.
  EXPECT_FALSE(CanUndo(form_));
  // Checked and passed, it is stored with what waited.
  Act("Edit Step Settings", [&] {
    form_.TxtSetting[kRfLevel].text = "-50";
    if (TxtSetting_LostFocus(form_, kRfLevel) == SettingCheck::kValid) SettingPassedCheck(form_);
  });
  EXPECT_NE(before, Bytes());
  ASSERT_TRUE(Undo());
  // A single undo returns to the start, so the stored setting and the toggle that waited for it
  // form one entry.
  EXPECT_EQ(before, Bytes());
}

TEST_F(UndoTest, ATypedSettingNotYetStoredIsUndoneFirst) {
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  const std::string named = Bytes();
  // Typed into the box; the focus has not left it.
  form_.TxtSetting[kRfLevel].text = "-70.0";
  // The first undo only drops the unstored typing. The bytes already equal `named`, the name entry
  // stays on top, and the dropped typing becomes a redo entry captioned "Edit Step".
  ASSERT_TRUE(Undo());
  EXPECT_EQ(named, Bytes());
  EXPECT_EQ("&Undo Edit Step Name", UndoCaption(form_));
  EXPECT_EQ("&Redo Edit Step", RedoCaption(form_));
}

TEST_F(UndoTest, ASaveKeepsTheHistoryAndUndoMarksTheSetModified) {
  const std::string before = Bytes();
  Act("Remove Test", [&] {
    ui_.answers.push_back(MsgResult::kYes);
    mnuTest_Click(form_, kTestRemove);
  });
  const std::string path = ::testing::TempDir() + "/undo_saved.CFG";
  form_.set.file_name = path;
  // The save writes to the path set just above, with no dialog.
  Act("Save File", [&] { mnuFile_Click(form_, kFileSave); });
  ASSERT_FALSE(form_.set.modified);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(form_.set.modified);
  // The name of the file stays: a save writes the undone state there.
  EXPECT_EQ(path, form_.set.file_name);
  EXPECT_EQ(before, Bytes());
  // Redone, the test set is again what the file holds.
  ASSERT_TRUE(Redo());
  // The redone state equals the saved bytes, so the mark clears again.
  EXPECT_FALSE(form_.set.modified);
}

// The modified mark (and with it the quit question) follows the saved point
// through the history.
TEST_F(UndoTest, UndoAndRedoBackToTheSavedStateClearTheModifiedMark) {
  const std::string path = ::testing::TempDir() + "/undo_saved_point.CFG";
  form_.set.file_name = path;
  Act("Edit Step Name", [&] { SetTestName(form_, "One"); });
  Act("Save File", [&] { mnuFile_Click(form_, kFileSave); });
  Act("Edit Step Name", [&] { SetTestName(form_, "Two"); });
  Act("Edit Step Name", [&] { SetTestName(form_, "Three"); });
  // The states run loaded, then "One" (saved), then "Two", then "Three". Undoing gives "Two"
  // (modified), "One" (the saved point, not modified), then the loaded state (modified, since the
  // saved point moved on).
  const std::vector<bool> after_undo = {true, false, true};
  for (const bool modified : after_undo) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(modified, form_.set.modified);
  }
  ASSERT_TRUE(Redo());
  EXPECT_FALSE(form_.set.modified);
  // `true` means the quit may go on; no answer was queued, and none was needed.
  EXPECT_TRUE(AskSaveIfModified(form_, "Quit")) << "nothing to ask";
  ASSERT_TRUE(Redo());
  EXPECT_TRUE(form_.set.modified);
  // A new change from the saved state leaves it behind for good: the redo
  // entries that led back to it are gone.
  ASSERT_TRUE(Undo());
  Act("Edit Test Set Name", [&] { SetTestSetName(form_, "Other"); });
  // Undoing the new edit lands back on the saved state "One", so the mark clears. Only the redo
  // entries beyond it were dropped.
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(form_.set.modified);
  ASSERT_TRUE(Redo());
  EXPECT_TRUE(form_.set.modified);
}

// A restored recovery file is not the user's file: undoing back to it
// leaves the test set modified.
TEST_F(UndoTest, AStateNeverSavedStaysModified) {
  // As a restore does it: loaded, then marked unsaved.
  Act("Restore", [&] {
    LoadTestSet(form_, false, kExamples + "/CABLE_AIR.CFG");
    // The set is loaded and marked modified in one action, so its entry's state was never a saved
    // point.
    form_.set.modified = true;
  });
  // Reselects row 2, as the fixture does after its own load.
  Act("Select", [&] { ClickTestListRow(form_, 2); });
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  ASSERT_TRUE(Undo());
  // Undoing back to the restored state keeps the mark, because that state matches no saved file.
  EXPECT_TRUE(form_.set.modified);
}

TEST_F(UndoTest, LoadingAndNewForgetTheHistory) {
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  ui_.answers.push_back(MsgResult::kNo);  // "File not saved! Save?"
  ui_.files.push_back(kExamples + "/BER_DUALBAND.CFG");
  Act("Load File", [&] { mnuFile_Click(form_, kFileLoad); });
  // The load with the save question answered No leaves no entries, not even the edit made before
  // it.
  EXPECT_FALSE(CanUndo(form_));
  EXPECT_FALSE(Undo());

  Act("Select", [&] { ClickTestListRow(form_, 1); });
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  ASSERT_TRUE(CanUndo(form_));
  ui_.answers.push_back(MsgResult::kNo);
  // New also drops the history, after the same save question.
  Act("New", [&] { mnuFile_Click(form_, kFileNew); });
  EXPECT_FALSE(CanUndo(form_));
}

TEST_F(UndoTest, ACancelledLoadKeepsTheHistory) {
  Act("Edit Step Name", [&] { SetTestName(form_, "Changed"); });
  ui_.answers.push_back(MsgResult::kCancel);
  Act("Load File", [&] { mnuFile_Click(form_, kFileLoad); });
  // Cancelling the save question stops the load, and the edit made before it can still be undone.
  EXPECT_TRUE(CanUndo(form_));
}

TEST_F(UndoTest, ASystemChangeOfALargeSetIsUndoneAndRedone) {
  // Many copies of the example's steps, with channel lists that the single
  // band systems cut short.
  std::vector<std::string> rows = form_.set.rows;
  std::vector<std::string> large;
  while (large.size() < 20000) large.insert(large.end(), rows.begin(), rows.end());
  Act("Replace", [&] {
    ClearRows(form_);
    AppendRows(form_, large);
  });
  // Cleared so the only entry is the system change, and undo cannot go back past the replacement.
  ClearUndoHistory(form_);
  const std::string before = Bytes();
  Act("Change GSM System", [&] { SetOption(form_, OptionArray::kSystem, kSystem1800, true); });
  const std::string after = Bytes();
  ASSERT_NE(before, after);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(before, Bytes());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(after, Bytes());
}

TEST_F(UndoTest, UndoShowsTheStepOfTheRowChanged) {
  Act("Select", [&] { ClickTestListRow(form_, 4); });
  const std::string name = form_.TestName.text;
  Act("Remove Test", [&] {
    ui_.answers.push_back(MsgResult::kYes);
    mnuTest_Click(form_, kTestRemove);
  });
  Act("Select", [&] { ClickTestListRow(form_, 1); });
  ASSERT_TRUE(Undo());
  // Undo selects the row the undone removal changed (4) and shows its step, even though row 1 was
  // selected last.
  EXPECT_EQ(4, form_.CurrentStepIndex);
  EXPECT_EQ(4, form_.TestList.list_index);
  EXPECT_EQ(name, form_.TestName.text);
}

}  // namespace
}  // namespace t7366::test
