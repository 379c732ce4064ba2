/*
 * Implements the test list widget: a delegate that indents steps and draws headers between rules,
 * a selection policy that refuses clicks which would deselect, tooltips for rows cut short, and
 * drag and drop that only reports where rows were dropped. Drags are accepted only from this view
 * itself; the drop is accepted as a copy so that InternalMove does not take out the source rows,
 * and on_drop receives the gap from DropGap. Every row takes the first row's size, which is why
 * dataChanged lays rows out again only when row 0 changes.
 */
#include "ui/main/test_list_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "model/step_record.h"
#include "ui/common/qt_text.h"
#include "ui/main/test_list_model.h"

namespace t7366::ui {
namespace {

// Used on both sides of the row and as the gap between the words and each rule.
constexpr int kTextMargin = 4;

// A header's words without the dashes around them: "CABLE Test Group".
QString HeaderWords(const QString& caption) {
  // Trims dashes and white space at both ends only: "--- A-B ---" gives "A-B", and a caption of
  // only dashes gives an empty string.
  qsizetype first = 0;
  qsizetype last = caption.size();
  while (first < last && (caption[first] == QChar('-') || caption[first].isSpace())) ++first;
  while (last > first && (caption[last - 1] == QChar('-') || caption[last - 1].isSpace())) --last;
  return caption.mid(first, last - first);
}

// Indents the steps under their group headers, and draws a header as its
// words between two rules that fill the row: the dashes of its caption are
// a rule, and a list narrower than the caption still shows it whole. On the
// screen only: the rows keep their texts.
class TestListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Steps are painted by the base delegate, with the indent added in initStyleOption.
    if (!index.data(TestListModel::kGroupHeaderRole).toBool()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem item = option;
    // Fills the bold font, colours and state from the model; the text is cleared so that
    // drawControl paints only the background, selection and focus.
    initStyleOption(&item, index);
    const QString words = HeaderWords(item.text);
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool selected = item.state.testFlag(QStyle::State_Selected);
    const QColor ink = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect room = item.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QFontMetrics metrics(item.font);
    const int text_width = metrics.horizontalAdvance(words);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(ink);
    // Words wider than the room are elided at the right, and then no rules are drawn.
    if (text_width > room.width()) {
      painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                        metrics.elidedText(words, Qt::ElideRight, room.width()));
    } else {
      // Centred: a room 200 wide starting at x 4 with words 80 wide gives left = 4 + 60 = 64.
      const int left = room.left() + (room.width() - text_width) / 2;
      painter->drawText(QRect(left, room.top(), text_width, room.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, words);
      // The rules where there is room for them.
      const int y = room.center().y();
      QColor rule = ink;
      // Rules are drawn fainter than the text.
      rule.setAlpha(140);
      painter->setPen(QPen(rule, 1));
      // Each rule is drawn only when it would end after it starts, so words that just fit get no
      // zero-length or backward line.
      if (left - kTextMargin > room.left())
        painter->drawLine(room.left(), y, left - kTextMargin, y);
      if (left + text_width + kTextMargin < room.right()) {
        painter->drawLine(left + text_width + kTextMargin, y, room.right(), y);
      }
    }
    painter->restore();
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(TestListModel::kGroupHeaderRole).toBool()) {
      // sizeHint also goes through here, so the four-space indent counts in the width FullText
      // compares.
      option->text.prepend(QStringLiteral("    "));
    }
  }
};

}  // namespace

TestListView::TestListView(QWidget* parent) : QListView(parent) {
  // The first row's size serves all rows, which the dataChanged override relies on.
  setUniformItemSizes(true);
  setItemDelegate(new TestListDelegate(this));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  // InternalMove makes drags start and end in this view; the drop handlers below still decide what
  // a drop does.
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
}

QItemSelectionModel::SelectionFlags TestListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  // A click on empty space changes nothing, so the chosen rows stay chosen.
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  // Any command that would deselect rows is dropped.
  if (command.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
  // Ctrl on the one row chosen keeps it: the step shown stays chosen.
  const QItemSelection chosen = selectionModel()->selection();
  // One range exactly one row high that holds the index: the single chosen row itself.
  if (command.testFlag(QItemSelectionModel::Toggle) && chosen.size() == 1 &&
      chosen.front().height() == 1 && chosen.contains(index)) {
    return QItemSelectionModel::NoUpdate;
  }
  return command;
}

void TestListView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                               const QList<int>& roles) {
  if (top_left.row() == 0) {
    // The first row gives every row its size: lay them out again.
    QListView::dataChanged(top_left, bottom_right, roles);
  } else {
    // Repaints the changed rows without QListView's relayout, which holds only because every row
    // takes the first row's size.
    QAbstractItemView::dataChanged(top_left, bottom_right, roles);
  }
}

// Measured bold, as headers are drawn, and without dashes, since the delegate replaces them with
// rules.
int TestListView::LeastWidth() const {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  // Walks the header kinds as consecutive ints from kCable to kCoupler.
  for (int kind = kCable; kind <= kCoupler; ++kind) {
    const QString caption = ToQt(GroupHeaderCaption(kind));
    widest = std::max(widest, metrics.horizontalAdvance(HeaderWords(caption)));
  }
  // The words with their margins, and room for the scroll bar of a long
  // list.
  return widest + 4 * kTextMargin + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QString TestListView::FullText(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  // A header always gets its caption, dashes included, since the delegate may have elided or
  // dropped parts of it.
  if (index.data(TestListModel::kGroupHeaderRole).toBool()) return text;
  // A step's name only when the row cuts it short.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  // Compared with the viewport's width, not the row's rectangle.
  const QSize wanted = itemDelegate()->sizeHint(option, index);
  return wanted.width() > viewport()->width() ? text : QString();
}

bool TestListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString full = FullText(index);
    // An empty text hides any tooltip left from another row; returning true keeps QListView from
    // showing its own.
    if (full.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), full, viewport(), visualRect(index));
    }
    return true;
  }
  return QListView::viewportEvent(event);
}

int TestListView::DropGap(QPoint pos) const {
  // No model counts as no rows.
  const int rows = model() != nullptr ? model()->rowCount() : 0;
  const QModelIndex under = indexAt(pos);
  // Below the last row there is no index, so the rows go to the end.
  if (!under.isValid()) return rows;
  // With rows 20 px high, row 3 spans y 60 to 79 and its centre y is 69: a drop at y 65 gives 3,
  // at y 75 gives 4.
  return pos.y() < visualRect(under).center().y() ? under.row() : under.row() + 1;
}

void TestListView::DropChosenAt(QPoint pos) {
  // Without a handler a drop does nothing.
  if (on_drop) on_drop(DropGap(pos));
}

void TestListView::dragEnterEvent(QDragEnterEvent* event) {
  // Drags from other widgets or programs are refused.
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListView::dragEnterEvent(event);
  // The move action is set after the base handler, which may have chosen another.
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
  // The base dropEvent is not called, so the drag state is ended here and the viewport repainted
  // to clear the drop indicator.
  setState(NoState);
  viewport()->update();
  // The position is in viewport coordinates, as DropGap expects.
  DropChosenAt(event->position().toPoint());
}

}  // namespace t7366::ui
