#include "ui/main/test_list_view.h"

#include <QStyledItemDelegate>

#include "ui/main/test_list_model.h"

namespace t7366::ui {
namespace {

// Indents the steps under their group headers, on the screen only.
class TestListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(TestListModel::kGroupHeaderRole).toBool()) {
      option->text.prepend(QStringLiteral("    "));
    }
  }
};

}  // namespace

TestListView::TestListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setItemDelegate(new TestListDelegate(this));
}

QItemSelectionModel::SelectionFlags TestListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  if (command.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
  return command;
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
