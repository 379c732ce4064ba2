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

namespace {

bool SameProblem(const CompileError& a, const CompileError& b) {
  return a.row == b.row && a.at_step == b.at_step && a.group == b.group &&
         a.step_name == b.step_name && a.message == b.message;
}

}  // namespace

FollowResult FollowRowChanges(CompileProblems& problems, const UnreadRowChanges& changes) {
  FollowResult result;
  auto drop_all = [&] {
    result.moved = !problems.errors.empty() || problems.errors_not_kept != 0;
    result.replaced = true;
    problems.errors.clear();
    problems.errors_not_kept = 0;
    return result;
  };
  if (changes.missed) return drop_all();
  // The problems of rows taken out and put back in elsewhere by the next
  // change (moved up or down, dragged) wait between the two changes as
  // kMoving - k, k their place among the rows moved.
  constexpr int kMoving = -2;
  const std::span<const RowChange> list = changes.changes;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const RowChange& change = list[k];
    if (change.kind == RowChangeKind::kReset) return drop_all();
    if (change.kind == RowChangeKind::kChanged || change.count <= 0) continue;
    const bool is_move = change.kind == RowChangeKind::kRemoved && k + 1 < list.size() &&
                         list[k + 1].kind == RowChangeKind::kInserted &&
                         list[k + 1].count == change.count;
    for (CompileError& error : problems.errors) {
      if (error.row <= kMoving && change.kind == RowChangeKind::kInserted) {
        error.row = change.first + (kMoving - error.row);
        continue;
      }
      if (error.row < change.first) continue;
      if (change.kind == RowChangeKind::kInserted) {
        error.row += change.count;
      } else if (error.row < change.first + change.count) {
        error.row = is_move ? kMoving - (error.row - change.first) : -1;
      } else {
        error.row -= change.count;
      }
      result.moved = true;
    }
  }
  return result;
}

void MarkProblemsOutOfDate(CompileProblems& problems) {
  problems.out_of_date = true;
}

std::vector<ProblemLine> ProblemLines(const CompileProblems& problems) {
  std::vector<ProblemLine> lines;
  lines.reserve(problems.errors.size());
  // The reports of one row come one after another: a repeated one is
  // looked for among the lines of the row being read.
  std::size_t row_start = 0;
  for (std::size_t i = 0; i < problems.errors.size(); ++i) {
    const CompileError& error = problems.errors[i];
    if (!lines.empty() && problems.errors[lines.back().index].row != error.row) {
      row_start = lines.size();
    }
    auto same = std::find_if(
        lines.begin() + static_cast<std::ptrdiff_t>(row_start), lines.end(),
        [&](const ProblemLine& line) { return SameProblem(problems.errors[line.index], error); });
    if (same != lines.end()) {
      ++same->count;
    } else {
      lines.push_back({i, 1});
    }
  }
  return lines;
}

}  // namespace t7366
