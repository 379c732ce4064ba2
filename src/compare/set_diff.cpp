#include "compare/set_diff.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "model/names.h"
#include "model/numbers.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

constexpr int kNone = -1;

// A step paired with another of nearly the same content may differ in at
// most this many parts (flags, settings, texts) besides its name...
constexpr int kMostDifferingParts = 3;
// ... and lie at most this many unpaired rows further on.
constexpr std::size_t kContentWindow = 8;

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

// Gives every distinct row text a small number, so that the alignment
// compares numbers. An open-addressing table over views of the rows.
class RowIds {
 public:
  explicit RowIds(std::size_t rows)
      : slots_(std::bit_ceil(std::max<std::size_t>(16, rows * 2)), 0), mask_(slots_.size() - 1) {}

  std::uint32_t Of(std::string_view text) {
    for (std::size_t slot = std::hash<std::string_view>()(text) & mask_;;
         slot = (slot + 1) & mask_) {
      const std::uint32_t entry = slots_[slot];
      if (entry == 0) {
        texts_.push_back(text);
        slots_[slot] = static_cast<std::uint32_t>(texts_.size());
        return slots_[slot] - 1;
      }
      if (texts_[entry - 1] == text) return entry - 1;
    }
  }

  std::size_t count() const { return texts_.size(); }

 private:
  std::vector<std::uint32_t> slots_;  // 1 + the id, 0 for an empty slot
  std::size_t mask_;
  std::vector<std::string_view> texts_;  // by id
};

// Pairs the old and new rows of the same text, each in the order they
// occur (the first old row of a text with its first new row, and so on),
// leaving out the rows paired already (old_taken(i), new_taken(j)); calls
// pair(i, j) in the order of the new rows.
template <typename OldTaken, typename NewTaken, typename OnPair>
void PairSameIds(const std::vector<std::uint32_t>& old_ids,
                 const std::vector<std::uint32_t>& new_ids, std::size_t id_count,
                 OldTaken&& old_taken, NewTaken&& new_taken, OnPair&& pair) {
  // The old rows of each text, as a list through `next` from `first`.
  std::vector<int> first(id_count, kNone);
  std::vector<int> next(old_ids.size(), kNone);
  for (int i = static_cast<int>(old_ids.size()) - 1; i >= 0; --i) {
    if (old_taken(i)) continue;
    next[At(i)] = first[old_ids[At(i)]];
    first[old_ids[At(i)]] = i;
  }
  for (int j = 0; j < static_cast<int>(new_ids.size()); ++j) {
    if (new_taken(j)) continue;
    int& head = first[new_ids[At(j)]];
    if (head == kNone) continue;
    const int i = head;
    head = next[At(i)];
    pair(i, j);
  }
}

// Pairs of rows of the same text, in the order they occur, reduced to the
// longest series in which both rows increase: the runs of a coarse
// alignment, found in O(n log n) however little the sets share.
std::vector<MatchRun> CoarseRuns(const std::vector<std::uint32_t>& old_ids,
                                 const std::vector<std::uint32_t>& new_ids, std::size_t id_count) {
  std::vector<MatchRun> pairs;  // count 1 each, in the order of the new rows
  const auto none = [](int) { return false; };
  PairSameIds(old_ids, new_ids, id_count, none, none, [&pairs](int i, int j) {
    pairs.push_back({i, j, 1});
  });
  // The longest increasing series of old rows (patience sorting): tails[k]
  // is the pair that ends the best series of length k + 1 found so far.
  std::vector<int> tails;
  std::vector<int> before(pairs.size(), kNone);
  for (int p = 0; p < static_cast<int>(pairs.size()); ++p) {
    const int old_row = pairs[At(p)].old_row;
    const auto place = std::lower_bound(tails.begin(), tails.end(), old_row,
                                        [&](int t, int row) { return pairs[At(t)].old_row < row; });
    if (place != tails.begin()) before[At(p)] = *(place - 1);
    if (place == tails.end()) {
      tails.push_back(p);
    } else {
      *place = p;
    }
  }
  std::vector<MatchRun> runs;
  for (int p = tails.empty() ? kNone : tails.back(); p != kNone; p = before[At(p)]) {
    const MatchRun& pair = pairs[At(p)];
    if (!runs.empty() && runs.back().old_row == pair.old_row + 1 &&
        runs.back().new_row == pair.new_row + 1) {
      --runs.back().old_row;
      --runs.back().new_row;
      ++runs.back().count;
    } else {
      runs.push_back(pair);
    }
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

// The pairing of the rows the alignment leaves over.
class RowPairing {
 public:
  RowPairing(const TestSetState& old_set, const TestSetState& new_set,
             const std::vector<std::uint32_t>& old_ids, const std::vector<std::uint32_t>& new_ids,
             std::size_t id_count, const std::vector<MatchRun>& runs)
      : old_rows_(old_set.rows),
        new_rows_(new_set.rows),
        runs_(runs),
        old_pair_(old_rows_.size(), kNone),
        new_pair_(new_rows_.size(), kNone),
        old_hunk_(old_rows_.size(), kNone),
        new_hunk_(new_rows_.size(), kNone),
        kind_(new_rows_.size(), RowDiffKind::kAdded) {
    MarkRuns();
    PairSameText(old_ids, new_ids, id_count);
    PairSameNameInHunk();
    PairSameContentInHunk();
    PairSameNameElsewhere();
  }

  std::vector<RowDiff> Rows() const {
    std::vector<RowDiff> rows;
    std::vector<int> anchor_after;  // of each new row of a stretch, and one past
    ForEachHunk([&](int h, int old_from, int old_to, int new_from, int new_to) {
      // Old rows of the stretch paired with new rows of it are its anchors.
      // The rows removed before an anchor go before the new rows up to it,
      // so that a removed row stands where it stood, before what took its
      // place.
      anchor_after.assign(At(new_to - new_from + 1), old_to);
      for (int j = new_to - 1; j >= new_from; --j) {
        const int i = new_pair_[At(j)];
        const bool anchor = i != kNone && old_hunk_[At(i)] == h;
        anchor_after[At(j - new_from)] = anchor ? i : anchor_after[At(j - new_from + 1)];
      }
      int removed_from = old_from;
      for (int j = new_from; j < new_to; ++j) {
        for (const int end = anchor_after[At(j - new_from)]; removed_from < end; ++removed_from) {
          if (old_pair_[At(removed_from)] == kNone) rows.push_back(Removed(removed_from));
        }
        const int i = new_pair_[At(j)];
        if (i != kNone && old_hunk_[At(i)] == h) removed_from = std::max(removed_from, i + 1);
        rows.push_back(Added(j));
      }
      for (; removed_from < old_to; ++removed_from) {
        if (old_pair_[At(removed_from)] == kNone) rows.push_back(Removed(removed_from));
      }
    });
    return rows;
  }

 private:
  static bool IsStep(std::string_view row) { return !IsHeaderRow(row); }
  // A step whose content can be compared part by part.
  static bool IsWholeStep(std::string_view row) { return IsStep(row) && IsWholeRecord(row); }

  void Pair(int i, int j, RowDiffKind kind) {
    old_pair_[At(i)] = j;
    new_pair_[At(j)] = i;
    kind_[At(j)] = kind;
  }

  // Calls visit(h, old_from, old_to, new_from, new_to) for each stretch of
  // rows between runs (hunk h lies before run h; the last after every run).
  template <typename Visit>
  void ForEachHunk(Visit&& visit) const {
    int old_from = 0;
    int new_from = 0;
    for (std::size_t h = 0; h <= runs_.size(); ++h) {
      const bool last = h == runs_.size();
      const int old_to = last ? static_cast<int>(old_rows_.size()) : runs_[h].old_row;
      const int new_to = last ? static_cast<int>(new_rows_.size()) : runs_[h].new_row;
      visit(static_cast<int>(h), old_from, old_to, new_from, new_to);
      if (last) break;
      old_from = runs_[h].old_row + runs_[h].count;
      new_from = runs_[h].new_row + runs_[h].count;
    }
  }

  // The rows of a run pair up as they stand; the others learn the stretch
  // between runs (the hunk) they lie in.
  void MarkRuns() {
    for (const MatchRun& run : runs_) {
      for (int k = 0; k < run.count; ++k) {
        old_pair_[At(run.old_row + k)] = run.new_row + k;
        new_pair_[At(run.new_row + k)] = run.old_row + k;
      }
    }
    ForEachHunk([this](int h, int old_from, int old_to, int new_from, int new_to) {
      for (int i = old_from; i < old_to; ++i) old_hunk_[At(i)] = h;
      for (int j = new_from; j < new_to; ++j) new_hunk_[At(j)] = h;
    });
  }

  // The same text elsewhere: moved, in the order the rows occur.
  void PairSameText(const std::vector<std::uint32_t>& old_ids,
                    const std::vector<std::uint32_t>& new_ids, std::size_t id_count) {
    PairSameIds(
        old_ids, new_ids, id_count, [this](int i) { return old_pair_[At(i)] != kNone; },
        [this](int j) { return new_pair_[At(j)] != kNone; },
        [this](int i, int j) { Pair(i, j, RowDiffKind::kMoved); });
  }

  // A step of the same name in the same stretch: changed where it stands.
  void PairSameNameInHunk() {
    struct Key {
      int hunk;
      std::string_view name;
      bool operator==(const Key&) const = default;
    };
    struct KeyHash {
      std::size_t operator()(const Key& key) const {
        return std::hash<std::string_view>()(key.name) * 31 + static_cast<std::size_t>(key.hunk);
      }
    };
    std::unordered_map<Key, int, KeyHash> first;
    std::vector<int> next(old_rows_.size(), kNone);
    for (int i = static_cast<int>(old_rows_.size()) - 1; i >= 0; --i) {
      const std::string& row = old_rows_[At(i)];
      if (old_pair_[At(i)] != kNone || !IsStep(row)) continue;
      auto [place, fresh] = first.try_emplace(Key{old_hunk_[At(i)], RowName(row)}, i);
      if (!fresh) {
        next[At(i)] = place->second;
        place->second = i;
      }
    }
    if (first.empty()) return;
    for (int j = 0; j < static_cast<int>(new_rows_.size()); ++j) {
      const std::string& row = new_rows_[At(j)];
      if (new_pair_[At(j)] != kNone || !IsStep(row)) continue;
      const auto place = first.find(Key{new_hunk_[At(j)], RowName(row)});
      if (place == first.end() || place->second == kNone) continue;
      const int i = place->second;
      Pair(i, j, RowDiffKind::kChanged);
      place->second = next[At(i)];
    }
  }

  // A renamed step: nearly the same content a few rows further on in the
  // same stretch.
  void PairSameContentInHunk() {
    std::vector<int> olds;
    std::size_t i = 0;
    for (std::size_t j = 0; j < new_rows_.size();) {
      const int hunk = new_hunk_[j];
      olds.clear();
      for (; i < old_rows_.size() && old_hunk_[i] <= hunk; ++i) {
        if (old_hunk_[i] == hunk && old_pair_[i] == kNone && IsWholeStep(old_rows_[i])) {
          olds.push_back(static_cast<int>(i));
        }
      }
      std::size_t from = 0;
      for (; j < new_rows_.size() && new_hunk_[j] == hunk; ++j) {
        if (new_pair_[j] != kNone || !IsWholeStep(new_rows_[j])) continue;
        const std::size_t to = std::min(olds.size(), from + kContentWindow);
        for (std::size_t k = from; k < to; ++k) {
          const int old_row = olds[k];
          if (old_pair_[At(old_row)] != kNone) continue;
          if (DifferingParts(old_rows_[At(old_row)], new_rows_[j]) <= kMostDifferingParts) {
            Pair(old_row, static_cast<int>(j), RowDiffKind::kChanged);
            from = k + 1;
            break;
          }
        }
      }
    }
  }

  // A step whose name occurs once among the rows left on each side:
  // moved and changed.
  void PairSameNameElsewhere() {
    struct Count {
      int old_count = 0;
      int new_count = 0;
      int old_row = kNone;
    };
    std::unordered_map<std::string_view, Count> names;
    for (int i = 0; i < static_cast<int>(old_rows_.size()); ++i) {
      const std::string& row = old_rows_[At(i)];
      if (old_pair_[At(i)] != kNone || !IsStep(row) || RowName(row).empty()) continue;
      Count& count = names[RowName(row)];
      ++count.old_count;
      count.old_row = i;
    }
    if (names.empty()) return;
    for (int j = 0; j < static_cast<int>(new_rows_.size()); ++j) {
      const std::string& row = new_rows_[At(j)];
      if (new_pair_[At(j)] != kNone || !IsStep(row)) continue;
      const auto place = names.find(RowName(row));
      if (place != names.end()) ++place->second.new_count;
    }
    for (int j = 0; j < static_cast<int>(new_rows_.size()); ++j) {
      const std::string& row = new_rows_[At(j)];
      if (new_pair_[At(j)] != kNone || !IsStep(row)) continue;
      const auto place = names.find(RowName(row));
      if (place == names.end()) continue;
      const Count& count = place->second;
      if (count.old_count != 1 || count.new_count != 1) continue;
      Pair(count.old_row, j, RowDiffKind::kChanged);
    }
  }

  RowDiff Removed(int i) const {
    RowDiff diff;
    diff.kind = RowDiffKind::kRemoved;
    diff.old_row = i;
    diff.old_record = old_rows_[At(i)];
    diff.header = IsHeaderRow(diff.old_record);
    return diff;
  }

  // The entry of new row j (none for a row in place).
  RowDiff Added(int j) const {
    RowDiff diff;
    diff.kind = kind_[At(j)];
    diff.new_row = j;
    diff.new_record = new_rows_[At(j)];
    diff.header = IsHeaderRow(diff.new_record);
    const int i = new_pair_[At(j)];
    if (i != kNone) {
      diff.old_row = i;
      diff.old_record = old_rows_[At(i)];
      diff.moved = diff.kind == RowDiffKind::kMoved || old_hunk_[At(i)] != new_hunk_[At(j)];
      if (diff.kind == RowDiffKind::kChanged) {
        diff.fields = ChangedFields(diff.old_record, diff.new_record);
      }
    }
    return diff;
  }

  const std::vector<std::string>& old_rows_;
  const std::vector<std::string>& new_rows_;
  const std::vector<MatchRun>& runs_;
  std::vector<int> old_pair_;  // the new row of an old row, kNone when none
  std::vector<int> new_pair_;  // the old row of a new row, kNone when none
  std::vector<int> old_hunk_;  // the stretch before run h is hunk h
  std::vector<int> new_hunk_;
  std::vector<RowDiffKind> kind_;  // of each new row that is not in place
};

}  // namespace

std::string_view SetValueName(SetValue value) {
  switch (value) {
    case SetValue::kName:
      return "Name";
    case SetValue::kModel:
      return "Tester model";
    case SetValue::kSystem:
      return "GSM system";
    case SetValue::kMcc:
      return "MCC";
    case SetValue::kMnc:
      return "MNC";
  }
  return {};
}

std::string SetValueText(const TestSetState& set, SetValue value) {
  switch (value) {
    case SetValue::kName:
      return set.name;
    case SetValue::kModel:
      return set.model >= 0 && set.model < kTesterModelCount
                 ? std::string(kTesterModelNames[At(set.model)])
                 : std::to_string(set.model);
    case SetValue::kSystem:
      return set.system >= 1 && set.system <= kLastGsmSystem
                 ? std::string(kGsmSystemNames[At(set.system)])
                 : std::to_string(set.system);
    case SetValue::kMcc:
      return ZeroPadded(set.mcc, 3);
    case SetValue::kMnc:
      return ZeroPadded(set.mnc, 2);
  }
  return {};
}

std::string_view RowName(std::string_view record) {
  const std::string_view caption = RowCaption(record);
  return caption.substr(0, caption.find(kMiddleDot));
}

TestSetDiff DiffTestSets(const TestSetState& old_set, const TestSetState& new_set,
                         const DiffOptions& options) {
  TestSetDiff diff;
  diff.old_row_count = static_cast<int>(old_set.rows.size());
  diff.new_row_count = static_cast<int>(new_set.rows.size());
  for (const SetValue value : kSetValues) {
    std::string old_text = SetValueText(old_set, value);
    std::string new_text = SetValueText(new_set, value);
    if (old_text != new_text) diff.set_values.push_back({value, old_text, new_text});
  }
  if (old_set.rows == new_set.rows) return diff;

  RowIds ids(old_set.rows.size() + new_set.rows.size());
  std::vector<std::uint32_t> old_ids;
  std::vector<std::uint32_t> new_ids;
  old_ids.reserve(old_set.rows.size());
  new_ids.reserve(new_set.rows.size());
  for (const std::string& row : old_set.rows) old_ids.push_back(ids.Of(row));
  for (const std::string& row : new_set.rows) new_ids.push_back(ids.Of(row));

  std::optional<std::vector<MatchRun>> runs = AlignRows(old_ids, new_ids, options.alignment);
  if (!runs) {
    diff.coarse = true;
    runs = CoarseRuns(old_ids, new_ids, ids.count());
  }
  diff.rows = RowPairing(old_set, new_set, old_ids, new_ids, ids.count(), *runs).Rows();
  return diff;
}

void KeepRecords(TestSetDiff& diff, std::vector<std::string>& store) {
  std::size_t count = 0;
  for (const RowDiff& row : diff.rows) {
    count += !row.old_record.empty();
    count += !row.new_record.empty();
  }
  store.clear();
  store.reserve(count);
  auto keep = [&store](std::string_view& record) {
    if (record.empty()) return;
    store.emplace_back(record);
    record = store.back();
  };
  for (RowDiff& row : diff.rows) {
    keep(row.old_record);
    keep(row.new_record);
  }
}

}  // namespace t7366
