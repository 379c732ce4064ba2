// Which rows two lists have in common, in order: an alignment of two
// sequences of row identities by the O(ND) difference algorithm in linear
// space (forward and backward searches that meet in the middle, then each
// half on its own).
//
// The work is bounded twice. A search that goes on for more than
// `search_depth` edit steps settles for the diagonal that has come furthest,
// so lists with many changes still align in about linear time, a little
// less than minimally. And the whole alignment gives up once it has done
// `work` steps: the caller then pairs the rows in a coarser way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace t7366 {

// `count` rows from `old_row` of the old list equal those from `new_row` of
// the new one.
struct MatchRun {
  int old_row = 0;
  int new_row = 0;
  int count = 0;
};

struct AlignmentLimits {
  int search_depth = 4096;
  // Steps of the searches: diagonals tried and rows compared along them.
  std::uint64_t work = 0;  // 0: kDefaultWorkPerRow for each row of both lists
};

// The default work allowed per row of the two lists, with a floor for small
// lists: enough for a change in every tenth row of a large set, far less
// than the square of its size.
inline constexpr std::uint64_t kDefaultWorkPerRow = 400;
inline constexpr std::uint64_t kMinimumWork = 4'000'000;

// The runs of equal rows of an alignment, in order (both rows increase from
// run to run), or nullopt when the work ran out. Rows are equal when their
// identities are.
std::optional<std::vector<MatchRun>> AlignRows(std::span<const std::uint32_t> old_ids,
                                               std::span<const std::uint32_t> new_ids,
                                               const AlignmentLimits& limits = {});

}  // namespace t7366
