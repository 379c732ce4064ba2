#include "ui/main/test_list_model.h"

#include "model/out_of_memory.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366::ui {

int TestListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_;
}

QVariant TestListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_rows_ ||
      index.row() >= static_cast<int>(rows_.size())) {
    return {};
  }
  QVariant shown;
  // Called while the view paints: out of memory, the row shows nothing.
  RunUnlessOutOfMemory(
      [&] {
        const std::string utf8 =
            Cp1252ToUtf8(RowCaption(rows_[static_cast<std::size_t>(index.row())]));
        shown = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      },
      [] {});
  return shown;
}

void TestListModel::Refresh() {
  const int now = static_cast<int>(rows_.size());
  if (now != shown_rows_) {
    beginResetModel();
    shown_rows_ = now;
    endResetModel();
  } else if (now > 0) {
    emit dataChanged(index(0), index(now - 1), {Qt::DisplayRole});
  }
}

}  // namespace t7366::ui
