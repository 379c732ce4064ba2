#include "compare/row_alignment.h"

#include <algorithm>
#include <limits>

namespace t7366 {
namespace {

// Where a search has not come: below every row (forward) or above every row
// (backward).
constexpr int kForwardUnreached = -1;
constexpr int kBackwardUnreached = std::numeric_limits<int>::max();

// A rectangle of the edit graph: old rows [x0, x1), new rows [y0, y1).
struct Box {
  int x0, x1, y0, y1;
};

struct Point {
  int x, y;
};

class Aligner {
 public:
  Aligner(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
          const AlignmentLimits& limits)
      : a_(a),
        b_(b),
        depth_(std::max(1, limits.search_depth)),
        work_left_(limits.work != 0
                       ? limits.work
                       : std::max<std::uint64_t>(kMinimumWork,
                                                 kDefaultWorkPerRow * (a.size() + b.size()))),
        // Diagonals k = x - y run from -|b| to |a|, with one more on each side
        // for the searches' borders.
        offset_(static_cast<int>(b.size()) + 1),
        forward_(a.size() + b.size() + 3),
        backward_(a.size() + b.size() + 3) {}

  std::uint64_t work_left() const { return work_left_; }

  std::optional<std::vector<MatchRun>> Run() {
    // Rectangles still to align, the next one last; a run of equal rows found
    // on the way waits among them, so that runs come out in order.
    struct Task {
      Box box;
      MatchRun run;  // emitted when count > 0
    };
    std::vector<Task> tasks;
    tasks.push_back({{0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size())}, {}});
    while (!tasks.empty()) {
      const Task task = tasks.back();
      tasks.pop_back();
      if (task.run.count > 0) {
        Emit(task.run);
        continue;
      }
      Box box = task.box;
      // Equal rows at the start and at the end need no search.
      int head = 0;
      while (box.x0 + head < box.x1 && box.y0 + head < box.y1 &&
             a_[At(box.x0 + head)] == b_[At(box.y0 + head)]) {
        ++head;
      }
      if (!Spend(static_cast<std::uint64_t>(head))) return std::nullopt;
      Emit({box.x0, box.y0, head});
      box.x0 += head;
      box.y0 += head;
      int tail = 0;
      while (box.x0 < box.x1 - tail && box.y0 < box.y1 - tail &&
             a_[At(box.x1 - tail - 1)] == b_[At(box.y1 - tail - 1)]) {
        ++tail;
      }
      if (!Spend(static_cast<std::uint64_t>(tail))) return std::nullopt;
      box.x1 -= tail;
      box.y1 -= tail;
      if (tail > 0) tasks.push_back({{}, {box.x1, box.y1, tail}});
      // Rows on one side only: removed or added, nothing to match.
      if (box.x0 == box.x1 || box.y0 == box.y1) continue;
      const std::optional<Point> split = Split(box);
      if (!split) return std::nullopt;
      tasks.push_back({{split->x, box.x1, split->y, box.y1}, {}});
      tasks.push_back({{box.x0, split->x, box.y0, split->y}, {}});
    }
    return std::move(runs_);
  }

 private:
  static std::size_t At(int i) { return static_cast<std::size_t>(i); }
  int& F(int k) { return forward_[At(k + offset_)]; }
  int& B(int k) { return backward_[At(k + offset_)]; }

  bool Spend(std::uint64_t steps) {
    if (steps > work_left_) return false;
    work_left_ -= steps;
    return true;
  }

  void Emit(const MatchRun& run) {
    if (run.count == 0) return;
    if (!runs_.empty()) {
      MatchRun& last = runs_.back();
      if (last.old_row + last.count == run.old_row && last.new_row + last.count == run.new_row) {
        last.count += run.count;
        return;
      }
    }
    runs_.push_back(run);
  }

  // A point on a minimal path through `box` (whose first rows and last rows
  // differ), found where the forward and the backward searches meet; or,
  // when the searches get deeper than `depth_`, the point that one of them
  // has carried furthest. Never a corner of the box, so both halves are
  // smaller. nullopt when the work ran out.
  std::optional<Point> Split(const Box& box) {
    const int dmin = box.x0 - box.y1;  // the diagonals that cross the box
    const int dmax = box.x1 - box.y0;
    const int fmid = box.x0 - box.y0;  // where each search starts
    const int bmid = box.x1 - box.y1;
    const bool odd = ((fmid - bmid) & 1) != 0;
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    F(fmid) = box.x0;
    B(bmid) = box.x1;
    for (int c = 1;; ++c) {
      // One more edit step forward on each diagonal the search reaches.
      if (fmin > dmin) {
        F(--fmin - 1) = kForwardUnreached;
      } else {
        ++fmin;
      }
      if (fmax < dmax) {
        F(++fmax + 1) = kForwardUnreached;
      } else {
        --fmax;
      }
      if (!Spend(static_cast<std::uint64_t>(fmax - fmin) / 2 + 1)) return std::nullopt;
      for (int d = fmax; d >= fmin; d -= 2) {
        // From the diagonal above by a new row (y + 1), or from the one
        // below by an old row (x + 1), whichever lies inside the box and
        // gets further.
        const int down = F(d + 1);
        const int right = F(d - 1);
        int x = kForwardUnreached;
        if (down != kForwardUnreached && down - (d + 1) < box.y1) x = down;
        if (right != kForwardUnreached && right < box.x1) x = std::max(x, right + 1);
        if (x == kForwardUnreached) {
          F(d) = x;
          continue;
        }
        const int x_start = x;
        int y = x - d;
        while (x < box.x1 && y < box.y1 && a_[At(x)] == b_[At(y)]) ++x, ++y;
        if (!Spend(static_cast<std::uint64_t>(x - x_start))) return std::nullopt;
        F(d) = x;
        if (odd && d >= bmin && d <= bmax && B(d) != kBackwardUnreached && B(d) <= x) {
          return Point{x, y};
        }
      }
      // And one more backward.
      if (bmin > dmin) {
        B(--bmin - 1) = kBackwardUnreached;
      } else {
        ++bmin;
      }
      if (bmax < dmax) {
        B(++bmax + 1) = kBackwardUnreached;
      } else {
        --bmax;
      }
      if (!Spend(static_cast<std::uint64_t>(bmax - bmin) / 2 + 1)) return std::nullopt;
      for (int d = bmax; d >= bmin; d -= 2) {
        // From the diagonal below by a new row (y - 1), or from the one
        // above by an old row (x - 1).
        const int up = B(d - 1);
        const int left = B(d + 1);
        int x = kBackwardUnreached;
        if (up != kBackwardUnreached && up - (d - 1) > box.y0) x = up;
        if (left != kBackwardUnreached && left > box.x0) x = std::min(x, left - 1);
        if (x == kBackwardUnreached) {
          B(d) = x;
          continue;
        }
        const int x_start = x;
        int y = x - d;
        while (x > box.x0 && y > box.y0 && a_[At(x - 1)] == b_[At(y - 1)]) --x, --y;
        if (!Spend(static_cast<std::uint64_t>(x_start - x))) return std::nullopt;
        B(d) = x;
        if (!odd && d >= fmin && d <= fmax && F(d) != kForwardUnreached && x <= F(d)) {
          return Point{x, y};
        }
      }
      if (c >= depth_) return FurthestPoint(box, fmin, fmax, bmin, bmax);
    }
  }

  // The point the forward search has carried furthest from its corner, or
  // the backward one from its own, whichever got further.
  Point FurthestPoint(const Box& box, int fmin, int fmax, int bmin, int bmax) {
    Point forward{box.x0, box.y0};
    for (int d = fmax; d >= fmin; d -= 2) {
      const int x = F(d);
      if (x != kForwardUnreached && x + (x - d) > forward.x + forward.y) forward = {x, x - d};
    }
    Point backward{box.x1, box.y1};
    for (int d = bmax; d >= bmin; d -= 2) {
      const int x = B(d);
      if (x != kBackwardUnreached && x + (x - d) < backward.x + backward.y) {
        backward = {x, x - d};
      }
    }
    const int forward_gain = forward.x + forward.y - box.x0 - box.y0;
    const int backward_gain = box.x1 + box.y1 - backward.x - backward.y;
    Point split = forward_gain >= backward_gain ? forward : backward;
    // Each search has taken at least one step, so neither point is its own
    // corner; should one be the other corner, an old row is split off.
    const bool corner =
        (split.x == box.x0 && split.y == box.y0) || (split.x == box.x1 && split.y == box.y1);
    if (corner) split = {box.x0 + 1, box.y0};
    return split;
  }

  std::span<const std::uint32_t> a_;
  std::span<const std::uint32_t> b_;
  int depth_;
  std::uint64_t work_left_;
  int offset_;
  std::vector<int> forward_;
  std::vector<int> backward_;
  std::vector<MatchRun> runs_;
};

// The fewest rows removed and added that can turn one list into the other:
// every row beyond those both lists hold (as often as the one that holds it
// least).
std::uint64_t LeastEdits(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) {
  std::uint32_t largest = 0;
  for (const std::uint32_t id : a) largest = std::max(largest, id);
  std::vector<std::uint32_t> count(std::size_t{largest} + 1, 0);
  for (const std::uint32_t id : a) ++count[id];
  std::uint64_t common = 0;
  for (const std::uint32_t id : b) {
    if (id <= largest && count[id] > 0) {
      --count[id];
      ++common;
    }
  }
  return a.size() + b.size() - 2 * common;
}

}  // namespace

std::optional<std::vector<MatchRun>> AlignRows(std::span<const std::uint32_t> old_ids,
                                               std::span<const std::uint32_t> new_ids,
                                               const AlignmentLimits& limits) {
  Aligner aligner(old_ids, new_ids, limits);
  // Lists that differ in more rows than the work allows for need not be
  // tried: d edits take about (d / 2)^2 steps to find.
  const std::uint64_t edits = LeastEdits(old_ids, new_ids);
  if (edits * edits / 4 > aligner.work_left()) return std::nullopt;
  return aligner.Run();
}

}  // namespace t7366
