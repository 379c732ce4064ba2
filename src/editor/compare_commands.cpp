/*
 * Runs the compare window's commands. A file is read as Load File reads it and diffed against the
 * test set as it stands, and the result goes into form.comparison together with a row-journal
 * reader. That reader's changes are peeked but not marked read, so a chosen line can follow its
 * row through later inserts and removals. The unread changes and the stored values also tell
 * whether the comparison is out of date.
 */
#include "editor/compare_commands.h"

#include <new>
#include <utility>

#include "compare/set_diff.h"
#include "editor/file_commands.h"
#include "editor/interlocks.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"

namespace t7366 {
namespace {

constexpr std::string_view kCompareWithTitle = "Compare With";

// The test set's own values, to tell when they changed.
const TestSetFields& ValuesOf(const TestSetState& set) {
  // Binds the TestSetFields part of the state, so storing it copies only those fields and !=
  // compares only them.
  return set;
}

// Reads `path` as "Load File" reads it and compares the test set, as it is
// now, with it; the window shows the result.
void Compare(MainForm& form, const std::string& path, bool with_saved) {
  form.ui->SetBusyCursor(true);
  TestSetRead read = ReadTestSet(path, TestSetState(), false);
  std::shared_ptr<const CompareView> view;
  if (read.ok()) {
    try {
      TestSetDiff diff = DiffTestSets(read.set, form.set);
      view = std::make_shared<const CompareView>(
          MakeCompareView(std::move(diff), read.set.system, form.set.system));
    } catch (const std::bad_alloc&) {
      read.error = "Not enough memory to compare the test set with " + path;
    }
  }
  form.ui->SetBusyCursor(false);
  // The view stays empty when the read failed or the diff ran out of memory; either way the
  // message shown is read.error.
  if (!view) {
    // A file read only in part would show differences that are none.
    ShowOkMessage(form, std::move(*read.error));
    return;
  }
  Comparison& comparison = form.comparison;
  // The first comparison registers a reader. A later one marks every change read, so FollowRow
  // starts again from this comparison's row numbers.
  if (comparison.reader < 0) {
    comparison.reader = AddRowReader(form.row_journal, false);
  } else {
    MarkRowChangesRead(form.row_journal, comparison.reader);
  }
  comparison.shown = true;
  comparison.path = path;
  comparison.with_saved = with_saved;
  comparison.values = ValuesOf(form.set);
  comparison.line = -1;
  ++comparison.serial;
  comparison.status.clear();
  comparison.view = std::move(view);
  form.ui->ShowComparison();
}

// The file "Compare With Saved" compares with; empty (the person was told)
// when the test set has none.
std::string SavedFile(MainForm& form) {
  if (form.set.file_name.empty()) {
    ShowOkMessage(form,
                  "The test set has not been saved yet: there is no file to compare it with.");
  }
  return form.set.file_name;
}

}  // namespace

void CompareWithFile(MainForm& form) {
  // A new Compare With starts from the file last compared, unless that was the saved file;
  // otherwise it falls back to the test set's own file.
  std::string path = form.comparison.with_saved ? std::string() : form.comparison.path;
  if (path.empty()) path = form.set.file_name;
  if (!ChooseFile(form, kCompareWithTitle, path, false)) return;
  Compare(form, path, false);
}

void CompareWithSaved(MainForm& form) {
  const std::string path = SavedFile(form);
  if (!path.empty()) Compare(form, path, true);
}

void CompareAgain(MainForm& form) {
  if (!form.comparison.view) return;
  // Refused while a setting of the step shown is invalid. Otherwise the step is stored first, so
  // the comparison sees the controls' values.
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  StoreStep(form, form.CurrentStepIndex);
  // Compared with the test set's own file: with the file it has now.
  const std::string path = form.comparison.with_saved ? SavedFile(form) : form.comparison.path;
  if (!path.empty()) Compare(form, path, form.comparison.with_saved);
}

bool ComparisonOutOfDate(const MainForm& form) {
  const Comparison& comparison = form.comparison;
  if (!comparison.view) return false;
  const UnreadRowChanges changes = PeekRowChanges(form.row_journal, comparison.reader);
  return changes.missed || !changes.changes.empty() || ValuesOf(form.set) != comparison.values;
}

bool ChooseComparedLine(MainForm& form, int line) {
  Comparison& comparison = form.comparison;
  if (!comparison.view || line < 0 || line >= static_cast<int>(comparison.view->lines.size())) {
    return false;
  }
  comparison.line = line;
  comparison.status.clear();
  // A row number of the test set as it was compared. Below zero, the line has no such row; when it
  // belongs to a row diff, the status names that row's number in the file instead.
  const int row = NewRowOfLine(*comparison.view, line);
  const CompareLine& at = comparison.view->lines[static_cast<std::size_t>(line)];
  if (row < 0) {
    if (at.row >= 0) {
      const RowDiff& removed = comparison.view->diff.rows[static_cast<std::size_t>(at.row)];
      comparison.status = "Row " + std::to_string(removed.old_row + 1) + " of " + comparison.path +
                          " is not in the test set being edited";
    }
    return false;
  }
  // Maps the row through the changes since, without marking them read. For example, with two rows
  // inserted above it, row 4 becomes 6 and the status says so.
  const int now = FollowRow(row, PeekRowChanges(form.row_journal, comparison.reader));
  if (now < 0 || now >= static_cast<int>(form.set.rows.size())) {
    comparison.status = "Row " + std::to_string(row + 1) +
                        " has been removed since the comparison: compare again (F5)";
    return false;
  }
  ClickTestListRow(form, now);
  // The click can be refused while a setting is invalid, leaving the list on another row.
  if (form.TestList.list_index != now) return false;
  if (now != row) {
    comparison.status = "Row " + std::to_string(row + 1) + " is row " + std::to_string(now + 1) +
                        " now: compare again (F5) for the rows as they are";
  }
  return true;
}

bool GoToDifference(MainForm& form, bool forward) {
  if (!form.comparison.view) return false;
  const int next = NextDifference(*form.comparison.view, form.comparison.line, forward);
  // No difference lies further in that direction, so the line chosen stays.
  if (next < 0) return false;
  ChooseComparedLine(form, next);
  return true;
}

void EndComparison(MainForm& form) {
  // The serial is carried over so the next comparison still counts above any the window has
  // already seen.
  RemoveRowReader(form.row_journal, form.comparison.reader);
  const int serial = form.comparison.serial;
  form.comparison = Comparison();
  form.comparison.serial = serial;
}

}  // namespace t7366
