#include "editor/problems.h"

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
  const bool had_problems = !problems.errors.empty() || problems.errors_not_kept != 0;
  auto drop_all = [&] {
    problems.errors.clear();
    problems.errors_not_kept = 0;
    return had_problems;
  };
  if (changes.missed) return drop_all();
  // A problem whose row is taken out and put back in elsewhere (Move Test
  // Up/Down) waits here between the two changes.
  constexpr int kMoving = -2;
  bool moved = false;
  const std::span<const RowChange> list = changes.changes;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const RowChange& change = list[k];
    if (change.kind == RowChangeKind::kReset) return drop_all();
    if (change.kind == RowChangeKind::kChanged || change.count <= 0) continue;
    const bool is_move = change.kind == RowChangeKind::kRemoved && change.count == 1 &&
                         k + 1 < list.size() && list[k + 1].kind == RowChangeKind::kInserted &&
                         list[k + 1].count == 1;
    for (CompileError& error : problems.errors) {
      if (error.row == kMoving && change.kind == RowChangeKind::kInserted) {
        error.row = change.first;
        continue;
      }
      if (error.row < change.first) continue;
      if (change.kind == RowChangeKind::kInserted) {
        error.row += change.count;
      } else if (error.row < change.first + change.count) {
        error.row = is_move ? kMoving : -1;
      } else {
        error.row -= change.count;
      }
      moved = true;
    }
  }
  return moved;
}

}  // namespace t7366
