/*
 * Builds the main window's problem list from a compile outcome, counts it for the summary, keeps
 * each problem on its row as the test list changes and merges repeated reports into panel lines.
 * FollowRowChanges carries rows across a reader's unread journal entries with FollowRow.
 * ProblemLine holds indexes into CompileProblems::errors, so lines match the list only while that
 * vector is unchanged.
 */
#include "editor/problems.h"

#include <algorithm>

namespace t7366 {

CompileProblems ProblemsOf(const CompileOutcome& outcome) {
  CompileProblems problems;
  problems.errors_not_kept = outcome.errors_not_kept;
  // A clean run allocates nothing here.
  if (outcome.errors.empty() && outcome.message.empty()) return problems;
  // Room for the errors plus the refusal, which goes last.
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
  // Nothing is listed: 3 errors kept, 5 not kept and a refusal message count as 9.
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
  // A reset or missed entries mean rows can no longer be matched, so every problem goes; moved is
  // set only when there was one to drop.
  const bool replaced =
      changes.missed ||
      std::any_of(changes.changes.begin(), changes.changes.end(),
                  [](const RowChange& change) { return change.kind == RowChangeKind::kReset; });
  if (replaced) {
    result.moved = !problems.errors.empty() || problems.errors_not_kept != 0;
    result.replaced = true;
    problems.errors.clear();
    problems.errors_not_kept = 0;
    return result;
  }
  for (CompileError& error : problems.errors) {
    // Problems tied to no row are skipped; FollowRow gives -1 for a removed row, which unties its
    // problem.
    if (error.row < 0) continue;
    const int row = FollowRow(error.row, changes);
    result.moved = result.moved || row != error.row;
    error.row = row;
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
    // Only the current run of one row is searched: rows 2, 2, 5, 2, with all row-2 reports alike,
    // give lines (0, count 2), (2, 1), (3, 1).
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
