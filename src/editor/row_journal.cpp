/*
 * Keeps the row-change entries, each one sequence past the one before, and one slot per reader
 * holding the last sequence it has read. RecordRowChange appends an entry or widens the last.
 * PeekRowChanges hands a reader the entries after its read_to as a span into the vector, and
 * MarkRowChangesRead moves read_to to last_sequence and trims what every active reader has read.
 * When an entry cannot be kept, Forget drops them all and flags the readers with unread ones as
 * missed.
 */
#include "editor/row_journal.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace t7366 {
namespace {

bool AnyReader(const RowJournal& journal) {
  return std::any_of(journal.readers.begin(), journal.readers.end(),
                     [](const RowReader& r) { return r.active; });
}

// Drops the entries that every reader has read.
void Trim(RowJournal& journal) {
  // With no active reader this stays past the last entry and everything goes; readers at 5 and 8
  // give 6, dropping sequences up to 5.
  std::uint64_t oldest_unread = journal.last_sequence + 1;
  for (const RowReader& reader : journal.readers) {
    if (reader.active) oldest_unread = std::min(oldest_unread, reader.read_to + 1);
  }
  const auto read_by_all =
      std::find_if(journal.entries.begin(), journal.entries.end(),
                   [oldest_unread](const RowChange& e) { return e.sequence >= oldest_unread; });
  journal.entries.erase(journal.entries.begin(), read_by_all);
}

// Gives up the entries: a reader that had some left to read starts again
// from the rows. Allocates nothing.
void Forget(RowJournal& journal) noexcept {
  // vector::clear allocates nothing, so this holds on the out-of-memory path.
  journal.entries.clear();
  for (RowReader& reader : journal.readers) {
    if (reader.active && reader.read_to < journal.last_sequence) reader.missed = true;
    reader.read_to = journal.last_sequence;
  }
}

bool UnreadByAll(const RowJournal& journal, const RowChange& entry) {
  return std::none_of(journal.readers.begin(), journal.readers.end(),
                      [&](const RowReader& r) { return r.active && r.read_to >= entry.sequence; });
}

// Widens the last entry by a change of rows that overlap it or follow it
// directly. The rows it already covers keep the old texts from before the
// entry, which are the texts an undo goes back to.
bool Widen(RowJournal& journal, int first, int count, std::vector<std::string>& old_texts) {
  if (journal.entries.empty()) return false;
  RowChange& last = journal.entries.back();
  const int end = last.first + last.count;
  // Only an unread kChanged entry grows: a reader that had read it would miss the added rows. The
  // change must start inside it or right at its end.
  if (last.kind != RowChangeKind::kChanged || first < last.first || first > end ||
      !UnreadByAll(journal, last)) {
    return false;
  }
  const int new_end = first + count;
  // Entry rows 3..5 (end 6), change rows 5..7: skip 1 appends the old texts of rows 6 and 7 and
  // count becomes 5. A change wholly inside merges with nothing added.
  if (new_end > end) {
    if (!old_texts.empty()) {
      const auto skip = static_cast<std::ptrdiff_t>(end - first);
      last.old_texts.insert(last.old_texts.end(), std::make_move_iterator(old_texts.begin() + skip),
                            std::make_move_iterator(old_texts.end()));
    }
    last.count = new_end - last.first;
  }
  return true;
}

}  // namespace

RowReaderId AddRowReader(RowJournal& journal, bool wants_old_texts) {
  RowReader reader;
  reader.active = true;
  reader.wants_old_texts = wants_old_texts;
  reader.read_to = journal.last_sequence;
  // A free slot is reused first; slots are never erased, so the ids of other readers stay valid.
  for (std::size_t i = 0; i < journal.readers.size(); ++i) {
    if (!journal.readers[i].active) {
      journal.readers[i] = reader;
      return static_cast<RowReaderId>(i);
    }
  }
  journal.readers.push_back(reader);
  return static_cast<RowReaderId>(journal.readers.size() - 1);
}

void RemoveRowReader(RowJournal& journal, RowReaderId reader) {
  if (reader < 0 || static_cast<std::size_t>(reader) >= journal.readers.size()) return;
  journal.readers[static_cast<std::size_t>(reader)] = RowReader{};
  Trim(journal);
}

UnreadRowChanges PeekRowChanges(const RowJournal& journal, RowReaderId reader) {
  UnreadRowChanges unread;
  if (reader < 0 || static_cast<std::size_t>(reader) >= journal.readers.size()) return unread;
  const RowReader& r = journal.readers[static_cast<std::size_t>(reader)];
  if (!r.active) return unread;
  unread.missed = r.missed;
  const auto first_unread =
      std::find_if(journal.entries.begin(), journal.entries.end(),
                   [&r](const RowChange& e) { return e.sequence > r.read_to; });
  unread.changes = std::span<const RowChange>(first_unread, journal.entries.end());
  return unread;
}

void MarkRowChangesRead(RowJournal& journal, RowReaderId reader) {
  if (reader < 0 || static_cast<std::size_t>(reader) >= journal.readers.size()) return;
  RowReader& r = journal.readers[static_cast<std::size_t>(reader)];
  if (!r.active) return;
  r.read_to = journal.last_sequence;
  r.missed = false;
  Trim(journal);
}

bool WantsOldTexts(const RowJournal& journal) {
  return std::any_of(journal.readers.begin(), journal.readers.end(),
                     [](const RowReader& r) { return r.active && r.wants_old_texts; });
}

void RecordRowChange(RowJournal& journal, RowChangeKind kind, int first, int count,
                     std::vector<std::string> old_texts) noexcept {
  // With no reader nothing is kept but the sequence still advances; a reader added later starts
  // from it.
  if (!AnyReader(journal)) {
    // Nobody follows the rows: the sequence alone moves on.
    ++journal.last_sequence;
    return;
  }
  if (!WantsOldTexts(journal)) old_texts.clear();
  try {
    if (kind == RowChangeKind::kChanged && Widen(journal, first, count, old_texts)) return;
    // Over the cap the change is dropped; advancing the sequence first puts every active reader's
    // read_to behind it, so Forget marks each missed.
    if (journal.entries.size() >= kRowJournalMaxEntries) {
      ++journal.last_sequence;
      Forget(journal);
      return;
    }
    RowChange entry;
    entry.sequence = journal.last_sequence + 1;
    entry.kind = kind;
    entry.first = first;
    entry.count = count;
    entry.old_texts = std::move(old_texts);
    journal.entries.push_back(std::move(entry));
    // Advanced only after push_back succeeds, so a throwing push_back is counted once, in the
    // catch.
    ++journal.last_sequence;
  } catch (const std::bad_alloc&) {
    ++journal.last_sequence;
    Forget(journal);
  } catch (const std::length_error&) {
    ++journal.last_sequence;
    Forget(journal);
  }
}

int FollowRow(int row, const UnreadRowChanges& changes) {
  if (changes.missed) return -1;
  // Rows taken out and put back in by the next change (moved up or down,
  // dragged) wait between the two as kMoving - k, k their place among the
  // rows moved.
  constexpr int kMoving = -2;
  const std::span<const RowChange> list = changes.changes;
  for (std::size_t k = 0; k < list.size() && row != -1; ++k) {
    const RowChange& change = list[k];
    if (change.kind == RowChangeKind::kReset) return -1;
    if (change.kind == RowChangeKind::kChanged || change.count <= 0) continue;
    if (row <= kMoving) {
      if (change.kind == RowChangeKind::kInserted) row = change.first + (kMoving - row);
      continue;
    }
    if (row < change.first) continue;
    // An insertion at or above the row pushes it down; a removal wholly above pulls it up.
    if (change.kind == RowChangeKind::kInserted) {
      row += change.count;
    } else if (row >= change.first + change.count) {
      row -= change.count;
    } else {
      // A removal followed at once by an insertion of as many rows is a move: rows 4..5 removed
      // and reinserted at 3 take row 5 to kMoving - 1 = -3, then to 3 + 1 = 4.
      const bool is_move = k + 1 < list.size() && list[k + 1].kind == RowChangeKind::kInserted &&
                           list[k + 1].count == change.count;
      row = is_move ? kMoving - (row - change.first) : -1;
    }
  }
  // A row still in transit when the entries end was never put back.
  return row <= kMoving ? -1 : row;
}

}  // namespace t7366
