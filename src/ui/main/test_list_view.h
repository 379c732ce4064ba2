// The view of the test list. Its rows all have the size of the first
// (uniform item sizes), so a changed text never moves a row: a change of
// any row but the first only repaints the rows concerned. QListView itself
// lays out every row again on any change of data, which at 100,000 rows
// costs milliseconds per key typed into a step name.
//
// Steps dragged within the list are not moved by the view: the view tells
// where they were dropped (on_drop) and the editor moves them, as its moves
// do.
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

  // Called with the row the rows dragged (those chosen) are dropped before,
  // from 0 to the row count.
  std::function<void(int before)> on_drop;

  // The row that rows dropped at `pos` (in the viewport) go before: the row
  // under the upper half of which they are dropped, the one after it in the
  // lower half, the row count below the rows.
  int DropGap(QPoint pos) const;
  // A drop of the rows chosen at `pos`, as the drop event makes it.
  void DropChosenAt(QPoint pos);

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
