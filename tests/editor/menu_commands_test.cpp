/*
 * Drives the main form's menu, button, activation, key, unload and load handlers and checks what
 * each one leaves behind. The checks cover the row order and captions, the selected row, the step
 * shown in the edit controls, the modified flag and the calls recorded by the fake UI. Each
 * ui_.Take() returns the calls recorded since the previous one, so a test reads or discards them
 * step by step, and ui_.answers queues the replies, one per question. MenuCommandsTest starts
 * every form through the shared fixture, while StartTest builds its own form to run Form_Load
 * against a temporary directory.
 */
#include "editor/menu_commands.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::TempDir;

// Adds two helpers to the shared fixture: selection through the same call the list uses, and a
// caption view of the rows.
class MenuCommandsTest : public FormTest {
 protected:
  // Every test starts from the fixture's start without settings, so the rows and the selection are
  // only what the test itself sets.
  void SetUp() override { StartWithoutSettings(); }
  // Goes through SetTestListIndex rather than writing list_index, so the row is also loaded into
  // the step controls, which the TestName checks rely on.
  void Select(int row) { SetTestListIndex(form_, row); }
  // Reduces each stored row to its caption, so expectations compare order and names without the
  // full stored layout.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const std::string& row : form_.set.rows) names.emplace_back(RowCaption(row));
    return names;
  }
};

// Command 11 moves the selected row up and 12 moves it down: with B selected at row 1, 11 gives B,
// A, C, and the selection and the shown step follow B to row 0.
TEST_F(MenuCommandsTest, MovingRowsKeepsTheMovedRowSelected) {
  SetRows({Step("A", {0}), Step("B", {0}), Step("C", {0})});
  Select(1);
  mnuTest_Click(form_, 11);
  EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Names());
  EXPECT_EQ(0, form_.TestList.list_index);
  EXPECT_EQ(0, form_.CurrentStepIndex);
  EXPECT_EQ("B", form_.TestName.text);
  EXPECT_TRUE(form_.set.modified);

  // C starts at row 2, and the three 11 clicks carry it to row 1, then to row 0, giving C, B, A.
  Select(2);
  form_.set.modified = false;
  mnuTest_Click(form_, 12);  // the last row cannot move down
  mnuTest_Click(form_, 11);
  mnuTest_Click(form_, 11);
  mnuTest_Click(form_, 11);  // the first row cannot move up
  EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), Names());
  EXPECT_EQ("C", form_.TestName.text);
  // Refused moves at either end record no message or other UI call.
  EXPECT_TRUE(ui_.Take().empty());
}

// Command 7 inserts the CABLE header above the selected row, and a second click at the same
// selection adds no second header.
TEST_F(MenuCommandsTest, GroupHeaderIsInsertedOnceAtTheSelectedRow) {
  SetRows({Step("A", {0}), Step("B", {0}), Step("C", {0})});
  Select(2);
  mnuTest_Click(form_, 7);
  mnuTest_Click(form_, 7);
  EXPECT_EQ(
      (std::vector<std::string>{"A", "B", "-------------- CABLE Test Group --------------", "C"}),
      Names());
  EXPECT_EQ(3, form_.TestList.list_index);  // the step stays selected and shown
  EXPECT_EQ("C", form_.TestName.text);
  // The edit lands in row 3, so the shown step's index moved with the row when the header pushed
  // it down.
  SetTestName(form_, "C2");
  EXPECT_EQ(Step("C2", {0}), Row(3));

  SetRows({Step("A", {0})});
  mnuTest_Click(form_, 9);  // no selection: at the top
  mnuTest_Click(form_, 8);
  // The AIR header from command 9, inserted first, ends above the COUPLER header from command 8.
  EXPECT_EQ((std::vector<std::string>{"--------------- AIR Test Group ---------------",
                                      "------------- COUPLER Test Group -------------", "A"}),
            Names());
  EXPECT_EQ(-1, form_.TestList.list_index);
}

// Command 1 adds a step below the selected row and selects it.
TEST_F(MenuCommandsTest, AddTestInsertsBelowTheSelectionAndSelectsIt) {
  SetRows({Step("A", {0}), Step("B", {0})});
  Select(0);
  mnuTest_Click(form_, 1);
  EXPECT_EQ((std::vector<std::string>{"A", "New Test", "B"}), Names());
  // Selecting the new row stores it in full.
  EXPECT_EQ(test::W("New Test\t\t\t\t\t·•·········•••"), Row(1));
  EXPECT_EQ(1, form_.CurrentStepIndex);
  EXPECT_EQ("New Test", form_.TestName.text);

  // Once StandardTests[0] holds a row, command 1 inserts that row instead of the built-in new
  // step. The selection is now row 1, so the new row lands at row 2.
  form_.StandardTests[0] = Step("Template", {1});
  mnuTest_Click(form_, 1);
  EXPECT_EQ((std::vector<std::string>{"A", "New Test", "Template", "B"}), Names());
  EXPECT_EQ(2, form_.CurrentStepIndex);
}

// Command 2 duplicates the selected step directly below it and moves both the selection and the
// shown step to the copy.
TEST_F(MenuCommandsTest, CopyTestLandsBelowTheOriginal) {
  SetRows({Step("A", {0}), Step("B", {1})});
  Select(0);
  mnuTest_Click(form_, 2);
  EXPECT_EQ((std::vector<std::string>{"A", "A", "B"}), Names());
  EXPECT_EQ(1, form_.CurrentStepIndex);
  EXPECT_EQ(1, form_.TestList.list_index);
}

// With no row selected, commands 2 and 3 only show a hint. The loop checks each command
// separately, and the single row survives both.
TEST_F(MenuCommandsTest, StepCommandsNeedASelectedStep) {
  SetRows({Step("A", {0})});
  for (int command : {2, 3}) {
    mnuTest_Click(form_, command);
    EXPECT_EQ((std::vector<std::string>{"message [] OK: Choose Test first in Listbox"}),
              ui_.Take());
  }
  EXPECT_EQ(1u, form_.set.rows.size());
}

// Command 3 asks before removing. The prompt names the step and counts rows from 1, so index 1
// appears as row 2.
TEST_F(MenuCommandsTest, RemoveAndClearAskFirst) {
  SetRows({Step("A", {0}), Step("B", {0})});
  Select(1);
  ui_.answers = {MsgResult::kNo};
  mnuTest_Click(form_, 3);
  EXPECT_EQ((std::vector<std::string>{
                "message [Remove Test] YesNo: Are you sure? / Removes test step \"B\" (row 2)"}),
            ui_.Take());
  EXPECT_EQ(2u, form_.set.rows.size());
  // The row stays shown and later edits reach it.
  EXPECT_EQ(1, form_.CurrentStepIndex);
  SetTestName(form_, "B2");
  EXPECT_EQ(Step("B2", {0}), Row(1));

  // After Yes the row is gone, and the step controls are emptied and disabled because no step is
  // shown any more.
  ui_.answers = {MsgResult::kYes};
  mnuTest_Click(form_, 3);
  EXPECT_EQ((std::vector<std::string>{"A"}), Names());
  EXPECT_EQ(-1, form_.CurrentStepIndex);
  EXPECT_EQ("", form_.TestName.text);
  EXPECT_FALSE(form_.TestName.enabled);
  // Discards the remove prompt, so the next check sees only the clear prompts.
  ui_.Take();

  // Command 4 takes the queued answers in order: No keeps the row, Yes clears the list, and each
  // click asks once.
  ui_.answers = {MsgResult::kNo, MsgResult::kYes};
  mnuTest_Click(form_, 4);
  EXPECT_EQ(1u, form_.set.rows.size());
  mnuTest_Click(form_, 4);
  EXPECT_TRUE(form_.set.rows.empty());
  EXPECT_EQ(std::vector<std::string>(
                2, "message [Clear Testlist] YesNo: All Test Steps will be removed! Are you sure?"),
            ui_.Take());
}

// An out-of-range value in setting box 0 of the shown step (-200, below -110) makes every listed
// command and the unload refuse before doing anything. Each one gives the same message and a focus
// call back to the box.
TEST_F(MenuCommandsTest, InvalidSettingBlocksEveryCommand) {
  SetRows({Step("A", {0}), Step("B", {0})});
  form_.StandardTests[1] = Step("Std", {0});
  Select(0);
  form_.TxtSetting[0].text = "-200";
  int compiled = 0;
  // Counts compile runs, to prove that print and download never reach the compiler while the value
  // is invalid.
  form_.compile_test_set = [&compiled](bool) { ++compiled; };
  const std::vector<std::string> refused = {
      "message [] OK: Insert Value between -110 and -45 / RF Level (dBm) of step \"A\"",
      "focus TxtSetting 0"};
  // Unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // deduces a single element type.
  for (auto command :
       {+[](MainForm& f) { mnuTest_Click(f, 1); }, +[](MainForm& f) { mnuTest_Click(f, 12); },
        +[](MainForm& f) { mnuFile_Click(f, 0); }, +[](MainForm& f) { mnuFile_Click(f, 6); },
        +[](MainForm& f) { mnuCom_Click(f, 1); }, +[](MainForm& f) { mnuStandard_Click(f, 1); }}) {
    command(form_);
    EXPECT_EQ(refused, ui_.Take());
  }
  EXPECT_FALSE(Form_Unload(form_));
  EXPECT_EQ(refused, ui_.Take());
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), Names());
  EXPECT_EQ(Step("A", {0}), Row(0));  // the invalid text was not stored
  EXPECT_EQ(0, compiled);

  // With a valid value the move runs, and the row stores the value with one decimal place, so -100
  // becomes -100.0.
  form_.TxtSetting[0].text = "-100";
  mnuTest_Click(form_, 12);
  EXPECT_EQ((std::vector<std::string>{"B", "A"}), Names());
  EXPECT_EQ(Step("A", {0}, {"-100.0"}), Row(1));
}

// A standard-test menu entry inserts the template stored at its own index below the selection and
// selects it.
TEST_F(MenuCommandsTest, StandardTestsInsertTheirTemplates) {
  SetRows({Step("A", {0})});
  // Entry 0 also holds a template here, so the later click on 0 shows that this entry inserts
  // nothing regardless.
  form_.StandardTests[0] = Step("Add", {0});
  form_.StandardTests[2] = Step("Std2", {1});
  Select(0);
  mnuStandard_Click(form_, 2);
  EXPECT_EQ((std::vector<std::string>{"A", "Std2"}), Names());
  EXPECT_EQ(1, form_.CurrentStepIndex);
  EXPECT_TRUE(form_.set.modified);
  mnuStandard_Click(form_, 0);  // "No Test Available"
  mnuStandard_Click(form_, 5);  // no template
  EXPECT_EQ(2u, form_.set.rows.size());
}

// Print (file command 6) compiles with the listing flag set. Download (com command 1) compiles
// without it and hands the written script to the download with the port and the baud rate.
TEST_F(MenuCommandsTest, CompileCommandsStoreFirstAndHandOverTheScript) {
  SetRows({Step("A", {0}), Step("B", {0})});
  Select(0);
  SetTestName(form_, "A");
  form_.TxtSetting[8].text = "4";  // typed, not yet stored
  std::vector<bool> runs;
  // Runs inside the compile, so it sees whether the typed value was stored into row 0 before
  // compiling began.
  form_.compile_test_set = [this, &runs](bool listing) {
    runs.push_back(listing);
    EXPECT_EQ(Step("A", {0}, {"", "", "", "", "", "", "", "", "4"}), Row(0));
    if (!listing) form_.PendingScriptFile = "/t/x.DLD";
  };
  mnuFile_Click(form_, 6);
  EXPECT_TRUE(ui_.Take().empty());
  form_.set.com_port = 3;
  form_.set.baud_rate_index = 3;
  mnuCom_Click(form_, 1);
  EXPECT_EQ((std::vector<bool>{true, false}), runs);
  // The baud rate index 3 reaches the download as 4800.
  EXPECT_EQ((std::vector<std::string>{"download /t/x.DLD 3 4800"}), ui_.Take());
  // A compile that writes no script starts no download, and com command 2 only opens the
  // communication window.
  form_.compile_test_set = [this](bool) { form_.PendingScriptFile.clear(); };
  mnuCom_Click(form_, 1);
  mnuCom_Click(form_, 2);
  EXPECT_EQ((std::vector<std::string>{"comm window"}), ui_.Take());
}

// A script is handed to the download once: a later Download whose run
// writes none (refused, aborted) must not hand over the old one again.
TEST_F(MenuCommandsTest, DownloadHandsAScriptOverOnce) {
  SetRows({Step("A", {0})});
  bool writes = true;
  form_.compile_test_set = [this, &writes](bool) {
    if (writes) form_.PendingScriptFile = "/t/x.DLD";
  };
  mnuCom_Click(form_, 1);
  // The handed-over name is cleared, so the second run, which writes none, has nothing to pass on.
  EXPECT_EQ("", form_.PendingScriptFile);
  writes = false;
  mnuCom_Click(form_, 1);
  // There is one download call in total, with the default port and baud rate.
  EXPECT_EQ((std::vector<std::string>{"download /t/x.DLD 1 19200"}), ui_.Take());
}

// Text buttons 0 and 4 open the BER dialog, 4 in its BLER mode. The other listed buttons set
// TextContext to their own index and open the text dialog.
TEST_F(MenuCommandsTest, ButtonsSetTheDialogContextAndOpenTheDialogs) {
  struct Case {
    int index;
    int context;
    bool bler;
    const char* call;
  };
  for (const Case& c : {Case{0, 0, false, "dialog BER"}, Case{4, 0, true, "dialog BER"},
                        Case{1, 1, false, "dialog Text"}, Case{2, 2, false, "dialog Text"},
                        Case{3, 3, false, "dialog Text"}, Case{6, 6, false, "dialog Text"},
                        Case{8, 8, false, "dialog Text"}}) {
    SCOPED_TRACE(c.index);
    form_.TextContext = 0;
    const bool ber = c.index == 0 || c.index == 4;
    // Each case starts with the opposite of the expected mode. A BER button that left the mode
    // alone would therefore fail, and any other button must leave it unchanged.
    form_.BerDialogBler = !c.bler;
    BtnText_Click(form_, c.index);
    EXPECT_EQ(c.context, form_.TextContext);
    EXPECT_EQ(ber ? c.bler : !c.bler, form_.BerDialogBler);
    EXPECT_EQ((std::vector<std::string>{c.call}), ui_.Take());
  }
  // Text button 5 opens nothing, and the two settings buttons open the limits and network
  // parameter dialogs.
  BtnText_Click(form_, 5);
  BtnSettings_Click(form_, 0);
  BtnSettings_Click(form_, 1);
  EXPECT_EQ((std::vector<std::string>{"dialog Limits", "dialog NetworkParameter"}), ui_.Take());
}

// Form_Activate shows the about message only the first time, and menu entry 5 shows it again on
// demand.
TEST_F(MenuCommandsTest, AboutIsShownAtTheFirstActivationOnly) {
  Form_Activate(form_);
  Form_Activate(form_);
  EXPECT_EQ((std::vector<std::string>{
                "message [] OK: Tarnvik 7366 Utility Software Version 3.20\rEditor and compiler "
                "of automatic test plans for GSM radio testers"}),
            ui_.Take());
  mnu_Click(form_, 5);
  EXPECT_EQ(1u, ui_.Take().size());
}

// Carriage return (13) becomes tab (9), and other key codes pass through unchanged.
TEST_F(MenuCommandsTest, EnterActsAsTab) {
  EXPECT_EQ(9, TranslateKey(13));
  EXPECT_EQ(65, TranslateKey(65));
  EXPECT_EQ(9, TranslateKey(9));
}

// An unsaved set makes unload ask Yes/No/Cancel. Cancel keeps the window and No closes it without
// saving; in both cases the rename is in the row afterwards.
TEST_F(MenuCommandsTest, QuittingStoresTheStepAndHonoursCancel) {
  SetRows({Step("A", {0})});
  Select(0);
  SetTestName(form_, "A2");
  ui_.answers = {MsgResult::kCancel, MsgResult::kNo};
  EXPECT_FALSE(Form_Unload(form_));
  EXPECT_TRUE(Form_Unload(form_));
  EXPECT_EQ(std::vector<std::string>(2,
                                     "message [Quit] YesNoCancel Question: File not saved! Save? "
                                     "/ The test set has not been saved to a file yet"),
            ui_.Take());
  EXPECT_EQ(Step("A2", {0}), Row(0));
  // File command 9 closes the main window.
  mnuFile_Click(form_, 9);
  EXPECT_EQ((std::vector<std::string>{"close"}), ui_.Take());
}

// File command 0 asks to save first. Cancel keeps everything, while No empties the rows, the name
// and the modified flag, keeps the chosen model and system, and resets the caption.
TEST_F(MenuCommandsTest, NewHonoursCancelAndKeepsModelAndSystem) {
  SetRows({Step("A", {0})});
  SetTestSetIndex(form_, 2);
  SetTestSetName(form_, "Set");
  ui_.answers = {MsgResult::kCancel};
  mnuFile_Click(form_, 0);
  EXPECT_EQ(1u, form_.set.rows.size());
  ui_.answers = {MsgResult::kNo};
  mnuFile_Click(form_, 0);
  EXPECT_TRUE(form_.set.rows.empty());
  EXPECT_EQ("", form_.set.name);
  EXPECT_FALSE(form_.set.modified);
  EXPECT_EQ(2, form_.set.model);
  EXPECT_EQ(1, form_.set.system);
  EXPECT_EQ("Tarnvik 7366 Utility Software ", form_.caption);
}

// Each cancelled path must put the shown step back, so that the highlight, the shown step and
// later edits agree.
TEST_F(MenuCommandsTest, CancelledNewOrLoadShowsTheSelectedStepAgain) {
  struct Case {
    int command;
    std::vector<MsgResult> answers;
    std::vector<std::optional<std::string>> files;
  };
  const Case cases[] = {
      {0, {MsgResult::kCancel}, {}},          // "&New", save prompt cancelled
      {1, {MsgResult::kCancel}, {}},          // "&Load File", save prompt cancelled
      {1, {MsgResult::kNo}, {std::nullopt}},  // "&Load File", file dialog cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case starts afresh with B selected and renamed but not saved, so the save prompt
    // appears.
    SetRows({Step("A", {0}), Step("B", {0})});
    Select(1);
    SetTestName(form_, "B2");
    // A nullopt file reply makes the fake file dialog report cancel.
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    ui_.files.assign(c.files.begin(), c.files.end());
    mnuFile_Click(form_, c.command);
    ui_.Take();
    EXPECT_EQ((std::vector<std::string>{"A", "B2"}), Names());
    // The highlighted row is the step shown, and edits reach it.
    EXPECT_EQ(1, form_.TestList.list_index);
    EXPECT_EQ(1, form_.CurrentStepIndex);
    EXPECT_EQ("B2", form_.TestName.text);
    EXPECT_TRUE(form_.TestName.enabled);
    SetTestName(form_, "B3");
    EXPECT_EQ(Step("B3", {0}), Row(1));
  }
}

// Builds a bare form per test, without the shared fixture's start, so Form_Load runs against its
// own temporary directory.
class StartTest : public ::testing::Test {
 protected:
  TempDir dir_{"t7366-start"};
  // Declared before form_, because members initialise in declaration order and MakeMainForm takes
  // ui_.
  test::FakeUiServices ui_;
  MainForm form_ = MakeMainForm(ui_);
};

// A command-line path in double quotes is loaded without the quotes. The missing settings file is
// reported, but loading goes on.
TEST_F(StartTest, QuotedCommandLineLoadsThePathWithoutQuotes) {
  TestSetState set;
  set.name = "From command line";
  set.system = 3;
  set.model = 2;
  set.rows = {Header(kAir), Step("A", {0})};
  // The space in the file name is why the command line quotes the path.
  const std::string path = dir_.Path("my set.CFG");
  ASSERT_EQ(std::nullopt, SaveTestSetFile(set, path).error);
  Form_Load(form_, "\"" + path + "\"", dir_.str());
  EXPECT_EQ((std::vector<std::string>{"message [] OK: File ZA7V50.INI must be in Directory " +
                                      dir_.str()}),
            ui_.Take());
  EXPECT_EQ(set.rows, form_.set.rows);
  EXPECT_EQ("From command line", form_.set.name);
  EXPECT_EQ(3, form_.set.system);
  EXPECT_TRUE(form_.OptSystem[3].value);
  EXPECT_EQ(2, form_.set.model);
  EXPECT_EQ(path, form_.caption);
  EXPECT_FALSE(form_.set.modified);
  // Loading a file selects no step.
  EXPECT_EQ(-1, form_.CurrentStepIndex);
  EXPECT_EQ(23u, form_.TCHList[4].items.size());
}

// With the settings file present, a command line that names no file is kept as text but opens
// nothing.
TEST_F(StartTest, PlainScriptSwitchIsNoFileName) {
  TempDir::Write(dir_.Path("ZA7V50.INI"),
                 "\"TARNVIK 7x50 GSM Tester File1111262"
                 "01: \"\r\n");
  Form_Load(form_, "uvaeqkwkuoji", dir_.str());
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ("", form_.set.file_name);
  EXPECT_EQ("Tarnvik 7366 Utility Software ", form_.caption);
  EXPECT_EQ("uvaeqkwkuoji", form_.command_line);
}

}  // namespace
}  // namespace t7366
