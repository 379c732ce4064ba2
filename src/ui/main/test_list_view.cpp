#include "ui/main/test_list_view.h"

namespace t7366::ui {

TestListView::TestListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
}

void TestListView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                               const QList<int>& roles) {
  if (top_left.row() == 0) {
    // The first row gives every row its size: lay them out again.
    QListView::dataChanged(top_left, bottom_right, roles);
  } else {
    QAbstractItemView::dataChanged(top_left, bottom_right, roles);
  }
}

}  // namespace t7366::ui
