/*
 * Carries out the test list commands on chosen rows: copy, remove, move up or down, drag and drop,
 * cut, copy to clipboard text and paste. MakeRowSelection turns any selection into sorted,
 * non-empty ranges that neither overlap nor touch. A row command with fewer than two rows chosen
 * falls back to the single-step menu handler. Every command that changes the list first runs
 * BeginListCommand, then changes the rows, marks the set modified and calls ShowSelectedStepAgain.
 * It returns the rows to show as chosen, along with a note about group headers that were left out.
 */
#include "editor/block_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "editor/file_commands.h"
#include "editor/menu_commands.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "model/quoted_file.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

const std::string& RowAt(const MainForm& form, int row) {
  return form.set.rows[static_cast<std::size_t>(row)];
}

// As every test list command: nothing while a setting is invalid; the step
// shown is stored and unloaded, and the command loads what it selects.
bool BeginListCommand(MainForm& form) {
  // While a setting is invalid the list is left untouched, and callers return the selection
  // unchanged.
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return false;
  StoreStep(form, form.CurrentStepIndex);
  // With no step shown, the next LoadStep or ShowSelectedStepAgain picks the row the command
  // leaves selected.
  form.CurrentStepIndex = -1;
  return true;
}

RowSelection SelectedRow(const MainForm& form) {
  if (form.TestList.list_index < 0) return {};
  // A single range of one row, or an empty selection when no row is selected.
  return {{form.TestList.list_index, 1}};
}

// The rows a command acts on: those chosen, else the selected row.
RowSelection Chosen(const MainForm& form, const RowSelection& selection) {
  RowSelection chosen = MakeRowSelection(selection, RowCount(form));
  return chosen.empty() ? SelectedRow(form) : chosen;
}

std::string HeadersLeftOutNote(int headers) {
  if (headers == 0) return {};
  // For 3 headers the note reads "3 group headers were left out: a test set holds each header
  // once."
  return (headers == 1 ? std::string("A group header was left out")
                       : std::to_string(headers) + " group headers were left out") +
         ": a test set holds each header once.";
}

// Takes the rows chosen out, from the bottom up.
void RemoveChosen(MainForm& form, const RowSelection& chosen) {
  // Working bottom up keeps the earlier ranges' row numbers valid: with ranges {2,1} and {5,2},
  // removing rows 5 and 6 first leaves row 2 where it was.
  for (auto range = chosen.rbegin(); range != chosen.rend(); ++range) {
    RemoveRows(form, range->first, range->count);
  }
  form.set.modified = true;
  LoadStep(form, form.CurrentStepIndex);
}

// Puts `rows` in at row `at`, chosen, the first of them shown; rows that
// would take the test set past what its file may hold are refused with a
// message that names them as `what`. Nothing when there are none.
void InsertChosen(MainForm& form, std::vector<std::string> rows, int at, const std::string& what,
                  BlockResult& result) {
  if (rows.empty()) return;
  // The whole insert is refused; no part of the rows goes in.
  if (!FitsTestSetFileLimits(form.set.rows, rows)) {
    ShowOkMessage(form, BeyondFileLimitsMessage(what));
    return;
  }
  const int count = static_cast<int>(rows.size());
  InsertRows(form, at, std::move(rows));
  form.set.modified = true;
  SetTestListIndex(form, at);
  result.selection = {{at, count}};
}

BlockResult CopyTests(MainForm& form, const RowSelection& chosen) {
  std::vector<std::string> copies;
  int headers = 0;
  for (const RowRange& range : chosen) {
    for (int row = range.first; row < range.end(); ++row) {
      const std::string& text = RowAt(form, row);
      // Group headers are counted for the note and not copied; empty rows are skipped.
      if (GroupHeaderKind(text) != 0) {
        ++headers;
      } else if (!text.empty()) {
        copies.push_back(text);
      }
    }
  }
  BlockResult result{chosen, HeadersLeftOutNote(headers)};
  // The copies go right after the last chosen run; chosen is never empty here, since the caller
  // requires at least two rows.
  InsertChosen(form, std::move(copies), chosen.back().end(), "The copies", result);
  return result;
}

BlockResult RemoveTests(MainForm& form, const RowSelection& chosen) {
  if (!Confirm(
          form, "Are you sure?", "Remove Test",
          "The " + std::to_string(SelectedRowCount(chosen)) + " rows chosen will be removed.")) {
    return {chosen, {}};
  }
  RemoveChosen(form, chosen);
  return {};
}

// Each run of rows chosen moves past its neighbour: the neighbour moves to
// the other end of the run.
BlockResult MoveTests(MainForm& form, const RowSelection& chosen, int delta) {
  // The ranges are sorted, so only the first run can touch the top and only the last can touch the
  // bottom; in either case nothing moves.
  if (delta < 0 ? chosen.front().first == 0 : chosen.back().end() == RowCount(form)) {
    return {chosen, {}};
  }
  RowSelection moved = chosen;
  for (RowRange& range : moved) {
    if (delta < 0) {
      // For the run {3,2} moving up, the row above it (2) goes to index 4, and the run now starts
      // at 2. Moving down, row 5 goes to index 3, and the run starts at 4.
      MoveRows(form, range.first - 1, 1, range.end() - 1);
    } else {
      MoveRows(form, range.end(), 1, range.first);
    }
    range.first += delta;
  }
  form.set.modified = true;
  return {moved, {}};
}

BlockResult Paste(MainForm& form, std::string_view clipboard, const RowSelection& chosen) {
  BlockResult result{chosen, {}};
  const std::string what = "The steps on the clipboard";
  // The size limit is checked before any parsing.
  if (clipboard.size() > kMaxFileBytes) {
    ShowOkMessage(form, BeyondFileLimitsMessage(what));
    return result;
  }
  std::optional<std::vector<std::string>> rows = RowsFromClipboard(clipboard);
  if (!rows) {
    ShowOkMessage(form, "The clipboard holds no test steps");
    return result;
  }
  // A header goes in only where the list does not hold it yet.
  std::array<bool, kCoupler + 1> present{};
  for (const std::string& row : form.set.rows) {
    // The slot for kind 0 is marked as well, but rows of kind 0 never look at it.
    present.at(static_cast<std::size_t>(GroupHeaderKind(row))) = true;
  }
  int headers = 0;
  std::erase_if(*rows, [&](const std::string& row) {
    const auto kind = static_cast<std::size_t>(GroupHeaderKind(row));
    if (kind == 0) return false;
    // The first header of a kind that the list lacks goes in; any further one of that kind is
    // dropped and counted.
    const bool left_out = present.at(kind);
    present.at(kind) = true;
    headers += left_out ? 1 : 0;
    return left_out;
  });
  result.note = HeadersLeftOutNote(headers);
  // With nothing chosen, the rows go in at the top.
  InsertChosen(form, std::move(*rows), chosen.empty() ? 0 : chosen.back().end(), what, result);
  return result;
}

}  // namespace

RowSelection MakeRowSelection(std::vector<RowRange> ranges, int row_count) {
  for (RowRange& range : ranges) {
    const int first = std::clamp(range.first, 0, row_count);
    // A negative count counts as 0. With 10 rows, {8,5} becomes {8,2} and {12,3} becomes {10,0},
    // which the next step drops.
    const int end = std::clamp(range.first + std::max(range.count, 0), first, row_count);
    range = {first, end - first};
  }
  std::erase_if(ranges, [](const RowRange& range) { return range.count == 0; });
  std::sort(ranges.begin(), ranges.end(),
            [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
  RowSelection joined;
  for (const RowRange& range : ranges) {
    // Touching runs are joined as well as overlapping ones: {2,3} and {5,1} become {2,4}.
    if (!joined.empty() && range.first <= joined.back().end()) {
      RowRange& last = joined.back();
      last.count = std::max(last.end(), range.end()) - last.first;
    } else {
      joined.push_back(range);
    }
  }
  return joined;
}

int SelectedRowCount(const RowSelection& selection) {
  int count = 0;
  for (const RowRange& range : selection) count += range.count;
  return count;
}

BlockResult TestCommandOnRows(MainForm& form, int index, const RowSelection& selection) {
  const RowSelection chosen = MakeRowSelection(selection, RowCount(form));
  const bool on_rows =
      index == kTestCopy || index == kTestRemove || index == kTestMoveUp || index == kTestMoveDown;
  // Other commands, and row commands on fewer than two rows, take the single-step path, and the
  // result shows the selected row.
  if (!on_rows || SelectedRowCount(chosen) < 2) {
    mnuTest_Click(form, index);
    return {SelectedRow(form), {}};
  }
  if (!BeginListCommand(form)) return {chosen, {}};
  BlockResult result;
  switch (index) {
    case kTestCopy:
      result = CopyTests(form, chosen);
      break;
    case kTestRemove:
      result = RemoveTests(form, chosen);
      break;
    default:
      result = MoveTests(form, chosen, index == kTestMoveUp ? -1 : +1);
      break;
  }
  ShowSelectedStepAgain(form);
  return result;
}

BlockResult DropRows(MainForm& form, const RowSelection& selection, int before) {
  const RowSelection chosen = MakeRowSelection(selection, RowCount(form));
  before = std::clamp(before, 0, RowCount(form));
  if (chosen.empty()) return {};
  if (SelectedRowCount(chosen) == 1) {
    const int from = chosen.front().first;
    // Moving down, the row's own removal shifts the target by one: from row 2 to before row 5
    // calls MoveStep(2, 4).
    MoveStep(form, from, before > from ? before - 1 : before);
    return {SelectedRow(form), {}};
  }
  if (!BeginListCommand(form)) return {chosen, {}};
  // The runs above the drop take their place just above it, the nearest
  // first; those below it just below, the nearest first. Each move shifts
  // only the rows between a run and the rows gathered so far.
  int block_first = before;
  // With the drop before row 6 and runs {1,1} and {3,2}, the run {3,2} moves to 4, then row 1
  // moves to 3, giving the block {3,3}; the rows above 6 keep their count, so the drop point stays
  // put.
  int block_end = before;
  bool moved = false;
  for (auto range = chosen.rbegin(); range != chosen.rend(); ++range) {
    // A run that spans the drop point splits: its part above is moved here, and its part below is
    // moved in the next loop.
    const int count = std::min(range->end(), before) - range->first;
    if (count <= 0) continue;
    moved = MoveRows(form, range->first, count, block_first - count) || moved;
    block_first -= count;
  }
  for (const RowRange& range : chosen) {
    const int first = std::max(range.first, before);
    const int count = range.end() - first;
    if (count <= 0) continue;
    moved = MoveRows(form, first, count, block_end) || moved;
    block_end += count;
  }
  if (moved) form.set.modified = true;
  ShowSelectedStepAgain(form);
  // One range covering both gathered halves, which now sit together around the drop point.
  return {{{block_first, block_end - block_first}}, {}};
}

std::string CopyRows(MainForm& form, const RowSelection& selection) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return {};
  // What is copied is what the step's controls show.
  StoreStep(form, form.CurrentStepIndex);
  const RowSelection chosen = Chosen(form, selection);
  if (chosen.empty()) {
    CheckStepSelected(form);
    return {};
  }
  std::string text;
  for (const RowRange& range : chosen) {
    for (int row = range.first; row < range.end(); ++row) {
      AppendQuotedLine(text, RowToFileLine(RowAt(form, row)));
    }
  }
  return text;
}

std::optional<std::vector<std::string>> RowsFromClipboard(std::string_view text) {
  QuotedReader reader(text);
  std::vector<std::string> rows;
  bool first_line = true;
  while (!reader.AtEnd()) {
    const std::string_view value = reader.Next();
    // The text of a whole test set file: its header line is no row.
    if (std::exchange(first_line, false) && ParseHeaderLine(value)) continue;
    if (value.empty()) continue;
    std::optional<std::string> row = FileLineToRow(value);
    // One value that is not a row rejects the whole clipboard.
    if (!row) return std::nullopt;
    RepairStepName(*row);
    rows.push_back(std::move(*row));
  }
  if (rows.empty()) return std::nullopt;
  return rows;
}

BlockResult CutRows(MainForm& form, const RowSelection& selection) {
  // The normalised selection comes back unchanged when a setting is invalid.
  if (!BeginListCommand(form)) return {MakeRowSelection(selection, RowCount(form)), {}};
  const RowSelection chosen = Chosen(form, selection);
  if (chosen.empty()) {
    CheckStepSelected(form);
    return {};
  }
  RemoveChosen(form, chosen);
  ShowSelectedStepAgain(form);
  return {};
}

BlockResult PasteRows(MainForm& form, std::string_view clipboard, const RowSelection& selection) {
  if (!BeginListCommand(form)) return {MakeRowSelection(selection, RowCount(form)), {}};
  BlockResult result = Paste(form, clipboard, Chosen(form, selection));
  ShowSelectedStepAgain(form);
  return result;
}

}  // namespace t7366
