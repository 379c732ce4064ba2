// What changed between two test sets: the test set's own values, and the
// steps and group headers added, removed, moved and changed.
//
// The rows are aligned first (compare/row_alignment.h) on their whole text,
// so that a step inserted near the top leaves every later step in place.
// Rows the alignment leaves over are paired: the same text elsewhere is a
// move; the same step name, or nearly the same content, in the same stretch
// of changes is a changed step; the same name elsewhere (once on each side)
// is a step that was moved and changed. What is left was removed or added.
// When the alignment would take too long (sets with little in common), rows
// of the same text are paired in order instead, and the difference says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compare/row_alignment.h"
#include "compare/step_fields.h"
#include "model/cfg_file.h"

namespace t7366 {

// The test set's own values, in the order they are listed.
enum class SetValue { kName, kModel, kSystem, kMcc, kMnc };
inline constexpr SetValue kSetValues[] = {SetValue::kName, SetValue::kModel, SetValue::kSystem,
                                          SetValue::kMcc, SetValue::kMnc};

struct SetValueChange {
  SetValue value = SetValue::kName;
  std::string old_text;  // as --check and the window show it
  std::string new_text;
};

enum class RowDiffKind {
  kAdded,    // only in the new set
  kRemoved,  // only in the old set
  kMoved,    // the same text at another place
  kChanged,  // the same step with other fields (maybe at another place too)
};

// One row of either set that is not the same in the other. The records are
// views into the sets compared (or into whatever keeps them since:
// KeepRecords).
struct RowDiff {
  RowDiffKind kind = RowDiffKind::kChanged;
  bool header = false;  // a group header row
  // A changed step found at another place than the alignment keeps it.
  bool moved = false;
  int old_row = -1;  // 0-based; -1 when the row is in the new set only
  int new_row = -1;  // 0-based; -1 when the row is in the old set only
  std::string_view old_record;
  std::string_view new_record;
  std::vector<FieldRef> fields;  // kChanged: the fields that differ
};

struct TestSetDiff {
  std::vector<SetValueChange> set_values;
  // In the order of the new set; a removed row where it stood among the rows
  // around it.
  std::vector<RowDiff> rows;
  // The rows were paired by their text, not aligned: the sets have too
  // little in common for that within the work allowed.
  bool coarse = false;
  int old_row_count = 0;
  int new_row_count = 0;

  bool same() const { return set_values.empty() && rows.empty(); }
};

struct DiffOptions {
  AlignmentLimits alignment;
};

TestSetDiff DiffTestSets(const TestSetState& old_set, const TestSetState& new_set,
                         const DiffOptions& options = {});

// The text a value of the test set reads as: the name, the tester model's
// name, the GSM system's name, MCC with three digits, MNC with two.
std::string SetValueText(const TestSetState& set, SetValue value);
// Its name: "Name", "Tester model", "GSM system", "MCC", "MNC".
std::string_view SetValueName(SetValue value);

// Copies the records a difference refers to into `store` and points the
// difference at the copies, so that it outlives the sets it was made from.
// `store` must not be changed while the difference is used.
void KeepRecords(TestSetDiff& diff, std::vector<std::string>& store);

// How a row reads in the lists: a step's name, a group header's caption.
std::string_view RowName(std::string_view record);

}  // namespace t7366
