/*
 * Implements the list model, keeping shown_rows_ as the row count the views were last told of,
 * which can lag form_.set.rows until Sync runs. The constructor registers a reader in the form's
 * row journal and the destructor removes it. Sync peeks that reader's unread changes, replays each
 * as an insert, remove or dataChanged notice, marks them read, and falls back to a full reset when
 * a change cannot be placed or the counts still differ. data reads the current rows directly but
 * bounds the index by both counts, so a view asking between a change and Sync gets an empty value
 * instead of a row out of range.
 */
#include "ui/main/test_list_model.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <algorithm>

#include "model/out_of_memory.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366::ui {

// shown_rows_ starts at the current count, matching a reader registered now, so the views begin in
// step with the journal.
TestListModel::TestListModel(MainForm& form, QObject* parent)
    : QAbstractListModel(parent),
      form_(form),
      reader_(AddRowReader(form.row_journal, false)),
      shown_rows_(static_cast<int>(form.set.rows.size())) {}

// Unregisters the reader taken in the constructor, so the journal stops tracking changes for this
// model.
TestListModel::~TestListModel() {
  RemoveRowReader(form_.row_journal, reader_);
}

int TestListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : shown_rows_;
}

QVariant TestListModel::data(const QModelIndex& index, int role) const {
  const std::vector<std::string>& rows = form_.set.rows;
  if (!index.isValid() || index.row() >= shown_rows_ ||
      index.row() >= static_cast<int>(rows.size())) {
    return {};
  }
  const std::string& row = rows[static_cast<std::size_t>(index.row())];
  switch (role) {
    case kGroupHeaderRole:
      // Any nonzero GroupHeaderKind counts as a header.
      return GroupHeaderKind(row) != 0;
    case Qt::FontRole:
      if (GroupHeaderKind(row) != 0) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::BackgroundRole:
      if (GroupHeaderKind(row) != 0) {
        QColor shade = QApplication::palette().color(QPalette::Highlight);
        // An alpha of 48 out of 255 gives a light tint of the highlight colour that leaves the
        // text readable.
        shade.setAlpha(48);
        return QBrush(shade);
      }
      return {};
    case Qt::DisplayRole:
      break;
    default:
      return {};
  }
  QVariant shown;
  // Called while the view paints: out of memory, the row shows nothing.
  RunUnlessOutOfMemory(
      [&] {
        // The caption is converted from Windows-1252 to UTF-8 before it becomes a QString.
        const std::string utf8 = Cp1252ToUtf8(RowCaption(row));
        shown = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      },
      [] {});
  return shown;
}

Qt::ItemFlags TestListModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractListModel::flags(index);
  // Rows can be dragged, while only the root accepts drops, so a drop lands between rows rather
  // than onto one.
  return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags | Qt::ItemIsDropEnabled;
}

void TestListModel::Reset() {
  beginResetModel();
  shown_rows_ = static_cast<int>(form_.set.rows.size());
  endResetModel();
}

namespace {

// Whether a change can be told to the views as it is, with `shown` rows.
bool Fits(const RowChange& change, int shown) {
  // With 5 rows shown, inserting at first 5 fits (an append), while removing first 4, count 2 does
  // not, since 6 is more than 5.
  if (change.first < 0 || change.count <= 0) return false;
  switch (change.kind) {
    case RowChangeKind::kInserted:
      return change.first <= shown;
    case RowChangeKind::kRemoved:
    case RowChangeKind::kChanged:
      return change.first + change.count <= shown;
    case RowChangeKind::kReset:
      break;
  }
  return false;
}

}  // namespace

bool TestListModel::Sync() {
  const UnreadRowChanges unread = PeekRowChanges(form_.row_journal, reader_);
  bool rows_moved = false;
  // A replaced list, or changes this model cannot place, are shown afresh.
  bool afresh = unread.missed;
  for (const RowChange& change : unread.changes) {
    if (afresh) break;
    if (change.kind == RowChangeKind::kReset) {
      afresh = true;
      break;
    }
    // An empty change at a valid start is skipped; one with a negative start reaches Fits and
    // forces a reset.
    if (change.count == 0 && change.first >= 0) continue;
    if (!Fits(change, shown_rows_)) {
      afresh = true;
      break;
    }
    const int last = change.first + change.count - 1;
    // Any insert or remove makes the result true; text changes alone leave it false.
    rows_moved = rows_moved || change.kind != RowChangeKind::kChanged;
    switch (change.kind) {
      case RowChangeKind::kInserted:
        beginInsertRows(QModelIndex(), change.first, last);
        shown_rows_ += change.count;
        endInsertRows();
        break;
      case RowChangeKind::kRemoved:
        beginRemoveRows(QModelIndex(), change.first, last);
        shown_rows_ -= change.count;
        endRemoveRows();
        break;
      case RowChangeKind::kChanged:
        emit dataChanged(index(change.first), index(last), {Qt::DisplayRole});
        break;
      case RowChangeKind::kReset:
        break;
    }
  }
  // Marked read even when a reset follows, since the reset shows the rows as they now are.
  MarkRowChangesRead(form_.row_journal, reader_);
  // The journal is the only way the rows change; should the count still
  // disagree, the views start again from the rows rather than show a wrong
  // one.
  if (afresh || shown_rows_ != static_cast<int>(form_.set.rows.size())) {
    Reset();
    return true;
  }
  return rows_moved;
}

}  // namespace t7366::ui
