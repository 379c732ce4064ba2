#include "ui/main/test_list_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QStyledItemDelegate>
#include <algorithm>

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
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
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

int TestListView::DropRow(QPoint pos, int from) const {
  const int rows = model() != nullptr ? model()->rowCount() : 0;
  if (rows == 0 || from < 0 || from >= rows) return -1;
  const QModelIndex under = indexAt(pos);
  int before = rows;
  if (under.isValid()) {
    before = pos.y() < visualRect(under).center().y() ? under.row() : under.row() + 1;
  }
  // The rows below the step move up by one once it is taken out.
  const int to = before > from ? before - 1 : before;
  return std::clamp(to, 0, rows - 1);
}

void TestListView::DropCurrentAt(QPoint pos) {
  const int from = currentIndex().row();
  const int to = DropRow(pos, from);
  if (to >= 0 && on_drop) on_drop(from, to);
}

void TestListView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListView::dragEnterEvent(event);
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void TestListView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListView::dragMoveEvent(event);
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void TestListView::dropEvent(QDropEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  // Accepted as a copy, so that the view takes out no row itself.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  setState(NoState);
  viewport()->update();
  DropCurrentAt(event->position().toPoint());
}

}  // namespace t7366::ui
