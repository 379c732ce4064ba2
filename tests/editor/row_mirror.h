// The two ways a reader uses the row journal, written out for tests: forward,
// as the window's list follows the rows (a copy kept up to date from the
// entries alone, taking only the rows they name from the form), and
// backward, as an undo history goes back (the rows before the entries,
// rebuilt from the rows after them and the old texts).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/main_form.h"
#include "editor/row_journal.h"

namespace t7366::test {

// Brings `mirror` up to date with what the reader has not read yet, then
// marks it read. Rows the entries do not name keep the mirror's text, so a
// change of the rows that bypassed the journal leaves the mirror different.
inline void FollowRows(std::vector<std::string>& mirror, MainForm& form, RowReaderId reader) {
  const UnreadRowChanges unread = PeekRowChanges(form.row_journal, reader);
  const std::vector<std::string>& rows = form.set.rows;
  if (unread.missed) {
    mirror = rows;
    MarkRowChangesRead(form.row_journal, reader);
    return;
  }
  std::vector<char> fresh(mirror.size(), 0);
  for (const RowChange& change : unread.changes) {
    const auto first = static_cast<std::size_t>(change.first);
    const auto count = static_cast<std::size_t>(change.count);
    switch (change.kind) {
      case RowChangeKind::kInserted:
        ASSERT_LE(first, mirror.size()) << "inserted at " << change.first;
        mirror.insert(mirror.begin() + change.first, count, std::string());
        fresh.insert(fresh.begin() + change.first, count, 1);
        break;
      case RowChangeKind::kRemoved:
        ASSERT_LE(first + count, mirror.size()) << "removed at " << change.first;
        mirror.erase(mirror.begin() + change.first, mirror.begin() + change.first + change.count);
        fresh.erase(fresh.begin() + change.first, fresh.begin() + change.first + change.count);
        break;
      case RowChangeKind::kChanged:
        ASSERT_LE(first + count, mirror.size()) << "changed at " << change.first;
        for (std::size_t i = first; i < first + count; ++i) fresh[i] = 1;
        break;
      case RowChangeKind::kReset:
        mirror.assign(count, std::string());
        fresh.assign(count, 1);
        break;
    }
  }
  for (std::size_t i = 0; i < mirror.size() && i < rows.size(); ++i) {
    if (fresh[i] != 0) mirror[i] = rows[i];
  }
  MarkRowChangesRead(form.row_journal, reader);
}

// The rows before `changes`, undone one by one from `rows` with the old
// texts; nullopt (and a test failure) when an entry does not fit.
inline std::optional<std::vector<std::string>> RowsBefore(std::vector<std::string> rows,
                                                          std::span<const RowChange> changes) {
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    const RowChange& change = *it;
    const auto first = static_cast<std::size_t>(change.first);
    const auto count = static_cast<std::size_t>(change.count);
    const bool texts_fit = change.kind == RowChangeKind::kInserted ||
                           change.kind == RowChangeKind::kReset || change.old_texts.size() == count;
    if (!texts_fit) {
      ADD_FAILURE() << "entry " << change.sequence << " holds " << change.old_texts.size()
                    << " old texts for " << count << " rows";
      return std::nullopt;
    }
    switch (change.kind) {
      case RowChangeKind::kInserted:
        if (first + count > rows.size()) break;
        rows.erase(rows.begin() + change.first, rows.begin() + change.first + change.count);
        continue;
      case RowChangeKind::kRemoved:
        if (first > rows.size()) break;
        rows.insert(rows.begin() + change.first, change.old_texts.begin(), change.old_texts.end());
        continue;
      case RowChangeKind::kChanged:
        if (first + count > rows.size()) break;
        for (std::size_t k = 0; k < count; ++k) rows[first + k] = change.old_texts[k];
        continue;
      case RowChangeKind::kReset:
        if (count != rows.size()) break;
        rows = change.old_texts;
        continue;
    }
    ADD_FAILURE() << "entry " << change.sequence << " does not fit " << rows.size() << " rows";
    return std::nullopt;
  }
  return rows;
}

}  // namespace t7366::test
