// The text forms of test sets and their differences, one line at a time (in
// Windows-1252, without line ends), for tarnvik-compile:
//
// --diff, grouped by row, with the row in each set (from 1):
//   Test set changed:
//     Tester model: 7250 -> 7250R
//   Changed step "Power" (old row 12, new row 13):
//     Measurements: Rx Qual checked
//     RF Level: -60.0 -> -70.0 dBm
//   Added step "Extra" (new row 14)
//   Removed AIR group header (old row 20)
//
// --describe, a stable form made for line-by-line comparison (git diff): the
// test set's values, then one block per row, a line for each option set and
// each setting and text that holds something.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "compare/set_diff.h"
#include "model/cfg_file.h"

namespace t7366 {

using LineSink = std::function<void(std::string_view line)>;

// The note a coarse difference starts with.
inline constexpr std::string_view kCoarseNote =
    "Note: the test sets have too little in common to be aligned row by row; rows of the same "
    "text were paired in order, and steps by their names.";

void WriteDiffText(const TestSetDiff& diff, const TestSetState& old_set,
                   const TestSetState& new_set, const LineSink& line);

void WriteDescription(const TestSetState& set, const LineSink& line);

// What happened to a row: "added", "removed", "moved", "changed", "moved
// and changed".
std::string_view ChangeWord(const RowDiff& row);

// The heading of a row of a difference: "Changed step \"Power\" (old row
// 12, new row 13)", without the colon that the lines of its fields follow.
std::string RowHeading(const RowDiff& row);

// "step \"Power\"", "unnamed step", "AIR group header", "group header
// \"caption\"": how a row is spoken of.
std::string RowNoun(std::string_view record);

// The fields of a changed row, one line each.
void WriteFieldChanges(const RowDiff& row, int old_system, int new_system, const LineSink& line);

}  // namespace t7366
