// The view of the test list. Its rows all have the size of the first
// (uniform item sizes), so a changed text never moves a row: a change of
// any row but the first only repaints the rows concerned. QListView itself
// lays out every row again on any change of data, which at 100,000 rows
// costs milliseconds per key typed into a step name.
#pragma once

#include <QListView>

namespace t7366::ui {

class TestListView : public QListView {
 public:
  explicit TestListView(QWidget* parent);

 protected:
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
};

}  // namespace t7366::ui
