// The journal of the test list's rows: every change of the rows (made only
// through editor/test_list.h) appends an entry saying which rows were
// inserted, removed or changed, or that the whole list was replaced. A
// reader, such as the window's list or an undo history, follows the rows by
// reading the entries since its last read instead of comparing the rows.
// Each reader keeps its own position; the entries every reader has read are
// dropped, and with no reader nothing is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace t7366 {

enum class RowChangeKind {
  kInserted,  // rows first .. first + count - 1 are new
  kRemoved,   // the rows that were at first .. first + count - 1 are gone
  kChanged,   // rows first .. first + count - 1 hold another text
  kReset,     // the whole list was replaced; it now has `count` rows
};

struct RowChange {
  std::uint64_t sequence = 0;
  RowChangeKind kind = RowChangeKind::kChanged;
  int first = 0;
  int count = 0;
  // What the rows held before the change: the `count` texts of removed or
  // changed rows, or every row before a reset. Kept only while a reader that
  // asked for them has the entry still to read; empty otherwise.
  std::vector<std::string> old_texts;
};

struct RowReader {
  bool active = false;
  bool wants_old_texts = false;
  // Changes were dropped before this reader read them (the journal ran out
  // of memory or grew past kRowJournalMaxEntries): it takes the rows as new.
  bool missed = false;
  std::uint64_t read_to = 0;  // the sequence of the last entry it has read
};

struct RowJournal {
  std::vector<RowChange> entries;  // oldest first, consecutive sequences
  std::uint64_t last_sequence = 0;
  std::vector<RowReader> readers;
};

// A reader that never reads does not hold memory without bound: past this
// many unread entries the journal forgets them and the readers that missed
// them start from the rows as they are.
inline constexpr std::size_t kRowJournalMaxEntries = 4096;

using RowReaderId = int;

// A new reader starts at the rows as they are now. One that wants the old
// texts makes the journal keep them (an undo history); the list does not.
RowReaderId AddRowReader(RowJournal& journal, bool wants_old_texts);
void RemoveRowReader(RowJournal& journal, RowReaderId reader);

struct UnreadRowChanges {
  bool missed = false;  // take every row as new; `changes` come after that
  std::span<const RowChange> changes;
};
// The entries the reader has not read yet, oldest first. Valid until the
// rows or the journal change.
UnreadRowChanges PeekRowChanges(const RowJournal& journal, RowReaderId reader);
// Everything recorded so far counts as read by `reader`.
void MarkRowChangesRead(RowJournal& journal, RowReaderId reader);

// Where a row stands after the changes: moved by the rows inserted and
// removed above it, and taken along when it is removed and put back in by
// the next change (steps moved up or down, or dragged, one or several). -1 when it was
// removed, the list was replaced or the reader missed changes. Changed rows
// stay where they are.
int FollowRow(int row, const UnreadRowChanges& changes);

// Whether a change must hand over the old texts of the rows it replaces.
bool WantsOldTexts(const RowJournal& journal);

// Appends an entry (test_list.cpp calls it after each change of the rows).
// A change of rows next to or inside those of the last entry, which no
// reader has read yet, widens that entry, so that a walk over every row
// leaves one entry. Never throws: out of memory, the journal forgets its
// entries and the readers that missed them start again from the rows.
void RecordRowChange(RowJournal& journal, RowChangeKind kind, int first, int count,
                     std::vector<std::string> old_texts = {}) noexcept;

}  // namespace t7366
