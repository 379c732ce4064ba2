/*
 * Turns a test set difference, or a single test set, into text lines passed one by one to a
 * LineSink. For a difference it writes the coarse note, the changed values of the set, then a
 * heading for each row difference, with indented field lines under changed steps. RowHeading
 * builds on ChangeWord and RowNoun. WriteDescription lists one set's values and then its rows in
 * their order.
 */
#include "compare/diff_text.h"

#include <cctype>

#include "compare/step_field_names.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

constexpr std::string_view kIndent = "  ";

// Only the name is quoted; model, system, MCC and MNC texts are shown as they stand.
std::string SetValueShown(SetValue value, const std::string& text) {
  return value == SetValue::kName ? Quoted(text) : text;
}

}  // namespace

std::string RowNoun(std::string_view record) {
  if (IsHeaderRow(record)) {
    const int kind = GroupHeaderKind(record);
    // A nonzero kind names the group by its word; otherwise the header is named by its shortened
    // caption.
    if (kind != 0) return std::string(GroupWord(kind)) + " group header";
    return "group header \"" + Escaped(ShortenedName(RowName(record))) + "\"";
  }
  const std::string_view name = RowName(record);
  return name.empty() ? "unnamed step" : "step \"" + Escaped(ShortenedName(name)) + "\"";
}

std::string_view ChangeWord(const RowDiff& row) {
  switch (row.kind) {
    case RowDiffKind::kAdded:
      return "added";
    case RowDiffKind::kRemoved:
      return "removed";
    case RowDiffKind::kMoved:
      return "moved";
    case RowDiffKind::kChanged:
      return row.moved ? "moved and changed" : "changed";
  }
  return {};
}

std::string RowHeading(const RowDiff& row) {
  std::string heading(ChangeWord(row));
  // Capitalizes the first letter, so "moved and changed" becomes "Moved and changed".
  heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
  heading += ' ';
  // A row is named by its new record when it has one, so only a removed row is named by its old
  // record.
  heading += RowNoun(row.new_row >= 0 ? row.new_record : row.old_record);
  heading += " (";
  // Diff rows count from 0 and are shown from 1: old row 11 reads "old row 12". An added row shows
  // only its new row, and a removed one only its old.
  if (row.old_row >= 0) heading += "old row " + std::to_string(row.old_row + 1);
  if (row.old_row >= 0 && row.new_row >= 0) heading += ", ";
  if (row.new_row >= 0) heading += "new row " + std::to_string(row.new_row + 1);
  heading += ')';
  return heading;
}

void WriteFieldChanges(const RowDiff& row, int old_system, int new_system, const LineSink& line) {
  // Each side's values are read under its own record and system; field names follow the new side.
  const NamingContext old_context = ContextOf(row.old_record, old_system);
  const NamingContext new_context = ContextOf(row.new_record, new_system);
  for (const FieldRef field : row.fields) {
    line(std::string(kIndent) + ChangeLine(NameOfField(field, new_context),
                                           FieldValue(field, row.old_record, old_context),
                                           FieldValue(field, row.new_record, new_context)));
  }
}

void WriteDiffText(const TestSetDiff& diff, const TestSetState& old_set,
                   const TestSetState& new_set, const LineSink& line) {
  if (diff.coarse) line(kCoarseNote);
  if (!diff.set_values.empty()) {
    line("Test set changed:");
    for (const SetValueChange& change : diff.set_values) {
      line(std::string(kIndent) + std::string(SetValueName(change.value)) + ": " +
           SetValueShown(change.value, change.old_text) + " -> " +
           SetValueShown(change.value, change.new_text));
    }
  }
  for (const RowDiff& row : diff.rows) {
    // Only kChanged rows, moved ones included, have field lines, so only their heading ends in a
    // colon.
    if (row.kind != RowDiffKind::kChanged) {
      line(RowHeading(row));
      continue;
    }
    line(RowHeading(row) + ":");
    WriteFieldChanges(row, old_set.system, new_set.system, line);
  }
}

void WriteDescription(const TestSetState& set, const LineSink& line) {
  line("Test set " + Quoted(set.name));
  for (const SetValue value : kSetValues) {
    // The name already stands in the first line.
    if (value == SetValue::kName) continue;
    line(std::string(kIndent) + std::string(SetValueName(value)) + ": " + SetValueText(set, value));
  }
  for (const std::string& row : set.rows) {
    // An empty line separates the blocks of the rows.
    line("");
    if (IsHeaderRow(row)) {
      line(Escaped(RowCaption(row)));
      continue;
    }
    line("Step \"" + Escaped(RowName(row)) + "\"");
    const NamingContext context = ContextOf(row, set.system);
    ForEachSetField(row, [&](FieldRef field) {
      line(std::string(kIndent) +
           ValueLine(NameOfField(field, context), FieldValue(field, row, context)));
    });
  }
}

}  // namespace t7366
