/*
 * Checks two things. First, FollowRowChanges keeps each compile problem on its step while rows are
 * changed, inserted, removed or moved. A removed row leaves its problem tied to no row, and a
 * reset or missed changes replace the whole list. Second, ProblemLines folds a message repeated
 * within one run of reports for the same row into a single counted line, while ProblemsSummary
 * still counts every report.
 */
#include "editor/problems.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace t7366 {
namespace {

// A negative row gives a problem with at_step false, like the third problem of every case below,
// which no row change ever moves.
CompileError At(int row) {
  CompileError error;
  error.row = row;
  error.at_step = row >= 0;
  error.message = "m";
  return error;
}

// One case. missed makes the journal report lost changes, and rows_after lists the expected rows
// of the problems that start at rows 2, 5 and -1.
struct FollowCase {
  const char* what;
  bool missed;
  std::vector<RowChange> changes;
  // moved is false only when no problem's row changes: a change in place or an insert below row 5.
  std::vector<int> rows_after;  // empty: every problem dropped
  bool moved;
};

// The panel's problems stay on their steps while rows are inserted and
// removed after the compile; a replaced list drops them.
TEST(FollowRowChangesTest, ProblemsStayOnTheirSteps) {
  // Changes apply in order. In "changes in order", inserting 1 row at 0 takes 2 and 5 to 3 and 6.
  // Removing row 3 then ties the first problem to no row and takes 6 to 5. A removal followed by
  // an insert of the same count is a move. In "a block moved up past rows", removing rows 5 and 6
  // and inserting 2 at row 1 takes 5 to 1 and shifts 2 to 4.
  const FollowCase cases[] = {
      {"changed rows keep their problems",
       false,
       {{1, RowChangeKind::kChanged, 2, 1, {}}},
       {2, 5, -1},
       false},
      {"insert above moves the rows below",
       false,
       {{1, RowChangeKind::kInserted, 3, 2, {}}},
       {2, 7, -1},
       true},
      {"insert at the problem's row moves it",
       false,
       {{1, RowChangeKind::kInserted, 2, 1, {}}},
       {3, 6, -1},
       true},
      {"removal above moves it up",
       false,
       {{1, RowChangeKind::kRemoved, 0, 2, {}}},
       {0, 3, -1},
       true},
      {"a removed row's problem is tied to no row",
       false,
       {{1, RowChangeKind::kRemoved, 5, 1, {}}},
       {2, -1, -1},
       true},
      {"changes in order",
       false,
       {{1, RowChangeKind::kInserted, 0, 1, {}}, {2, RowChangeKind::kRemoved, 3, 1, {}}},
       {-1, 5, -1},
       true},
      {"a step moved up takes its problem along",
       false,
       {{1, RowChangeKind::kRemoved, 5, 1, {}}, {2, RowChangeKind::kInserted, 4, 1, {}}},
       {2, 4, -1},
       true},
      {"a step moved down past another",
       false,
       {{1, RowChangeKind::kRemoved, 2, 1, {}}, {2, RowChangeKind::kInserted, 3, 1, {}}},
       {3, 5, -1},
       true},
      {"a removal then an insert of several rows is no move",
       false,
       {{1, RowChangeKind::kRemoved, 5, 1, {}}, {2, RowChangeKind::kInserted, 0, 2, {}}},
       {4, -1, -1},
       true},
      {"rows moved together take their problems along in their order",
       false,
       {{1, RowChangeKind::kRemoved, 2, 4, {}}, {2, RowChangeKind::kInserted, 7, 4, {}}},
       {7, 10, -1},
       true},
      {"a block moved up past rows",
       false,
       {{1, RowChangeKind::kRemoved, 5, 2, {}}, {2, RowChangeKind::kInserted, 1, 2, {}}},
       {4, 1, -1},
       true},
      {"below every problem nothing moves",
       false,
       {{1, RowChangeKind::kInserted, 9, 4, {}}},
       {2, 5, -1},
       false},
      {"a reset drops them", false, {{1, RowChangeKind::kReset, 0, 8, {}}}, {}, true},
      {"missed changes drop them", true, {}, {}, true},
  };
  // Each case starts from the same fresh problems, because FollowRowChanges changes them in place.
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.what);
    CompileProblems problems;
    problems.errors = {At(2), At(5), At(-1)};
    // Expected to stay 3 while problems only move and to drop to 0 once the list is replaced.
    problems.errors_not_kept = 3;
    const FollowResult followed = FollowRowChanges(problems, UnreadRowChanges{c.missed, c.changes});
    EXPECT_EQ(c.moved, followed.moved);
    // An empty rows_after stands for a replaced list, so replaced must match it.
    EXPECT_EQ(c.rows_after.empty(), followed.replaced);
    std::vector<int> rows;
    for (const CompileError& error : problems.errors) rows.push_back(error.row);
    EXPECT_EQ(c.rows_after, rows);
    EXPECT_EQ(c.rows_after.empty() ? 0u : 3u, problems.errors_not_kept);
  }
}

// With no problems nothing can move, yet a reset must still report the list as replaced.
TEST(FollowRowChangesTest, NoProblemsNothingMovesButAReplacedListIsTold) {
  CompileProblems problems;
  const std::vector<RowChange> reset = {{1, RowChangeKind::kReset, 0, 3, {}}};
  const FollowResult followed = FollowRowChanges(problems, UnreadRowChanges{false, reset});
  EXPECT_FALSE(followed.moved);
  EXPECT_TRUE(followed.replaced);
}

// Like At, but also names the step, which the folded lines need.
CompileError Problem(int row, const char* step, const char* message) {
  CompileError error;
  error.row = row;
  error.at_step = row >= 0;
  error.step_name = step;
  error.message = message;
  return error;
}

// The panel lists a problem that a run reported more than once for the same
// row once, with its count, at its first report.
TEST(ProblemLinesTest, TheSameProblemOfARowIsOneLineWithItsCount) {
  CompileProblems problems;
  // Indexes 0, 2 and 4 repeat one message on row 2. Index 1 is another message on row 2, and index
  // 3 moves the run to row 3.
  problems.errors = {
      Problem(2, "A", "No Traffic Channels or Power Levels in this Test Step"),
      Problem(2, "A", "Last Test Step needs a Release"),
      Problem(2, "A", "No Traffic Channels or Power Levels in this Test Step"),
      Problem(3, "B", "No Traffic Channels or Power Levels in this Test Step"),
      Problem(2, "A", "No Traffic Channels or Power Levels in this Test Step"),
      Problem(-1, "", "Insert at least one Test Step after Header !"),
      Problem(-1, "", "Insert at least one Test Step after Header !"),
  };
  std::vector<std::pair<std::size_t, int>> lines;
  // Each line keeps the index of its first report and how many reports it stands for.
  for (const ProblemLine& line : ProblemLines(problems)) lines.emplace_back(line.index, line.count);
  // Row 2 again after row 3 is a report of its own.
  EXPECT_EQ((std::vector<std::pair<std::size_t, int>>{{0, 2}, {1, 1}, {3, 1}, {4, 1}, {5, 2}}),
            lines);
  // Seven reports, not the five lines, make the summary.
  EXPECT_EQ("7 problems found", ProblemsSummary(problems)) << "every report counts";
}

}  // namespace
}  // namespace t7366
