// The comparison the compare window shows ("Compare With..." and "Compare
// With Saved", editor/compare_commands.h): the file the test set was
// compared with, the lines of the difference, and what the test set was at
// that moment, so that the window can tell when it is out of date and find a
// step again after rows were inserted or removed above it.
#pragma once

#include <memory>
#include <string>

#include "compare/compare_view.h"
#include "editor/row_journal.h"
#include "model/cfg_file.h"

namespace t7366 {

struct Comparison {
  bool shown = false;  // the compare window is open
  std::string path;    // the file the test set is compared with
  bool with_saved = false;
  // Shared, so that copies of the form (Check Test Set works on one) cost
  // nothing; replaced whole by each comparison.
  std::shared_ptr<const CompareView> view;
  // Reads the row changes since the comparison without marking them read,
  // so that a line finds its step again (FollowRow).
  RowReaderId reader = -1;
  TestSetFields values;  // the test set's own values when it was compared
  int line = -1;         // the line chosen, -1 for none
  int serial = 0;        // counts the comparisons, so the window sees a new one
  std::string status;    // what the window's status line says beside the count
};

}  // namespace t7366
