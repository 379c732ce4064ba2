/*
 * Tests the list's commands on several chosen rows: moving up and down, copying, removing,
 * dragging and dropping, and copy, cut and paste through clipboard text. A chosen set of rows is a
 * RowSelection of {start, count} runs. Each command takes the form and such a selection and
 * returns a BlockResult holding the selection afterwards and any note for the person. Every test
 * starts from eight rows in two groups, so each expected list can be read as names. Tests reset
 * the rows with SetRows and pick the shown row with SetTestListIndex before each command, then
 * read what the UI was asked to do through ui_.Take().
 */
#include "editor/block_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/form_fixture.h"
#include "model/cfg_file.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::W;

using Names = std::vector<std::string>;

class BlockCommandsTest : public FormTest {
 protected:
  // The rows by index: 0 CABLE, 1 A, 2 B, 3 C, 4 AIR, 5 D, 6 E, 7 F; the cases below use these
  // indexes.
  void SetUp() override {
    StartWithoutSettings();
    SetRows({Header(kCable), Step("A", {0}), Step("B", {0}), Step("C", {0}), Header(kAir),
             Step("D", {0}), Step("E", {0}), Step("F", {0})});
  }
  // The rows as the list shows them; headers by their group word.
  Names Shown() const {
    Names names;
    for (const std::string& row : form_.set.rows) {
      // Step rows fall to the default and show by caption, so a header can be told from a step
      // with the same words.
      switch (GroupHeaderKind(row)) {
        case kCable:
          names.push_back("CABLE");
          break;
        case kAir:
          names.push_back("AIR");
          break;
        case kCoupler:
          names.push_back("COUPLER");
          break;
        default:
          names.emplace_back(RowCaption(row));
      }
    }
    return names;
  }
  // The step shown: its row, selected, and its name in the controls.
  void ExpectShown(int row) {
    // A row of -1 means nothing is shown: no list index, no current step, and an empty name box.
    EXPECT_EQ(row, form_.TestList.list_index);
    EXPECT_EQ(row, form_.CurrentStepIndex);
    EXPECT_EQ(row < 0 ? "" : std::string(RowCaption(Row(row))), form_.TestName.text);
  }
};

// {0,2}, {1,1} and {2,1} overlap or touch and join into {0,3}; {6,5} is cut at the list's end to
// {6,2}; {9,1} lies outside and {-2,0} and {3,-1} are empty, so they vanish; {-1,3} keeps rows 0
// and 1.
TEST(RowSelectionTest, RangesAreSortedJoinedAndKeptInsideTheList) {
  EXPECT_EQ((RowSelection{{0, 3}, {5, 1}}), MakeRowSelection({{5, 1}, {2, 1}, {0, 2}, {1, 1}}, 8));
  EXPECT_EQ((RowSelection{{6, 2}}), MakeRowSelection({{6, 5}, {9, 1}, {-2, 0}}, 8));
  EXPECT_EQ((RowSelection{{0, 2}}), MakeRowSelection({{-1, 3}}, 8));
  EXPECT_EQ(RowSelection{}, MakeRowSelection({{3, -1}}, 8));
  EXPECT_EQ(4, SelectedRowCount({{0, 3}, {5, 1}}));
}

struct MoveCase {
  const char* what;
  int index;
  RowSelection chosen;
  int shown;  // the row selected before
  Names rows;
  // The selection the command returns, following the moved rows.
  RowSelection chosen_after;
  // The row shown afterwards, following the step that was shown before.
  int shown_after;
};

// In "a run up", B and C (run {2,2}) pass A, so the run becomes {1,2} and the shown C goes from 3
// to 2. In "a run down", C, AIR and D pass E, headers included. When any run already touches the
// top or the bottom, no run moves at all, the other run included.
TEST_F(BlockCommandsTest, RowsChosenMoveUpAndDownPastTheirNeighbours) {
  const MoveCase cases[] = {
      {"a run up",
       kTestMoveUp,
       {{2, 2}},
       3,
       {"CABLE", "B", "C", "A", "AIR", "D", "E", "F"},
       {{1, 2}},
       2},
      {"two runs up",
       kTestMoveUp,
       {{2, 1}, {5, 2}},
       2,
       {"CABLE", "B", "A", "C", "D", "E", "AIR", "F"},
       {{1, 1}, {4, 2}},
       1},
      {"a run down, headers with it",
       kTestMoveDown,
       {{3, 3}},
       5,
       {"CABLE", "A", "B", "E", "C", "AIR", "D", "F"},
       {{4, 3}},
       6},
      {"not above the first row",
       kTestMoveUp,
       {{0, 2}, {4, 1}},
       1,
       {"CABLE", "A", "B", "C", "AIR", "D", "E", "F"},
       {{0, 2}, {4, 1}},
       1},
      {"not below the last row",
       kTestMoveDown,
       {{1, 1}, {6, 2}},
       7,
       {"CABLE", "A", "B", "C", "AIR", "D", "E", "F"},
       {{1, 1}, {6, 2}},
       7},
  };
  const std::vector<std::string> start = form_.set.rows;
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetRows(start);
    SetTestListIndex(form_, c.shown);
    // Cleared so that the check below sees whether this command alone marked the set modified:
    // only when the order changed.
    form_.set.modified = false;
    const BlockResult result = TestCommandOnRows(form_, c.index, c.chosen);
    EXPECT_EQ(c.rows, Shown());
    EXPECT_EQ(c.chosen_after, result.selection);
    ExpectShown(c.shown_after);
    EXPECT_EQ(c.rows != Names({"CABLE", "A", "B", "C", "AIR", "D", "E", "F"}), form_.set.modified);
  }
  EXPECT_TRUE(ui_.Take().empty()) << "silently, as for one row";
}

// B, C, AIR (run {2,3}) and E (run {6,1}) are chosen; AIR is dropped, and B, C, E go in below E at
// 7, where they become the new selection and B's copy is shown.
TEST_F(BlockCommandsTest, CopiesGoBelowTheLastRowChosenWithoutTheHeaders) {
  SetTestListIndex(form_, 2);
  const BlockResult result = TestCommandOnRows(form_, kTestCopy, {{2, 3}, {6, 1}});
  EXPECT_EQ((Names{"CABLE", "A", "B", "C", "AIR", "D", "E", "B", "C", "E", "F"}), Shown());
  EXPECT_EQ((RowSelection{{7, 3}}), result.selection);
  EXPECT_EQ("A group header was left out: a test set holds each header once.", result.note);
  ExpectShown(7);
  EXPECT_TRUE(form_.set.modified);
  // The copy is the same row text as the original.
  EXPECT_EQ(Row(2), Row(7));

  // Only headers: nothing to copy, and the person is told why.
  const BlockResult headers = TestCommandOnRows(form_, kTestCopy, {{0, 1}, {4, 1}});
  // With only headers chosen nothing is added: the count stays 11, the note gives the number left
  // out, and no message box appears.
  EXPECT_EQ(11u, form_.set.rows.size());
  EXPECT_EQ("2 group headers were left out: a test set holds each header once.", headers.note);
  EXPECT_TRUE(ui_.Take().empty());
}

// Three rows are chosen (B, C and D), and the count in the question is SelectedRowCount of the
// runs.
TEST_F(BlockCommandsTest, RemovingSeveralRowsAsksOnceSayingHowMany) {
  SetTestListIndex(form_, 2);
  ui_.answers = {MsgResult::kNo};
  TestCommandOnRows(form_, kTestRemove, {{2, 2}, {5, 1}});
  EXPECT_EQ((std::vector<std::string>{"message [Remove Test] YesNo: Are you sure? / The 3 rows "
                                      "chosen will be removed."}),
            ui_.Take());
  // Answering No leaves all eight rows and the shown row as they were.
  EXPECT_EQ(8u, form_.set.rows.size());
  ExpectShown(2);

  ui_.answers = {MsgResult::kYes};
  const BlockResult result = TestCommandOnRows(form_, kTestRemove, {{2, 2}, {5, 1}});
  // Answering Yes removes B, C and D together, leaving no selection and nothing shown.
  EXPECT_EQ((Names{"CABLE", "A", "AIR", "E", "F"}), Shown());
  EXPECT_TRUE(result.selection.empty());
  ExpectShown(-1);
  EXPECT_TRUE(form_.set.modified);
}

// One row chosen: the single-row commands, with their messages, on the
// selected row.
TEST_F(BlockCommandsTest, OneRowChosenIsTheCommandOfTheSelectedRow) {
  // A single chosen row takes the path of the single-row command, so its question names the step,
  // its group, and its row counted from 1.
  SetTestListIndex(form_, 3);
  ui_.answers = {MsgResult::kYes};
  TestCommandOnRows(form_, kTestRemove, {{3, 1}});
  EXPECT_EQ((std::vector<std::string>{"message [Remove Test] YesNo: Are you sure? / Removes test "
                                      "step \"C\" (CABLE group, row 4)"}),
            ui_.Take());
  EXPECT_EQ((Names{"CABLE", "A", "B", "AIR", "D", "E", "F"}), Shown());

  // An empty selection falls back on the shown row; none is shown after the removal, so the
  // single-row message asks for a test to be chosen.
  TestCommandOnRows(form_, kTestCopy, {});
  EXPECT_EQ((std::vector<std::string>{"message [] OK: Choose Test first in Listbox"}), ui_.Take());

  SetTestListIndex(form_, 0);
  // Copied as a single row, the CABLE header is duplicated below itself at 1 rather than left out.
  const BlockResult copied = TestCommandOnRows(form_, kTestCopy, {{0, 1}});
  // As the single-row command does: even a header is copied.
  EXPECT_EQ((Names{"CABLE", "CABLE", "A", "B", "AIR", "D", "E", "F"}), Shown());
  EXPECT_EQ((RowSelection{{1, 1}}), copied.selection);
}

struct DropCase {
  const char* what;
  RowSelection chosen;
  // The index in the list before the drop that the rows go in front of; 8 is past the end.
  int before;
  Names rows;
  RowSelection chosen_after;
  int shown_after;  // the row shown before was 2 ("B")
};

// For "runs gathered from both sides", A, B and E come out, leaving CABLE, C, AIR, D, F; they go
// in together before AIR, giving the selection {2,3}. When the target lies inside a chosen run
// ("dropped inside itself"), the block lands where that run began, at 1.
TEST_F(BlockCommandsTest, RowsDroppedTakeThePlaceTogetherInTheirOrder) {
  const DropCase cases[] = {
      {"a run down", {{1, 2}}, 7, {"CABLE", "C", "AIR", "D", "E", "A", "B", "F"}, {{5, 2}}, 6},
      {"a run to the end",
       {{2, 2}},
       8,
       {"CABLE", "A", "AIR", "D", "E", "F", "B", "C"},
       {{6, 2}},
       6},
      {"runs gathered from both sides",
       {{1, 1}, {2, 1}, {6, 1}},
       4,
       {"CABLE", "C", "A", "B", "E", "AIR", "D", "F"},
       {{2, 3}},
       3},
      {"runs gathered at the top",
       {{2, 1}, {5, 2}},
       0,
       {"B", "D", "E", "CABLE", "A", "C", "AIR", "F"},
       {{0, 3}},
       0},
      {"dropped inside itself: together there",
       {{1, 2}, {4, 1}},
       2,
       {"CABLE", "A", "B", "AIR", "C", "D", "E", "F"},
       {{1, 3}},
       2},
  };
  const std::vector<std::string> start = form_.set.rows;
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetRows(start);
    SetTestListIndex(form_, 2);
    const BlockResult result = DropRows(form_, c.chosen, c.before);
    EXPECT_EQ(c.rows, Shown());
    EXPECT_EQ(c.chosen_after, result.selection);
    ExpectShown(c.shown_after);
    // In every case the shown step stays B, wherever it moved.
    EXPECT_EQ("B", form_.TestName.text);
  }
}

TEST_F(BlockCommandsTest, ASingleRowDroppedMovesAsMoveStepDoes) {
  SetTestListIndex(form_, 1);
  // A goes before AIR (index 4), so after B and C shift up it sits at 3, and both the selection
  // and the shown row follow it there.
  const BlockResult result = DropRows(form_, {{1, 1}}, 4);
  EXPECT_EQ((Names{"CABLE", "B", "C", "A", "AIR", "D", "E", "F"}), Shown());
  EXPECT_EQ((RowSelection{{3, 1}}), result.selection);
  ExpectShown(3);
}

// The clipboard carries the rows as a test set file holds them, so that a
// text editor shows (and takes back) the lines of a .CFG file.
TEST_F(BlockCommandsTest, TheClipboardCarriesTheRowsAsFileLines) {
  // A header, a plain step, and a step whose name and text hold non-ASCII letters, a quote and a
  // line break, to show they travel in the file's line form.
  SetRows({Header(kCable), Step("A", {0}), Step(W("Süd"), {1}, {"-60.0"}, W("·Say 'hi'\nthen·"))});
  SetTestListIndex(form_, 2);
  const std::string text = CopyRows(form_, {{0, 1}, {2, 1}});
  // Each row is one quoted file line ending in CRLF; the CABLE header copies as "C".
  EXPECT_EQ("\"C\"\r\n\"" + RowToFileLine(Row(2)) + "\"\r\n", text);
  EXPECT_EQ(std::string::npos, text.find('\t'));
  // Reading the text back gives the same row strings, so a copy followed by a paste keeps the rows
  // as they were.
  const std::optional<std::vector<std::string>> back = RowsFromClipboard(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((std::vector<std::string>{Row(0), Row(2)}), *back);

  // The selected row when none is chosen.
  EXPECT_EQ("\"" + RowToFileLine(Row(2)) + "\"\r\n", CopyRows(form_, {}));
}

TEST_F(BlockCommandsTest, ClipboardTextsThatHoldRowsAndThoseThatDoNot) {
  const std::string a = RowToFileLine(Step("A", {0}));
  struct Case {
    const char* what;
    std::string text;
    std::size_t rows;  // 0: none
  };
  // One line that is not a step spoils the whole text, and a test set file's first line is not
  // counted; LF-only endings and blank lines are accepted. A count of 0 covers both no result and
  // an empty one.
  const Case cases[] = {
      {"lines copied from a file", "\"A\"\r\n\"" + a + "\"\r\n", 2},
      {"a whole test set file", "\"TARNVIK 7x50 GSM Tester File111126202: Set\"\r\n\"" + a + "\"\n",
       1},
      {"blank lines between", "\r\n\"" + a + "\"\r\n\r\n\"P\"\r\n", 2},
      {"text that is no step", "Call the tester\r\n", 0},
      {"one line that is no step", "\"" + a + "\"\r\n\"X\"\r\n", 0},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::vector<std::string>> rows = RowsFromClipboard(c.text);
    EXPECT_EQ(c.rows, rows ? rows->size() : 0u);
  }
}

TEST_F(BlockCommandsTest, PasteGoesBelowTheChosenRowsLeavingOutHeadersTheListHolds) {
  SetTestListIndex(form_, 1);
  // The clipboard holds CABLE, A, AIR and D.
  const std::string clipboard = CopyRows(form_, {{0, 2}, {4, 2}});
  ui_.Take();
  SetRows({Header(kCable), Step("X", {0}), Step("Y", {0})});
  SetTestListIndex(form_, 1);
  // Pasting below X and Y (run {1,2}) leaves out CABLE, which the list already holds, and keeps
  // AIR, which it lacks; the three pasted rows become {3,3}.
  const BlockResult result = PasteRows(form_, clipboard, {{1, 2}});
  EXPECT_EQ((Names{"CABLE", "X", "Y", "A", "AIR", "D"}), Shown());
  EXPECT_EQ((RowSelection{{3, 3}}), result.selection);
  EXPECT_EQ("A group header was left out: a test set holds each header once.", result.note);
  ExpectShown(3);
  EXPECT_TRUE(form_.set.modified);

  // Nothing chosen or selected: at the top, as "&Add Test" puts a step.
  SetTestListIndex(form_, -1);
  PasteRows(form_, "\"" + RowToFileLine(Step("Z", {0})) + "\"", {});
  EXPECT_EQ("Z", Shown().front());

  // Text holding no steps adds nothing and says so; the seven rows are the six above plus Z.
  PasteRows(form_, "just some words", {{0, 1}});
  EXPECT_EQ((std::vector<std::string>{"message [] OK: The clipboard holds no test steps"}),
            ui_.Take());
  EXPECT_EQ(7u, form_.set.rows.size());
}

TEST_F(BlockCommandsTest, CutRemovesTheRowsWithoutAQuestion) {
  SetTestListIndex(form_, 5);
  const std::string clipboard = CopyRows(form_, {{4, 3}});
  // Cut removes AIR, D and E without asking, leaving nothing shown.
  const BlockResult result = CutRows(form_, {{4, 3}});
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ((Names{"CABLE", "A", "B", "C", "F"}), Shown());
  EXPECT_TRUE(result.selection.empty());
  ExpectShown(-1);
  // Pasted back, the AIR header goes in again: the list no longer holds it.
  SetTestListIndex(form_, 3);
  // With nothing chosen, the paste goes below the shown row C, at 4.
  PasteRows(form_, clipboard, {});
  EXPECT_EQ((Names{"CABLE", "A", "B", "C", "AIR", "D", "E", "F"}), Shown());
}

// Like every list command, they wait while a setting is invalid.
TEST_F(BlockCommandsTest, AnInvalidSettingStopsEveryCommand) {
  SetTestListIndex(form_, 1);
  // An RF level out of range makes the setting invalid, so each command below stops before
  // touching the rows.
  form_.TxtSetting[kRfLevel].text = "-500";
  const std::vector<std::string> before = form_.set.rows;
  TestCommandOnRows(form_, kTestMoveDown, {{1, 2}});
  DropRows(form_, {{1, 2}}, 6);
  CutRows(form_, {{1, 2}});
  PasteRows(form_, CopyRows(form_, {{1, 2}}), {{1, 2}});
  EXPECT_EQ(before, form_.set.rows);
  const std::vector<std::string> told = ui_.Take();
  EXPECT_FALSE(told.empty());
  // The only UI calls are the range message and moving the focus back to the box.
  for (const std::string& call : told) {
    EXPECT_TRUE(call.starts_with("message [] OK: Insert Value between") ||
                call.starts_with("focus"))
        << call;
  }
}

}  // namespace
}  // namespace t7366
