#include "editor/compile_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::TempDir;
using test::W;

// A problem as the panel shows it: where, then what.
std::vector<std::string> Problems(const MainForm& form) {
  std::vector<std::string> out;
  for (const CompileError& error : form.problems.errors) {
    out.push_back(ErrorPlace(error) + ": " + error.message);
  }
  return out;
}

const std::array<std::string, 9> kSettings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""};

// The compile commands apply what a run changes: the compiler only reads the
// window and hands the changes back in its outcome.
class CompileCommandsTest : public FormTest {
 protected:
  void SetUp() override {
    StartWithoutSettings();
    SetRows({Header(kCable),
             Step("Call",
                  {kCallFlagPositions[kCallFromBase], kReleaseFlagPositions[kReleaseFromBase],
                   kFailFlagPositions[kFailEndOfTest]},
                  {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""}, W("···CALL|Answer·"))});
    SetTestSetName(form_, "Set");
    form_.set.file_name = dir_.Path("SET.CFG");
  }
  TempDir dir_{"t7366-compile-commands"};
};

TEST_F(CompileCommandsTest, DownloadGetsOnlyTheScriptOfTheLastAnsweredRun) {
  form_.PendingScriptFile = "/t/OLD.DLD";
  ui_.answers = {MsgResult::kYes};
  EXPECT_EQ(CompileEnding::kClean, CompileForm(form_, false).ending);
  EXPECT_EQ(dir_.Path("SET.DLD"), form_.PendingScriptFile);
  ui_.answers = {MsgResult::kNo};
  CompileForm(form_, false);
  EXPECT_EQ("", form_.PendingScriptFile);

  // A run from the command line asks nobody and leaves it alone.
  form_.PendingScriptFile = "/t/OLD.DLD";
  CompileOptions options;
  options.interactive = false;
  CompileForm(form_, false, options);
  EXPECT_EQ("/t/OLD.DLD", form_.PendingScriptFile);
}

// A compile selects every row it compiles; "&Print" and "&Download" end
// with the step shown before shown again (none when none was), unless the
// person stopped at an error: the step of that error stays.
TEST_F(CompileCommandsTest, ACompileShowsTheStepShownBeforeUnlessStoppedAtAnError) {
  const std::string call = form_.set.rows[1];
  SetRows({Header(kCable), call, Step("Second", {}, kSettings), call});
  struct Case {
    bool listing;
    int shown;
    std::vector<MsgResult> answers;
    int shown_after;
  };
  const Case cases[] = {
      {true, 1, {MsgResult::kYes}, 1},                   // "Last Test Step needs a Release"
      {false, 1, {MsgResult::kYes, MsgResult::kNo}, 1},  // and "Start download?"
      {true, -1, {MsgResult::kYes}, -1},
      {false, 3, {MsgResult::kNo}, 2},  // stopped at "Second"
      {true, 1, {MsgResult::kNo}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listing ? "listing" : "script") + " from row " +
                 std::to_string(c.shown));
    SetTestListIndex(form_, c.shown);
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    CompileForm(form_, c.listing);
    EXPECT_TRUE(ui_.answers.empty());
    EXPECT_EQ(c.shown_after, form_.TestList.list_index);
    EXPECT_EQ(c.shown_after, form_.CurrentStepIndex);
    EXPECT_EQ(c.shown_after < 0 ? "" : RowCaption(Row(c.shown_after)), form_.TestName.text);
  }
}

// Each compile replaces the problems with its own: the errors with their
// steps, or why it was refused. The error box names the step too.
TEST_F(CompileCommandsTest, EveryCompileKeepsItsProblemsForThePanel) {
  SetTestListIndex(form_, 1);
  form_.TxtSetting[kRfLevel].text.clear();
  ui_.answers = {MsgResult::kYes, MsgResult::kNo};
  ui_.Take();
  CompileForm(form_, false);
  EXPECT_EQ((std::vector<std::string>{
                "busy on", "busy off",
                "message [Download] YesNo Critical: ERROR: No RF-Level in first Test Step! "
                "Continue? / In test step \"Call\" (CABLE group, row 2)",
                "busy on", "busy off", "busy on", "busy off",
                "message [Download] YesNo Question: WARNING: Errors occured while compiling file! "
                "Do you really want to download it? / The script goes to COM1 at 19200 baud"}),
            ui_.Take());
  EXPECT_EQ((std::vector<std::string>{
                "test step \"Call\" (CABLE group, row 2): No RF-Level in first Test Step"}),
            Problems(form_));
  EXPECT_EQ(1, form_.problems.compile_count);

  form_.TxtSetting[kRfLevel].text = "-60.0";
  ui_.answers = {MsgResult::kNo};
  CompileForm(form_, false);
  EXPECT_TRUE(form_.problems.errors.empty());
  EXPECT_EQ(2, form_.problems.compile_count);

  SetRows({Step("Call", {kCallFlagPositions[kCallFromBase]}, kSettings), Header(kCable)});
  CompileForm(form_, true);
  EXPECT_EQ((std::vector<std::string>{
                ": Set Test Group Header (CABLE/AIR/COUPLER) as first test step !"}),
            Problems(form_));
  EXPECT_EQ("1 problem found", ProblemsSummary(form_.problems));
  EXPECT_EQ(3, form_.problems.compile_count);
}

// "Check Test Set" compiles the test set as it stands in the window, the
// step shown included, and changes nothing: not the rows (selecting a row
// made by hand stores it back in its full form), the modified flag, the
// step shown and its unsaved edits, the file name or the script pending for
// the download. It asks nothing, not even to save a set never saved, and
// writes nothing.
TEST_F(CompileCommandsTest, CheckFindsTheProblemsAndChangesNothing) {
  // A short row as made by hand: no call, a name without its tabs.
  const std::string by_hand =
      "Only text\xB7"
      "00001\x95-60.0\xB7\xB7"
      "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95";
  SetRows({Header(kCable), by_hand,
           Step("Call",
                {kCallFlagPositions[kCallFromBase], kReleaseFlagPositions[kReleaseFromBase],
                 kFailFlagPositions[kFailEndOfTest]},
                kSettings, W("···CALL|Answer·"))});
  form_.set.file_name.clear();
  form_.PendingScriptFile = "/t/OLD.DLD";
  SetTestListIndex(form_, 2);
  // Not stored yet: the check sees the release taken away.
  SetCheck(form_, CheckArray::kRelease, kReleaseFromBase, 0);
  const std::vector<std::string> rows = form_.set.rows;
  ASSERT_FALSE(form_.set.modified);
  ui_.Take();

  const CheckResult result = CheckTestSet(form_);
  EXPECT_FALSE(result.clean);
  EXPECT_EQ("2 problems found", result.summary);
  EXPECT_EQ((std::vector<std::string>{
                "test step \"Only text\" (CABLE group, row 2): First Test Step needs a Call",
                "test step \"Call\" (CABLE group, row 3): Last Test Step needs a Release"}),
            Problems(form_));
  EXPECT_EQ((std::vector<std::string>{"busy on", "busy off"}), ui_.Take());
  EXPECT_EQ(rows, form_.set.rows);
  EXPECT_FALSE(form_.set.modified);
  EXPECT_EQ(2, form_.TestList.list_index);
  EXPECT_EQ(2, form_.CurrentStepIndex);
  EXPECT_EQ("Call", form_.TestName.text);
  EXPECT_EQ(1, form_.ChkCall[kCallFromBase].value);
  EXPECT_EQ(0, form_.ChkRelease[kReleaseFromBase].value);
  EXPECT_EQ("", form_.set.file_name);
  EXPECT_EQ("/t/OLD.DLD", form_.PendingScriptFile);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.str()));

  // The edit is stored as ever when another row is selected.
  SetTestListIndex(form_, 1);
  EXPECT_NE(rows[2], form_.set.rows[2]);
}

TEST_F(CompileCommandsTest, CheckOfAGoodSetFindsNoProblems) {
  form_.set.file_name = dir_.Path("NOEXTENSION");
  SetTestListIndex(form_, 1);
  ui_.Take();
  mnuTest_Click(form_, kTestCheck);
  EXPECT_TRUE(form_.problems.errors.empty());
  EXPECT_EQ("No problems found", ProblemsSummary(form_.problems));
  EXPECT_EQ(1, form_.problems.compile_count);
  EXPECT_EQ((std::vector<std::string>{"busy on", "busy off"}), ui_.Take());
  EXPECT_EQ(dir_.Path("NOEXTENSION"), form_.set.file_name);  // no "." added
  const CheckResult again = CheckTestSet(form_);
  EXPECT_TRUE(again.clean);
  EXPECT_EQ("No problems found", again.summary);
  EXPECT_EQ(2, form_.problems.compile_count);
}

// "&Download" refuses while a setting of the step shown is invalid and says
// so; the check lists it as a problem of that step, asks nothing and leaves
// the box as typed.
TEST_F(CompileCommandsTest, CheckListsAnInvalidSettingOfTheStepShown) {
  SetTestListIndex(form_, 1);
  form_.set.modified = false;
  form_.TxtSetting[kRfLevel].text = "-150";
  ui_.Take();
  mnuTest_Click(form_, kTestCheck);
  EXPECT_EQ((std::vector<std::string>{"busy on", "busy off"}), ui_.Take());
  ASSERT_EQ(1u, form_.problems.errors.size());
  const CompileError& problem = form_.problems.errors[0];
  EXPECT_EQ(1, problem.row);
  EXPECT_EQ("In test step \"Call\" (CABLE group, row 2)", ErrorInformativeText(problem));
  EXPECT_TRUE(problem.message.starts_with("Insert Value between ")) << problem.message;
  EXPECT_EQ("-150", form_.TxtSetting[kRfLevel].text);
  EXPECT_EQ(-1, form_.invalid_setting);
  EXPECT_FALSE(form_.set.modified);
}

// A double-click on a problem selects its row and loads its step, as a
// click on the row does.
TEST_F(CompileCommandsTest, SelectingAProblemShowsItsStep) {
  SetRows({Header(kCable),
           Step("First", {kCallFlagPositions[kCallFromBase], kFailFlagPositions[kFailEndOfTest]},
                kSettings, W("···CALL|Answer·")),
           Step("Second", {kFailFlagPositions[kFailEndOfTest]}, kSettings)});
  CheckTestSet(form_);
  ASSERT_EQ((std::vector<std::string>{
                "test step \"Second\" (CABLE group, row 3): Last Test Step needs a Release"}),
            Problems(form_));
  EXPECT_TRUE(SelectProblemRow(form_, 0));
  EXPECT_EQ(2, form_.TestList.list_index);
  EXPECT_EQ(2, form_.CurrentStepIndex);
  EXPECT_EQ("Second", form_.TestName.text);
  EXPECT_FALSE(SelectProblemRow(form_, 1));  // no such problem

  // Refused as a click is while a setting is invalid.
  SetTestListIndex(form_, 1);
  form_.TxtSetting[kWaitTime].text = "99";
  ui_.Take();
  TxtSetting_LostFocus(form_, kWaitTime);
  EXPECT_FALSE(SelectProblemRow(form_, 0));
  EXPECT_EQ(1, form_.CurrentStepIndex);
  form_.TxtSetting[kWaitTime].text = "2";
  TxtSetting_LostFocus(form_, kWaitTime);

  // A row that is gone, and a problem tied to no row.
  RemoveRow(form_, 2);
  EXPECT_FALSE(SelectProblemRow(form_, 0));
  SetRows({Step("Alone", {}, kSettings)});
  CheckTestSet(form_);
  ASSERT_EQ(1u, form_.problems.errors.size());
  EXPECT_EQ(-1, form_.problems.errors[0].row);
  EXPECT_FALSE(SelectProblemRow(form_, 0));
}

TEST_F(CompileCommandsTest, FileNameWithoutExtensionKeepsTheDotItsOutputWasNamedBy) {
  form_.set.file_name = dir_.Path("NOEXTENSION");
  CompileForm(form_, true);
  EXPECT_EQ(dir_.Path("NOEXTENSION."), form_.set.file_name);
  EXPECT_TRUE(TempDir::Exists(dir_.Path("NOEXTENSION.TXT")));
}

}  // namespace
}  // namespace t7366
