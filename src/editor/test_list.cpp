/*
 * Makes every change to form.set.rows and keeps three things in step with each change.
 * TestList.list_index follows its row, or becomes -1 when its row goes. form.scan_cache is cut
 * back to the first changed row. Each change is recorded in form.row_journal, with old texts only
 * when WantsOldTexts asks for them. The cache holds, per row, the connect option and COUPLER state
 * in force and the nearest BCCH option, each derived from the row above. ScanUpTo extends the
 * cache only over rows not yet scanned, while GroupOfRow, QueryBcchOption and RowPlace read the
 * rows directly.
 */
#include "editor/test_list.h"

#include <algorithm>
#include <iterator>

#include "compiler/compiler.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

// Called for every row but the three headers: a row that only ends like a
// header ("$$$") is read for its flags too.
int FirstConnectOption(std::string_view row) {
  // The flags are the text between the first middle dot and the next bullet, or up to the end of
  // the row when no bullet follows.
  const std::size_t dot = row.find(kMiddleDot);
  if (dot == std::string_view::npos) return -1;
  const std::size_t bullet = row.find(kBullet, dot + 1);
  const std::string_view flags = row.substr(
      dot + 1, bullet == std::string_view::npos ? std::string_view::npos : bullet - dot - 1);
  // The result is the index k of the first call flag set, tried in the order of
  // kCallFlagPositions.
  for (int k = 0; k < kCallCount; ++k) {
    if (GetOptionFlag(flags, kCallFlagPositions[static_cast<std::size_t>(k)])) return k;
  }
  return -1;
}

// Brings the scan results up to date for rows 0..row.
const RowScan& ScanUpTo(MainForm& form, int row) {
  // cache.valid counts the leading rows whose scan is current. `row` must be inside the list;
  // every caller checks this.
  RowScanCache& cache = form.scan_cache;
  const auto wanted = static_cast<std::size_t>(row) + 1;
  // The cache only grows; entries at or past `valid` are stale and get overwritten before use.
  if (cache.rows.size() < form.set.rows.size()) cache.rows.resize(form.set.rows.size());
  for (std::size_t r = cache.valid; r < wanted; ++r) {
    const std::string& text = form.set.rows[r];
    // Each row's scan depends only on the one above it. So a change to a row makes every scan
    // below it stale.
    const RowScan above = r > 0 ? cache.rows[r - 1] : RowScan{};
    RowScan scan;
    switch (GroupHeaderKind(text)) {
      // A CABLE or AIR header starts a group with the default scan: it takes no connection from
      // above and is not in a coupler.
      case kCable:
      case kAir:
        break;
      case kCoupler:
        scan.in_coupler = true;
        break;
      default: {
        const int own = FirstConnectOption(text);
        // A step with no call option of its own, under a step with option 2 and with no header
        // between, gets 2.
        scan.connection = own >= 0 ? own : above.connection;
        scan.in_coupler = above.in_coupler;
        break;
      }
    }
    // Unlike the connection, the nearest BCCH option carries on past group headers.
    const int bcch = RecordBcchOption(text);
    scan.nearest_bcch = bcch >= 0 ? bcch : above.nearest_bcch;
    cache.rows[r] = scan;
  }
  cache.valid = std::max(cache.valid, wanted);
  // The reference points into cache.rows, so it holds only until the next ScanUpTo may resize the
  // cache.
  return cache.rows[static_cast<std::size_t>(row)];
}

// Drops the scan results from `row` on.
void RowsChangedFrom(MainForm& form, int row) {
  // A negative row counts as 0, which drops every result.
  const auto from = static_cast<std::size_t>(std::max(row, 0));
  form.scan_cache.valid = std::min(form.scan_cache.valid, from);
}

}  // namespace

int RowCount(const MainForm& form) {
  return static_cast<int>(form.set.rows.size());
}

void SetRowText(MainForm& form, int row, std::string text) {
  if (row < 0 || row >= RowCount(form)) return;
  std::string& slot = form.set.rows[static_cast<std::size_t>(row)];
  std::vector<std::string> old_texts;
  // The old text is moved into the journal entry only when the journal wants it; otherwise it is
  // simply overwritten.
  if (WantsOldTexts(form.row_journal)) {
    old_texts.reserve(1);
    old_texts.push_back(std::move(slot));
  }
  slot = std::move(text);
  RowsChangedFrom(form, row);
  RecordRowChange(form.row_journal, RowChangeKind::kChanged, row, 1, std::move(old_texts));
}

int InsertRow(MainForm& form, int at, std::string text) {
  at = std::clamp(at, 0, RowCount(form));
  form.set.rows.insert(form.set.rows.begin() + at, std::move(text));
  // A selection of -1 is never shifted, since `at` is at least 0; with row 3 selected, an
  // insertion at 3 moves the selection to 4.
  if (form.TestList.list_index >= at) ++form.TestList.list_index;
  RowsChangedFrom(form, at);
  RecordRowChange(form.row_journal, RowChangeKind::kInserted, at, 1);
  return at;
}

void RemoveRow(MainForm& form, int row) {
  if (row < 0 || row >= RowCount(form)) return;
  std::vector<std::string> old_texts;
  if (WantsOldTexts(form.row_journal)) {
    old_texts.reserve(1);
    old_texts.push_back(std::move(form.set.rows[static_cast<std::size_t>(row)]));
  }
  form.set.rows.erase(form.set.rows.begin() + row);
  if (form.TestList.list_index == row) {
    form.TestList.list_index = -1;
  } else if (form.TestList.list_index > row) {
    --form.TestList.list_index;
  }
  RowsChangedFrom(form, row);
  RecordRowChange(form.row_journal, RowChangeKind::kRemoved, row, 1, std::move(old_texts));
}

void MoveRow(MainForm& form, int from, int to) {
  if (from < 0 || from >= RowCount(form)) return;
  // The text is copied, not referenced, because RemoveRow may move it into the journal. `to`
  // counts in the list after the removal, and a selected moved row ends up unselected.
  std::string text = form.set.rows[static_cast<std::size_t>(from)];
  RemoveRow(form, from);
  InsertRow(form, to, std::move(text));
}

bool MoveRows(MainForm& form, int from, int count, int to) {
  from = std::clamp(from, 0, RowCount(form));
  count = std::clamp(count, 0, RowCount(form) - from);
  // `to` is clamped so that the whole block fits in the list.
  to = std::clamp(to, 0, RowCount(form) - count);
  if (count == 0 || to == from) return false;
  const auto begin = form.set.rows.begin();
  std::vector<std::string> old_texts;
  // The journal's copy is taken before the rotation reorders the rows.
  if (WantsOldTexts(form.row_journal)) old_texts.assign(begin + from, begin + from + count);
  // A rotation of the rows between the two places.
  if (to < from) {
    // With from 5, count 2 and to 1, rows 5 and 6 become rows 1 and 2, and rows 1 to 4 shift down
    // to 3 to 6.
    std::rotate(begin + to, begin + from, begin + from + count);
  } else {
    // With from 1, count 2 and to 4, rows 3 to 5 move up to 1 to 3, and the block lands at 4 and
    // 5.
    std::rotate(begin + from, begin + from + count, begin + to + count);
  }
  int& selected = form.TestList.list_index;
  // Inside the block, a row keeps its offset from the block's start. Outside it, a row is shifted
  // as for a removal and then an insertion: with from 5, count 2 and to 1, row 3 becomes 5.
  if (selected >= from && selected < from + count) {
    selected = to + (selected - from);
  } else if (selected >= 0) {
    if (selected >= from + count) selected -= count;
    if (selected >= to) selected += count;
  }
  // Every row from the smaller of the two places on may have a different row above it.
  RowsChangedFrom(form, std::min(from, to));
  RecordRowChange(form.row_journal, RowChangeKind::kRemoved, from, count, std::move(old_texts));
  RecordRowChange(form.row_journal, RowChangeKind::kInserted, to, count);
  return true;
}

void ClearRows(MainForm& form) {
  std::vector<std::string> old_rows;
  if (WantsOldTexts(form.row_journal)) {
    // Swapping hands the old rows to the journal without copying them.
    old_rows.swap(form.set.rows);
  } else {
    form.set.rows.clear();
  }
  form.TestList.list_index = -1;
  RowsChangedFrom(form, 0);
  RecordRowChange(form.row_journal, RowChangeKind::kReset, 0, 0, std::move(old_rows));
}

void AppendRows(MainForm& form, std::vector<std::string> rows) {
  const int first = RowCount(form);
  const int count = static_cast<int>(rows.size());
  if (count == 0) return;
  // An empty list takes the given vector whole. Appended rows never shift the selection.
  if (form.set.rows.empty()) {
    form.set.rows = std::move(rows);
  } else {
    form.set.rows.insert(form.set.rows.end(), std::make_move_iterator(rows.begin()),
                         std::make_move_iterator(rows.end()));
  }
  RowsChangedFrom(form, first);
  RecordRowChange(form.row_journal, RowChangeKind::kInserted, first, count);
}

void InsertRows(MainForm& form, int at, std::vector<std::string> texts) {
  if (texts.empty()) return;
  at = std::clamp(at, 0, RowCount(form));
  const int count = static_cast<int>(texts.size());
  form.set.rows.insert(form.set.rows.begin() + at, std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
  // As with InsertRow, a selection at or below `at` moves down by the number of rows inserted.
  if (form.TestList.list_index >= at) form.TestList.list_index += count;
  RowsChangedFrom(form, at);
  RecordRowChange(form.row_journal, RowChangeKind::kInserted, at, count);
}

std::vector<std::string> RemoveRows(MainForm& form, int first, int count) {
  first = std::clamp(first, 0, RowCount(form));
  count = std::clamp(count, 0, RowCount(form) - first);
  if (count == 0) return {};
  // Everything that allocates comes before the rows change, so that a
  // change the journal cannot record is not made.
  const auto begin = form.set.rows.begin() + first;
  std::vector<std::string> old_texts;
  // The journal copy and the reserve for `taken` are made before any row changes.
  if (WantsOldTexts(form.row_journal)) old_texts.assign(begin, begin + count);
  std::vector<std::string> taken;
  taken.reserve(static_cast<std::size_t>(count));
  // The rows are moved into `taken`; their emptied strings are then erased.
  std::move(begin, begin + count, std::back_inserter(taken));
  form.set.rows.erase(begin, begin + count);
  int& selected = form.TestList.list_index;
  if (selected >= first + count) {
    selected -= count;
  } else if (selected >= first) {
    // A selection inside the removed block is cleared, and one below it moves up by `count`.
    selected = -1;
  }
  RowsChangedFrom(form, first);
  RecordRowChange(form.row_journal, RowChangeKind::kRemoved, first, count, std::move(old_texts));
  return taken;
}

std::vector<std::string> ReplaceRows(MainForm& form, int first, std::vector<std::string> texts) {
  first = std::clamp(first, 0, RowCount(form));
  // The new texts are cut to the rows that exist from `first` on, so the list never grows.
  texts.resize(std::min(texts.size(), static_cast<std::size_t>(RowCount(form) - first)));
  if (texts.empty()) return {};
  const auto begin = form.set.rows.begin() + first;
  std::vector<std::string> old_texts;
  if (WantsOldTexts(form.row_journal))
    old_texts.assign(begin, begin + static_cast<std::ptrdiff_t>(texts.size()));
  // The swap leaves the old texts in `texts`, which is returned; the selection stays where it is.
  std::swap_ranges(texts.begin(), texts.end(), begin);
  RowsChangedFrom(form, first);
  RecordRowChange(form.row_journal, RowChangeKind::kChanged, first, static_cast<int>(texts.size()),
                  std::move(old_texts));
  return texts;
}

std::vector<std::string> ReplaceAllRows(MainForm& form, std::vector<std::string> rows) {
  std::vector<std::string> old_rows;
  // The old rows are copied because both the journal and the caller get them.
  if (WantsOldTexts(form.row_journal)) old_rows = form.set.rows;
  rows.swap(form.set.rows);
  form.TestList.list_index = -1;
  RowsChangedFrom(form, 0);
  // The entry's count is the size of the new list.
  RecordRowChange(form.row_journal, RowChangeKind::kReset, 0,
                  static_cast<int>(form.set.rows.size()), std::move(old_rows));
  return rows;
}

std::pair<int, bool> ConnectionInForce(MainForm& form, int row) {
  if (row < 0 || row >= RowCount(form)) return {-1, false};
  const RowScan& scan = ScanUpTo(form, row);
  return {scan.connection, scan.in_coupler};
}

int QueryBcchOption(const MainForm& form, int row) {
  if (row < 0 || row >= RowCount(form)) return -1;
  return RecordBcchOption(form.set.rows[static_cast<std::size_t>(row)]);
}

int NearestBcchOption(MainForm& form, int row) {
  if (row < 0) return -1;
  // A row past the end counts as the last row; an empty list gives -1.
  row = std::min(row, RowCount(form) - 1);
  if (row < 0) return -1;
  return ScanUpTo(form, row).nearest_bcch;
}

int GroupOfRow(const MainForm& form, int row) {
  // The walk goes up row by row without the cache. A negative row, or an empty list, gives 0.
  for (int r = std::min(row, static_cast<int>(form.set.rows.size()) - 1); r >= 0; --r) {
    const int kind = GroupHeaderKind(form.set.rows[static_cast<std::size_t>(r)]);
    if (kind != 0) return kind;
  }
  return 0;
}

std::string RowPlace(const MainForm& form, int row) {
  if (row < 0 || row >= static_cast<int>(form.set.rows.size())) return {};
  const std::string& text = form.set.rows[static_cast<std::size_t>(row)];
  CompileError place;
  place.row = row;
  // A header row is placed by its group alone; only a step carries a name, which is taken from the
  // row's caption.
  place.at_step = !IsHeaderRow(text);
  if (place.at_step) place.step_name = std::string(RowCaption(text));
  place.group = GroupOfRow(form, row);
  return ErrorPlace(place);
}

}  // namespace t7366
