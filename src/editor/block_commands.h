// The test list's commands on several rows at once: the rows chosen in the
// list (a range, or rows picked one by one) are copied, removed, moved up or
// down, dragged to another place, cut, copied to the clipboard and pasted.
// Each is one user action for the undo history when the window runs it. With
// one row chosen, "&Copy Test", "&Remove Test" and "Move Test &Up"/"&Down"
// are the commands of mnuTest_Click on the selected row, as ever.
//
// Group headers: a test set holds each header once. Rows moved, removed or
// cut take their headers along; copies and pastes leave out a header the
// list holds already.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/main_form.h"

namespace t7366 {

// Rows chosen together: first..first + count - 1.
struct RowRange {
  int first = 0;
  int count = 0;
  int end() const { return first + count; }
  bool operator==(const RowRange&) const = default;
};
// Ranges in order, apart from each other (neither overlapping nor touching)
// and inside the list: made by MakeRowSelection.
using RowSelection = std::vector<RowRange>;

// Sorts and joins `ranges` and keeps the part of them inside `row_count`
// rows.
RowSelection MakeRowSelection(std::vector<RowRange> ranges, int row_count);
int SelectedRowCount(const RowSelection& selection);

// What a command leaves chosen in the list (the step shown is the form's
// selected row), and what it says beside its messages, for the status line.
struct BlockResult {
  RowSelection selection;
  std::string note;
};

// kTestCopy, kTestRemove, kTestMoveUp or kTestMoveDown on the rows chosen.
// With several:
//  - Copy: copies of the steps chosen, in their order, below the last row
//    chosen; the copies are chosen and the first is shown.
//  - Remove: "Are you sure?" (title "Remove Test", saying how many rows),
//    then every row chosen goes; no step is shown.
//  - Move Up (Down): each run of rows chosen moves past the row above (below)
//    it; nothing when the first (last) row of the list is chosen.
// Other indexes run mnuTest_Click.
BlockResult TestCommandOnRows(MainForm& form, int index, const RowSelection& selection);

// Rows dragged in the list and dropped before row `before` (0 to the row
// count): the rows chosen take that place together, in their order, and the
// step shown stays shown. A single row dragged is MoveStep's.
BlockResult DropRows(MainForm& form, const RowSelection& selection, int before);

// The rows chosen (the selected row when none are) as the clipboard carries
// them: their lines as a test set file holds them, one a line, in
// Windows-1252. Empty when no row is chosen (the person was told).
std::string CopyRows(MainForm& form, const RowSelection& selection);
// The rows of a clipboard's text: lines as a test set file holds them, an
// optional header line of a test set first. nullopt when the text holds no
// rows or a line that is no row.
std::optional<std::vector<std::string>> RowsFromClipboard(std::string_view text);
// Cut: the rows chosen go without a question (the clipboard holds them and
// undo puts them back); CopyRows gives their text first.
BlockResult CutRows(MainForm& form, const RowSelection& selection);
// Paste: `rows` go in below the last row chosen (below the selected row,
// at the top when none is), are chosen and the first is shown. A text that
// holds no rows, or rows beyond what a test set file may hold, is refused
// with a message.
BlockResult PasteRows(MainForm& form, std::string_view clipboard, const RowSelection& selection);

}  // namespace t7366
