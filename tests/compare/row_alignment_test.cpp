#include "compare/row_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace t7366 {
namespace {

using Ids = std::vector<std::uint32_t>;

// The length of a longest common subsequence, by the textbook table.
int LcsLength(const Ids& a, const Ids& b) {
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    }
  }
  return t[a.size()][b.size()];
}

// Checks that the runs are a common subsequence of a and b (both rows
// increasing, equal ids, nothing outside the lists, runs not touching) and
// returns how many rows they match.
int CheckedMatches(const Ids& a, const Ids& b, const std::vector<MatchRun>& runs) {
  int matched = 0;
  int old_end = 0;
  int new_end = 0;
  for (const MatchRun& run : runs) {
    EXPECT_GT(run.count, 0);
    EXPECT_GE(run.old_row, old_end);
    EXPECT_GE(run.new_row, new_end);
    // Runs that touch on both sides would be one run.
    if (matched > 0) {
      EXPECT_FALSE(run.old_row == old_end && run.new_row == new_end);
    }
    EXPECT_LE(run.old_row + run.count, static_cast<int>(a.size()));
    EXPECT_LE(run.new_row + run.count, static_cast<int>(b.size()));
    for (int k = 0; k < run.count; ++k) {
      EXPECT_EQ(a[static_cast<std::size_t>(run.old_row + k)],
                b[static_cast<std::size_t>(run.new_row + k)]);
    }
    old_end = run.old_row + run.count;
    new_end = run.new_row + run.count;
    matched += run.count;
  }
  return matched;
}

Ids Random(std::mt19937& random, std::size_t size, std::uint32_t alphabet) {
  std::uniform_int_distribution<std::uint32_t> id(0, alphabet - 1);
  Ids ids(size);
  for (std::uint32_t& x : ids) x = id(random);
  return ids;
}

// Edits a copy of `ids`: a few rows removed, changed and inserted.
Ids Edited(std::mt19937& random, Ids ids, int edits, std::uint32_t alphabet) {
  for (int e = 0; e < edits && !ids.empty(); ++e) {
    const std::size_t at = random() % ids.size();
    switch (random() % 3) {
      case 0:
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:
        ids[at] = random() % alphabet;
        break;
      default:
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), random() % alphabet);
        break;
    }
  }
  return ids;
}

TEST(RowAlignmentTest, EdgeCases) {
  struct Case {
    Ids a, b;
    std::vector<std::tuple<int, int, int>> runs;  // old row, new row, count
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{1, 2}, {}, {}},
      {{}, {1, 2}, {}},
      {{1, 2, 3}, {1, 2, 3}, {{0, 0, 3}}},
      // One row inserted near the top: everything after it still matches.
      {{1, 2, 3, 4, 5}, {1, 9, 2, 3, 4, 5}, {{0, 0, 1}, {1, 2, 4}}},
      {{1, 2, 3, 4, 5}, {1, 2, 4, 5}, {{0, 0, 2}, {3, 2, 2}}},
      {{1, 2, 3}, {4, 5, 6}, {}},
      {{1, 2}, {2, 1}, {{0, 1, 1}}},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<MatchRun>> runs = AlignRows(c.a, c.b);
    ASSERT_TRUE(runs.has_value());
    std::vector<std::tuple<int, int, int>> got;
    for (const MatchRun& run : *runs) got.emplace_back(run.old_row, run.new_row, run.count);
    if (c.a == Ids{1, 2} && c.b == Ids{2, 1}) {
      // Either row may stay; one of them does.
      EXPECT_EQ(1, CheckedMatches(c.a, c.b, *runs));
    } else {
      EXPECT_EQ(c.runs, got);
    }
  }
}

// The alignment is a longest common subsequence whenever the searches may go
// as deep as they need, over alphabets small enough for many equal rows.
TEST(RowAlignmentTest, MatchesAsManyRowsAsTheLongestCommonSubsequence) {
  std::mt19937 random(7366);
  for (int round = 0; round < 400; ++round) {
    const std::uint32_t alphabet = 2 + random() % 12;
    const Ids a = Random(random, random() % 60, alphabet);
    const Ids b = round % 2 == 0 ? Random(random, random() % 60, alphabet)
                                 : Edited(random, a, static_cast<int>(random() % 10), alphabet);
    AlignmentLimits limits;
    limits.search_depth = 1 << 20;
    const std::optional<std::vector<MatchRun>> runs = AlignRows(a, b, limits);
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(LcsLength(a, b), CheckedMatches(a, b, *runs)) << "round " << round;
  }
}

// A shallow search settles early: the alignment stays a common subsequence
// and still finds the rows around a few changes.
TEST(RowAlignmentTest, ShallowSearchesStayValid) {
  std::mt19937 random(12);
  for (int round = 0; round < 200; ++round) {
    const std::uint32_t alphabet = 2 + random() % 30;
    const Ids a = Random(random, 20 + random() % 80, alphabet);
    const Ids b = Edited(random, a, static_cast<int>(random() % 30), alphabet);
    AlignmentLimits limits;
    limits.search_depth = 1 + static_cast<int>(random() % 4);
    const std::optional<std::vector<MatchRun>> runs = AlignRows(a, b, limits);
    ASSERT_TRUE(runs.has_value());
    const int matched = CheckedMatches(a, b, *runs);
    EXPECT_LE(matched, LcsLength(a, b));
  }
}

TEST(RowAlignmentTest, ScatteredChangesInALongListKeepTheRest) {
  // 100,000 distinct rows, every hundredth replaced: 99,000 stay.
  Ids a(100'000);
  for (std::uint32_t i = 0; i < a.size(); ++i) a[i] = i;
  Ids b = a;
  for (std::size_t i = 50; i < b.size(); i += 100) b[i] = 1'000'000 + static_cast<std::uint32_t>(i);
  const std::optional<std::vector<MatchRun>> runs = AlignRows(a, b);
  ASSERT_TRUE(runs.has_value());
  EXPECT_EQ(99'000, CheckedMatches(a, b, *runs));
}

TEST(RowAlignmentTest, GivesUpWhenTheWorkRunsOut) {
  // Lists with nothing in common need about |a| * |b| steps for a proof.
  Ids a(3000);
  Ids b(3000);
  for (std::uint32_t i = 0; i < a.size(); ++i) {
    a[i] = i;
    b[i] = 10'000 + i;
  }
  AlignmentLimits limits;
  limits.search_depth = 1 << 20;
  limits.work = 100'000;
  EXPECT_FALSE(AlignRows(a, b, limits).has_value());
  // Shallow searches settle for a split each time and end all the same.
  limits.search_depth = 64;
  limits.work = 1'000'000'000;
  const std::optional<std::vector<MatchRun>> runs = AlignRows(a, b, limits);
  ASSERT_TRUE(runs.has_value());
  EXPECT_TRUE(runs->empty());
}

}  // namespace
}  // namespace t7366
