/*
 * Lays out a TestSetDiff as the lines of a comparison window. MakeCompareView builds a flat list
 * in which each line holds only its kind and its indices into the diff, and LineColumns makes a
 * line's texts only when asked. The order is an optional coarse note, then the set heading with
 * its value lines, then each row heading followed by its field lines. `differences` holds the line
 * indices of the headings in ascending order, which NextDifference and DifferenceOfLine search by
 * binary search.
 */
#include "compare/compare_view.h"

#include <algorithm>
#include <utility>

#include "compare/diff_text.h"
#include "compare/step_field_names.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

std::string RowText(int row) {
  // Rows are zero-based in the diff and shown from 1. A negative index, a row absent from that
  // side, shows as empty.
  return row < 0 ? std::string() : "row " + std::to_string(row + 1);
}

std::string WithUnit(std::string value, const FieldName& name) {
  // A check field, a field without a unit, or a value shown as kEmptyValue gets no unit appended.
  if (name.check || name.unit.empty() || value == kEmptyValue) return value;
  return value + " " + name.unit;
}

// A row in the window's first column: a step by its name alone.
std::string RowLabel(std::string_view record) {
  if (IsHeaderRow(record)) return RowNoun(record);
  const std::string_view name = RowName(record);
  return name.empty() ? "(unnamed step)" : Escaped(ShortenedName(name));
}

}  // namespace

CompareView MakeCompareView(TestSetDiff diff, int old_system, int new_system) {
  CompareView view;
  view.diff = std::move(diff);
  KeepRecords(view.diff, view.records);
  view.old_system = old_system;
  view.new_system = new_system;
  // The bool `coarse` counts as 0 or 1. With one set heading when there are set values, one line
  // per value, and a heading plus field lines per row, the reserve is exact; `differences` has at
  // most one entry per row plus the set heading.
  std::size_t count = view.diff.coarse + !view.diff.set_values.empty() +
                      view.diff.set_values.size() + view.diff.rows.size();
  for (const RowDiff& row : view.diff.rows) count += row.fields.size();
  view.lines.reserve(count);
  view.differences.reserve(view.diff.rows.size() + 1);
  // Returns the new line's index so that headings can be recorded in `differences`.
  auto add = [&view](CompareLineKind kind, int row, int item) {
    view.lines.push_back({kind, row, item});
    return static_cast<int>(view.lines.size()) - 1;
  };
  if (view.diff.coarse) add(CompareLineKind::kNote, -1, -1);
  if (!view.diff.set_values.empty()) {
    view.differences.push_back(add(CompareLineKind::kSetHeading, -1, -1));
    for (std::size_t i = 0; i < view.diff.set_values.size(); ++i) {
      add(CompareLineKind::kSetValue, -1, static_cast<int>(i));
    }
  }
  for (std::size_t r = 0; r < view.diff.rows.size(); ++r) {
    const int row = static_cast<int>(r);
    view.differences.push_back(add(CompareLineKind::kRowHeading, row, -1));
    for (std::size_t f = 0; f < view.diff.rows[r].fields.size(); ++f) {
      add(CompareLineKind::kField, row, static_cast<int>(f));
    }
  }
  return view;
}

CompareColumns LineColumns(const CompareView& view, int line) {
  CompareColumns columns;
  if (line < 0 || At(line) >= view.lines.size()) return columns;
  const CompareLine& at = view.lines[At(line)];
  switch (at.kind) {
    case CompareLineKind::kNote:
      columns.what = kCoarseNote;
      break;
    case CompareLineKind::kSetHeading:
      columns.where = "Test set";
      columns.what = "changed";
      break;
    case CompareLineKind::kSetValue: {
      const SetValueChange& change = view.diff.set_values[At(at.item)];
      columns.what = SetValueName(change.value);
      columns.old_value = change.old_text;
      columns.new_value = change.new_text;
      break;
    }
    case CompareLineKind::kRowHeading: {
      const RowDiff& row = view.diff.rows[At(at.row)];
      // A row present in the new set is labelled by its new record; a row with a negative new_row
      // is labelled by its old one.
      columns.where = RowLabel(row.new_row >= 0 ? row.new_record : row.old_record);
      columns.what = ChangeWord(row);
      columns.old_value = RowText(row.old_row);
      columns.new_value = RowText(row.new_row);
      break;
    }
    case CompareLineKind::kField: {
      const RowDiff& row = view.diff.rows[At(at.row)];
      const FieldRef field = row.fields[At(at.item)];
      const NamingContext old_context = ContextOf(row.old_record, view.old_system);
      const NamingContext new_context = ContextOf(row.new_record, view.new_system);
      // The field is named from the new record's context, while each side's value is formatted in
      // its own record's context and system.
      const FieldName name = NameOfField(field, new_context);
      columns.what = name.what;
      columns.old_value = WithUnit(FieldValue(field, row.old_record, old_context), name);
      columns.new_value = WithUnit(FieldValue(field, row.new_record, new_context), name);
      break;
    }
  }
  return columns;
}

int NextDifference(const CompareView& view, int line, bool forward) {
  const std::vector<int>& headings = view.differences;
  if (forward) {
    const auto next = std::upper_bound(headings.begin(), headings.end(), line);
    return next == headings.end() ? -1 : *next;
  }
  const auto next = std::lower_bound(headings.begin(), headings.end(), line);
  return next == headings.begin() ? -1 : *(next - 1);
}

int DifferenceOfLine(const CompareView& view, int line) {
  const auto after = std::upper_bound(view.differences.begin(), view.differences.end(), line);
  return static_cast<int>(after - view.differences.begin()) - 1;
}

int NewRowOfLine(const CompareView& view, int line) {
  if (line < 0 || At(line) >= view.lines.size()) return -1;
  const CompareLine& at = view.lines[At(line)];
  // Note and set lines carry row -1. So only row headings and field lines map to a row, which is
  // itself negative when the row is absent from the new set.
  if (at.row < 0) return -1;
  return view.diff.rows[At(at.row)].new_row;
}

std::string DifferenceCount(const CompareView& view) {
  const std::size_t count = view.differences.size();
  // Singular for exactly one difference, plural otherwise.
  if (count == 0) return "No differences";
  return std::to_string(count) + (count == 1 ? " difference" : " differences");
}

}  // namespace t7366
