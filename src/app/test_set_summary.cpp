/*
 * Writes the --check summary, one line at a time, through the caller's `write`. A model or system
 * index outside its name table shows as "?". Every row then gets a line: each group header starts
 * a new group, and each step is numbered within its group.
 */
#include "app/test_set_summary.h"

#include "model/names.h"
#include "model/numbers.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {

void WriteTestSetSummary(const TestSetState& set,
                         const std::function<void(const std::string& line)>& write) {
  const bool model_known = set.model >= 0 && set.model < kTesterModelCount;
  const bool system_known = set.system >= kSystem850_900 && set.system <= kLastGsmSystem;
  write("Test set: " + ShortenedName(set.name) + "\n");
  write("Tester model: " +
        std::string(model_known ? kTesterModelNames[static_cast<std::size_t>(set.model)] : "?") +
        "\n");
  write("GSM system: " +
        std::string(system_known ? kGsmSystemNames[static_cast<std::size_t>(set.system)] : "?") +
        "\n");
  write("MCC: " + ZeroPadded(set.mcc, 3) + "  MNC: " + ZeroPadded(set.mnc, 2) + "\n");
  bool in_group = false;
  int step_number = 0;
  for (const std::string& row : set.rows) {
    // A header resets the count, so the rows header, A, B, header, C print as 1, 2, then 1. Rows
    // before any header get one marker line and are numbered the same way.
    if (const int kind = GroupHeaderKind(row); kind != 0) {
      write(std::string(GroupWord(kind)) + " group\n");
      in_group = true;
      step_number = 0;
      continue;
    }
    if (!in_group) {
      write("(steps before the first group header)\n");
      in_group = true;
    }
    const std::string_view name = RowCaption(row);
    write("  " + std::to_string(++step_number) + ". " +
          (name.empty() ? std::string("(unnamed step)") : ShortenedName(name)) + "\n");
  }
}

}  // namespace t7366
