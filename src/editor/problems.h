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
  // Undo or redo changed the test set after the compile: the list may no
  // longer be what a compile finds (MarkProblemsOutOfDate).
  bool out_of_date = false;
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

// What following the rows did to the problems.
struct FollowResult {
  bool moved = false;     // a problem moved or went
  bool replaced = false;  // the whole list was replaced: no problem is left
};

// Keeps each problem on its row while rows are inserted and removed after
// the compile, so that choosing a problem still selects its step: rows
// below an insert or a removal move with it, rows removed and put back in
// by the next change (steps moved up or down or dragged) take their
// problems along, a problem whose row was removed is tied to no row any
// more, and a replaced list (a new or loaded test set, or changes the
// reader missed) drops every problem. Changed rows keep their problems.
FollowResult FollowRowChanges(CompileProblems& problems, const UnreadRowChanges& changes);

// Undo and redo put back rows and values that the last compile did not see;
// the problems stay listed, marked as out of date, until the next compile.
void MarkProblemsOutOfDate(CompileProblems& problems);

// One line of the Problems panel: a problem, and how many times the run
// reported the same problem of the same row (a step with neither traffic
// channels nor power levels is told so twice). The command-line compiler
// prints every report.
struct ProblemLine {
  std::size_t index = 0;  // of the first report in CompileProblems::errors
  int count = 1;
};
std::vector<ProblemLine> ProblemLines(const CompileProblems& problems);

}  // namespace t7366
