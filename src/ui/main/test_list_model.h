// The test list as a Qt list model over the editor's rows: each row shows its
// visible part (the step name or the group header caption).
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace t7366::ui {

class TestListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit TestListModel(const std::vector<std::string>& rows, QObject* parent = nullptr)
      : QAbstractListModel(parent), rows_(rows), shown_rows_(static_cast<int>(rows.size())) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Tells the views what changed since the last call: a reset when the
  // number of rows changed, else a repaint of the rows (only the visible
  // ones are drawn again).
  void Refresh();

 private:
  const std::vector<std::string>& rows_;
  int shown_rows_;
};

}  // namespace t7366::ui
