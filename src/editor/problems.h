// The problems of the last compile, kept in the main window for its
// Problems panel: "&Download", "&Print" and "Check Test Set" each replace
// them. The command-line compiler prints the same errors from the outcome
// of its run (CompileOutcome::errors).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "editor/row_journal.h"

namespace t7366 {

struct CompileProblems {
  // In the order found: each with its row, step name, group and message
  // (ErrorPlace says where it lies). A problem tied to no row (row -1) says
  // why a run was refused or given up.
  std::vector<CompileError> errors;
  // How many more the run found than it kept (CompileOutcome).
  std::size_t errors_not_kept = 0;
  // Counts the compiles that filled the list, so that a view can tell a new
  // list from the one it shows.
  int compile_count = 0;
};

// The problems of a run: its errors, then its message when it was refused
// or given up, tied to no row. Allocates nothing for a run without either.
CompileProblems ProblemsOf(const CompileOutcome& outcome);

// The problems of a run counted but not listed, for when there is no memory
// to list them.
CompileProblems CountedProblems(const CompileOutcome& outcome);

// How many problems there are, for the person: "No problems found",
// "1 problem found", "12 problems found".
std::string ProblemsSummary(const CompileProblems& problems);

// Keeps each problem on its row while rows are inserted and removed after
// the compile, so that choosing a problem still selects its step: rows
// below an insert or a removal move with it, a row removed and put back in
// by the next change (a step moved up or down) takes its problem along, a
// problem whose row was removed is tied to no row any more, and a replaced
// list (a new or loaded test set, or changes the reader missed) drops every
// problem. Changed rows keep their problems. True when a problem moved or
// went.
bool FollowRowChanges(CompileProblems& problems, const UnreadRowChanges& changes);

}  // namespace t7366
