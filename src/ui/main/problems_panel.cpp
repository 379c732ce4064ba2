/*
 * The dock that lists a compile's problems in four columns. Render compares the drawn compile
 * count and the moved-rows flag with the form's problems, and refills through Fill only when one
 * of them changed; the out-of-date note follows on every call. Fill rebuilds every line and keeps
 * the current row by its position. Each line whose error has a row stores that error's index,
 * which activating the line hands to `chosen`; closing the dock calls `closed`.
 */
#include "ui/main/problems_panel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "compiler/compile_run.h"
#include "ui/common/qt_text.h"

namespace t7366::ui {
namespace {

// The enum starts at zero, so kColumnCount is the number of columns, four.
enum Column { kRowColumn, kStepColumn, kGroupColumn, kMessageColumn, kColumnCount };

// The item's data: the index of its problem, or none for the count of the
// problems not listed.
constexpr int kIndexRole = Qt::UserRole;

// An error that is not at a step reads as a group header when it has a row, and as empty when it
// has none.
QString StepText(const CompileError& error) {
  if (!error.at_step) return error.row < 0 ? QString() : QStringLiteral("(group header)");
  return error.step_name.empty() ? QStringLiteral("(unnamed)") : ToQt(error.step_name);
}

}  // namespace

ProblemsPanel::ProblemsPanel(QWidget* parent) : QDockWidget(QStringLiteral("Problems"), parent) {
  setObjectName(QStringLiteral("ProblemsPanel"));
  // It lives under the list: it can be closed, not torn off or moved.
  setFeatures(QDockWidget::DockWidgetClosable);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ProblemList"));
  list_->setColumnCount(kColumnCount);
  list_->setHeaderLabels({QStringLiteral("Row"), QStringLiteral("Step"), QStringLiteral("Group"),
                          QStringLiteral("Message")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setStretchLastSection(true);
  list_->setToolTip(QStringLiteral("Double-click or press Enter to show the step"));
  out_of_date_ =
      new QLabel(QStringLiteral("Out of date: Undo or Redo changed the test set after this check. "
                                "Check Test Set (F7) lists its problems now."),
                 this);
  out_of_date_->setObjectName(QStringLiteral("ProblemsOutOfDate"));
  out_of_date_->setWordWrap(true);
  out_of_date_->setContentsMargins(4, 2, 4, 2);
  out_of_date_->hide();
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(out_of_date_);
  layout->addWidget(list_);
  setWidget(content);
  // Activated is a double-click (or a single click where the desktop says
  // so) and Enter.
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // Only lines for errors with a row store an index, so activating a row-less line or the "more"
    // line does nothing.
    const QVariant index = item->data(kRowColumn, kIndexRole);
    if (index.isValid() && chosen) chosen(index.value<qulonglong>());
  });
  // The panel starts hidden; only Render shows it.
  hide();
}

// Adds the dock's own title and note (its height less the list's), the header, four rows and the
// list's frame on both sides. For example, a header of 20, a row of 18 and a frame of 1 give title
// + 20 + 72 + 2.
int ProblemsPanel::ShortHeight() const {
  constexpr int kRowsShown = 4;
  // With no lines to measure, the font height plus 4 stands in for one row.
  const int row =
      list_->topLevelItemCount() > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 4;
  const int title = height() - list_->height();
  return std::max(0, title) + list_->header()->sizeHint().height() + kRowsShown * row +
         2 * list_->frameWidth();
}

void ProblemsPanel::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (closed) closed();
}

void ProblemsPanel::Render(const CompileProblems& problems, bool rows_moved) {
  const bool new_compile = problems.compile_count != shown_compile_;
  // The note and the title follow `out_of_date` even when the lines stay as they are; isVisibleTo
  // compares against the panel's own state, so this also works while the dock is hidden.
  if (problems.out_of_date != out_of_date_->isVisibleTo(this)) {
    out_of_date_->setVisible(problems.out_of_date);
    setWindowTitle(problems.out_of_date ? QStringLiteral("Problems (out of date)")
                                        : QStringLiteral("Problems"));
  }
  // Same compile and no rows moved: the lines drawn are still right.
  if (!new_compile && !rows_moved) return;
  shown_compile_ = problems.compile_count;
  Fill(problems);
  const bool any = !problems.errors.empty() || problems.errors_not_kept != 0;
  if (!any) {
    hide();
  } else if (new_compile) {
    show();
    raise();
  }
}

void ProblemsPanel::Fill(const CompileProblems& problems) {
  // Rows are restored by position, so after a refill the same row number is current if it still
  // exists.
  const int current = list_->currentIndex().row();
  list_->clear();
  QList<QTreeWidgetItem*> items;
  // One more for the "and N more" line.
  items.reserve(static_cast<qsizetype>(problems.errors.size()) + 1);
  for (const ProblemLine& line : ProblemLines(problems)) {
    const std::size_t i = line.index;
    const CompileError& error = problems.errors[i];
    auto* item = new QTreeWidgetItem;
    // Rows are zero-based in the error and shown one-based: row 0 reads "1".
    item->setText(kRowColumn, error.row < 0 ? QString() : QString::number(error.row + 1));
    item->setTextAlignment(kRowColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kStepColumn, StepText(error));
    item->setText(kGroupColumn, ToQt(GroupWord(error.group)));
    const QString message =
        line.count == 1 ? ToQt(error.message)
                        : QStringLiteral("%1 (%2 times)").arg(ToQt(error.message)).arg(line.count);
    item->setText(kMessageColumn, message);
    item->setToolTip(kMessageColumn, message);
    const std::string place = ErrorInformativeText(error);
    item->setToolTip(kStepColumn,
                     place.empty() ? QStringLiteral("Not tied to a step") : ToQt(place));
    if (error.row >= 0) {
      item->setData(kRowColumn, kIndexRole, QVariant::fromValue<qulonglong>(i));
    } else {
      // Its step was removed, or it belongs to no step: nothing to show.
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
      item->setForeground(kStepColumn, list_->palette().brush(QPalette::Disabled, QPalette::Text));
    }
    items.append(item);
  }
  if (problems.errors_not_kept != 0) {
    auto* more = new QTreeWidgetItem;
    more->setText(kMessageColumn, QStringLiteral("... and %1 more not listed")
                                      .arg(static_cast<qulonglong>(problems.errors_not_kept)));
    // Enabled only: it can be seen but not selected or activated.
    more->setFlags(Qt::ItemIsEnabled);
    items.append(more);
  }
  list_->addTopLevelItems(items);
  // Every column but Message fits its content; Message takes the rest as the stretched last
  // section.
  for (int c = kRowColumn; c < kMessageColumn; ++c) list_->resizeColumnToContents(c);
  if (current >= 0 && current < list_->topLevelItemCount()) {
    list_->setCurrentItem(list_->topLevelItem(current));
  }
}

}  // namespace t7366::ui
