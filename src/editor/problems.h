// The problems of the last compile, kept in the main window for its
// Problems panel: "&Download", "&Print" and "Check Test Set" each replace
// them. The command-line compiler prints the same errors from the outcome
// of its run (CompileOutcome::errors).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/compiler.h"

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

}  // namespace t7366
