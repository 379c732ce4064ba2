#include "editor/problems.h"

#include <algorithm>

namespace t7366 {

CompileProblems ProblemsOf(const CompileOutcome& outcome) {
  CompileProblems problems;
  problems.errors_not_kept = outcome.errors_not_kept;
  // A clean run allocates nothing here.
  if (outcome.errors.empty() && outcome.message.empty()) return problems;
  problems.errors.reserve(outcome.errors.size() + 1);
  problems.errors.assign(outcome.errors.begin(), outcome.errors.end());
  if (!outcome.message.empty()) {
    CompileError refusal;
    refusal.message = outcome.message;
    problems.errors.push_back(std::move(refusal));
  }
  return problems;
}

CompileProblems CountedProblems(const CompileOutcome& outcome) {
  CompileProblems problems;
  problems.errors_not_kept =
      outcome.errors.size() + outcome.errors_not_kept + (outcome.message.empty() ? 0 : 1);
  return problems;
}

std::string ProblemsSummary(const CompileProblems& problems) {
  const std::size_t count = problems.errors.size() + problems.errors_not_kept;
  if (count == 0) return "No problems found";
  return std::to_string(count) + (count == 1 ? " problem found" : " problems found");
}

bool FollowRowChanges(CompileProblems& problems, const UnreadRowChanges& changes) {
  const bool replaced =
      changes.missed ||
      std::any_of(changes.changes.begin(), changes.changes.end(),
                  [](const RowChange& change) { return change.kind == RowChangeKind::kReset; });
  if (replaced) {
    const bool had_problems = !problems.errors.empty() || problems.errors_not_kept != 0;
    problems.errors.clear();
    problems.errors_not_kept = 0;
    return had_problems;
  }
  bool moved = false;
  for (CompileError& error : problems.errors) {
    if (error.row < 0) continue;
    const int row = FollowRow(error.row, changes);
    moved = moved || row != error.row;
    error.row = row;
  }
  return moved;
}

}  // namespace t7366
