/*
 * Tests comparing the test set being edited with its saved file or with a file the person picks,
 * and moving through the comparison from line to line. The fixture saves PLAN.CFG with a CABLE
 * header and steps A to D at the same RF level, loads it into the form, and drops the UI calls the
 * loading made. The comparison lives in form_.comparison (view, path, the current line, status
 * text, a row reader and a serial). Choosing a line maps it back to a step through that reader,
 * which also follows rows added or removed since the comparison was made.
 */
#include "editor/compare_commands.h"

#include <gtest/gtest.h>

#include "editor/file_commands.h"
#include "editor/form_fixture.h"
#include "editor/step_transfer.h"
#include "model/cfg_file.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::TempDir;

std::string Rf(const std::string& name, const std::string& level) {
  // Every step gets its RF level as the first of nine values and "1" as the last, so the fixture's
  // steps differ only by name and level.
  return Step(name, {0, 8}, {level, "", "", "", "", "", "", "", "1"});
}

class CompareCommandsTest : public FormTest {
 protected:
  void SetUp() override {
    StartWithoutSettings();
    // The file: a group and four steps; the window loads it and edits it.
    file_ = dir_.Path("PLAN.CFG");
    TestSetState saved;
    saved.name = "Plan";
    saved.rows = {Header(kCable), Rf("A", "-60.0"), Rf("B", "-60.0"), Rf("C", "-60.0"),
                  Rf("D", "-60.0")};
    ASSERT_TRUE(SaveTestSetFile(saved, file_).ok());
    LoadTestSet(form_, false, file_);
    ui_.Take();
  }

  // The lines of the comparison as "where | what | old | new".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const CompareView& view = *form_.comparison.view;
    for (int i = 0; i < static_cast<int>(view.lines.size()); ++i) {
      // The old column is the file compared with, the new one the set being edited.
      const CompareColumns c = LineColumns(view, i);
      lines.push_back(c.where + " | " + c.what + " | " + c.old_value + " | " + c.new_value);
    }
    return lines;
  }

  // Selects a row and changes its RF level as typing and leaving the box does.
  void EditRfLevel(int row, const std::string& level) {
    SetTestListIndex(form_, row);
    form_.TxtSetting[kRfLevel].text = level;
    // Stores the current step as leaving the box would; setting the text alone does not change the
    // row.
    StoreStep(form_, form_.CurrentStepIndex);
  }

  TempDir dir_{"t7366-compare"};
  std::string file_;
};

TEST_F(CompareCommandsTest, CompareWithSavedListsTheEditsStepByStep) {
  // Changing B and adding E at the end give two differences over three lines, since a changed step
  // takes a heading line plus a line for each changed field.
  EditRfLevel(2, "-70.0");
  InsertRow(form_, 5, Rf("E", "-50.0"));
  mnuFile_Click(form_, kFileCompareWithSaved);
  EXPECT_EQ((std::vector<std::string>{"busy on", "busy off", "compare window"}), ui_.Take());
  const Comparison& comparison = form_.comparison;
  ASSERT_TRUE(comparison.view);
  EXPECT_TRUE(comparison.shown);
  EXPECT_TRUE(comparison.with_saved);
  EXPECT_EQ(file_, comparison.path);
  EXPECT_EQ("2 differences", DifferenceCount(*comparison.view));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("B | changed | row 3 | row 3", lines[0]);
  // An added step has no old row; E is new row 6, after the five rows of the file.
  EXPECT_EQ("E | added |  | row 6", lines[2]);
  EXPECT_FALSE(ComparisonOutOfDate(form_));
}

TEST_F(CompareCommandsTest, CompareWithAChosenFile) {
  const std::string other = dir_.Path("OTHER.CFG");
  TestSetState set;
  set.name = "Other";
  set.rows = {Header(kCable), Rf("A", "-60.0"), Rf("C", "-60.0"), Rf("D", "-60.0")};
  ASSERT_TRUE(SaveTestSetFile(set, other).ok());
  ui_.files = {other};
  mnuFile_Click(form_, kFileCompareWith);
  // The open dialog starts at the set's own file; a second one starts at the file compared last.
  EXPECT_EQ((std::vector<std::string>{"file open [Compare With] " + file_, "busy on", "busy off",
                                      "compare window"}),
            ui_.Take());
  EXPECT_FALSE(form_.comparison.with_saved);
  // OTHER.CFG lacks B and has another name, so the set's heading and its Name field show up
  // besides B being added.
  EXPECT_EQ((std::vector<std::string>{"Test set | changed |  | ", " | Name | Other | Plan",
                                      "B | added |  | row 3"}),
            Lines());

  // Cancelled, the dialog leaves the comparison as it was.
  ui_.files = {std::nullopt};
  // The cancelled dialog makes no busy or window calls and keeps the path and view of the last
  // comparison.
  mnuFile_Click(form_, kFileCompareWith);
  EXPECT_EQ((std::vector<std::string>{"file open [Compare With] " + other}), ui_.Take());
  EXPECT_EQ(other, form_.comparison.path);
}

TEST_F(CompareCommandsTest, FilesThatCannotBeComparedAreSaidSo) {
  ui_.files = {dir_.Path("MISSING.CFG")};
  mnuFile_Click(form_, kFileCompareWith);
  EXPECT_EQ(
      (std::vector<std::string>{"file open [Compare With] " + file_, "busy on", "busy off",
                                "message [] OK: File " + dir_.Path("MISSING.CFG") + " not found"}),
      ui_.Take());
  EXPECT_FALSE(form_.comparison.view);

  // A file whose one line is not a test set header is refused with its own message, and there is
  // still no view.
  TempDir::Write(dir_.Path("BAD.CFG"), "\"not a test set\"\r\n");
  ui_.files = {dir_.Path("BAD.CFG")};
  mnuFile_Click(form_, kFileCompareWith);
  EXPECT_EQ("message [] OK: " + dir_.Path("BAD.CFG") + " is not a config file", ui_.Take().back());
  EXPECT_FALSE(form_.comparison.view);

  // A test set never saved has no file of its own.
  mnuFile_Click(form_, kFileNew);
  ui_.Take();
  // After New the set has no path, so comparing with the saved file only shows a message.
  mnuFile_Click(form_, kFileCompareWithSaved);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: The test set has not been saved yet: there "
                                      "is no file to compare it with."}),
            ui_.Take());
}

TEST_F(CompareCommandsTest, ChoosingALineSelectsItsStepEvenAfterRowsMoved) {
  // Changing C and removing D give C's heading and field lines, then D removed from old row 5.
  EditRfLevel(3, "-70.0");  // step C, row 3
  RemoveRow(form_, 4);      // step D
  mnuFile_Click(form_, kFileCompareWithSaved);
  ui_.Take();
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("D | removed | row 5 | ", lines[2]);

  // The changed step: selected and shown as a click on its row.
  SetTestListIndex(form_, 1);
  EXPECT_TRUE(ChooseComparedLine(form_, 0));
  EXPECT_EQ(3, form_.TestList.list_index);
  EXPECT_EQ(3, form_.CurrentStepIndex);
  EXPECT_EQ("C", form_.TestName.text);
  EXPECT_EQ("", form_.comparison.status);
  // Its field's line, too.
  SetTestListIndex(form_, 1);
  // A field line selects the step it belongs to.
  EXPECT_TRUE(ChooseComparedLine(form_, 1));
  EXPECT_EQ(3, form_.TestList.list_index);

  // A removed step is not there to select.
  EXPECT_FALSE(ChooseComparedLine(form_, 2));
  EXPECT_EQ(3, form_.TestList.list_index);
  EXPECT_EQ("Row 5 of " + file_ + " is not in the test set being edited", form_.comparison.status);

  // A step added at the top moves the others down: the line finds its step.
  SetTestListIndex(form_, -1);
  // Added at the top, the new step pushes C from 3 to 4; the reader still finds C, and the status
  // gives the old and new rows counted from 1.
  mnuTest_Click(form_, kTestAdd);
  EXPECT_TRUE(ComparisonOutOfDate(form_));
  EXPECT_TRUE(ChooseComparedLine(form_, 0));
  EXPECT_EQ(4, form_.TestList.list_index);
  EXPECT_EQ("C", form_.TestName.text);
  EXPECT_EQ("Row 4 is row 5 now: compare again (F5) for the rows as they are",
            form_.comparison.status);

  // Once the step is gone, the line says so.
  SetTestListIndex(form_, 4);
  ui_.answers = {MsgResult::kYes};
  mnuTest_Click(form_, kTestRemove);
  ui_.Take();
  // With C removed since the comparison, its line selects nothing and the status asks for a new
  // comparison.
  EXPECT_FALSE(ChooseComparedLine(form_, 0));
  EXPECT_EQ("Row 4 has been removed since the comparison: compare again (F5)",
            form_.comparison.status);

  // Compared again, the lines are those of the rows as they are.
  CompareAgain(form_);
  EXPECT_EQ((std::vector<std::string>{"busy on", "busy off", "compare window"}), ui_.Take());
  EXPECT_FALSE(ComparisonOutOfDate(form_));
  // Compared again, the new step and both removed steps are listed, with rows as they are now.
  EXPECT_EQ((std::vector<std::string>{"New Test | added |  | row 1", "C | removed | row 4 | ",
                                      "D | removed | row 5 | "}),
            Lines());
}

TEST_F(CompareCommandsTest, TheTestSetsOwnValuesMakeItOutOfDate) {
  mnuFile_Click(form_, kFileCompareWithSaved);
  ui_.Take();
  EXPECT_EQ("No differences", DifferenceCount(*form_.comparison.view));
  EXPECT_FALSE(ComparisonOutOfDate(form_));
  // A change to the set's own values, not to any row, also makes the comparison out of date.
  SetTestSetName(form_, "Plan 2");
  EXPECT_TRUE(ComparisonOutOfDate(form_));
}

TEST_F(CompareCommandsTest, NextAndPreviousDifference) {
  EditRfLevel(1, "-61.0");
  EditRfLevel(3, "-63.0");
  // Three changed steps give six lines: a heading and one field line each.
  EditRfLevel(4, "-64.0");
  mnuFile_Click(form_, kFileCompareWithSaved);
  ui_.Take();
  // Three steps, each a heading and a field line.
  ASSERT_EQ(6u, form_.comparison.view->lines.size());
  std::vector<int> rows;
  while (GoToDifference(form_, true)) rows.push_back(form_.TestList.list_index);
  EXPECT_EQ((std::vector<int>{1, 3, 4}), rows);
  EXPECT_EQ(4, form_.comparison.line);
  EXPECT_TRUE(GoToDifference(form_, false));
  EXPECT_EQ(2, form_.comparison.line);
  // From a field line, back is its own heading.
  ChooseComparedLine(form_, 3);
  EXPECT_TRUE(GoToDifference(form_, false));
  EXPECT_EQ(2, form_.comparison.line);
  EXPECT_TRUE(GoToDifference(form_, false));
  // At the first heading there is nothing before, so going back returns false and the line stays
  // at 0.
  EXPECT_FALSE(GoToDifference(form_, false));
  EXPECT_EQ(0, form_.comparison.line);
}

TEST_F(CompareCommandsTest, EndingTheComparisonLetsTheRowsGo) {
  mnuFile_Click(form_, kFileCompareWithSaved);
  ui_.Take();
  const RowReaderId reader = form_.comparison.reader;
  ASSERT_GE(reader, 0);
  const int serial = form_.comparison.serial;
  // Ending it hides and drops the view and deactivates the row reader in the journal, so later row
  // edits are no longer followed; the serial is kept.
  EndComparison(form_);
  EXPECT_FALSE(form_.comparison.shown);
  EXPECT_FALSE(form_.comparison.view);
  EXPECT_EQ(serial, form_.comparison.serial);
  EXPECT_FALSE(form_.row_journal.readers[static_cast<std::size_t>(reader)].active);
  EXPECT_FALSE(ChooseComparedLine(form_, 0));
}

}  // namespace
}  // namespace t7366
