// The compare window as data: the lines of a difference as the window lists
// them, both values side by side, and the way from difference to
// difference. A line's texts are made when the window draws it, so a list
// of many differences costs a few bytes a line.
#pragma once

#include <string>
#include <vector>

#include "compare/set_diff.h"

namespace t7366 {

enum class CompareLineKind {
  kNote,        // the alignment was coarse
  kSetHeading,  // "Test set": its own values changed
  kSetValue,    // one of them
  kRowHeading,  // a row added, removed, moved or changed
  kField,       // a field of a changed step
};

struct CompareLine {
  CompareLineKind kind = CompareLineKind::kNote;
  int row = -1;   // the RowDiff of a heading or field
  int item = -1;  // the SetValueChange, or the field of the row
};

// What the columns of a line read: where (the row and the step), what (the
// change or the field's name), and the old and the new value.
struct CompareColumns {
  std::string where;
  std::string what;
  std::string old_value;
  std::string new_value;
};

struct CompareView {
  TestSetDiff diff;
  std::vector<std::string> records;  // what the diff's records point into
  int old_system = 1;                // the GSM systems the names are read under
  int new_system = 1;
  std::vector<CompareLine> lines;
  std::vector<int> differences;  // the heading line of each difference, in order
};

// The lines of a difference. The view keeps the records it shows, so it
// outlives the test sets compared.
CompareView MakeCompareView(TestSetDiff diff, int old_system, int new_system);

CompareColumns LineColumns(const CompareView& view, int line);

// The heading line of the difference after `line` (forward) or before it
// (the one `line` belongs to when it lies below its heading); -1 when there
// is none. From line -1 forward is the first difference.
int NextDifference(const CompareView& view, int line, bool forward);

// The difference a line belongs to (its index in `differences`), -1 for
// none (the note).
int DifferenceOfLine(const CompareView& view, int line);

// The row of the new set that a line is about, -1 when it has none there (a
// removed row, the test set's own values).
int NewRowOfLine(const CompareView& view, int line);

// "No differences", "1 difference", "12 differences".
std::string DifferenceCount(const CompareView& view);

}  // namespace t7366
