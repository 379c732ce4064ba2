// The view of the test list. Its rows all have the size of the first
// (uniform item sizes), so a changed text never moves a row: a change of
// any row but the first only repaints the rows concerned. QListView itself
// lays out every row again on any change of data, which at 100,000 rows
// costs milliseconds per key typed into a step name.
//
// A step dragged within the list is not moved by the view: the view tells
// where it was dropped (on_drop) and the editor moves it, as its moves do.
//
// A group header is drawn as its words between two rules, so that a narrow
// list shows it whole; a row cut short shows its whole text as a tooltip.
#pragma once

#include <QListView>
#include <functional>

namespace t7366::ui {

class TestListView : public QListView {
 public:
  explicit TestListView(QWidget* parent);

  // Called with the dragged row and the row it is to take.
  std::function<void(int from, int to)> on_drop;

  // The row a step dragged from `from` takes when dropped at `pos` (in the
  // viewport): before the row under the upper half of which it is dropped,
  // after it in the lower half, last below the rows.
  int DropRow(QPoint pos, int from) const;
  // A drop of the current row at `pos`, as the drop event makes it.
  void DropCurrentAt(QPoint pos);

  // The least width that shows every group header's words.
  int LeastWidth() const;
  // The text a row's tooltip shows: a header's whole caption, a step's name
  // where the row cuts it short; empty for none.
  QString FullText(const QModelIndex& index) const;

 protected:
  bool viewportEvent(QEvent* event) override;
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace t7366::ui
