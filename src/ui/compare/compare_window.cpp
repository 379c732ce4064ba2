/*
 * Implements the compare window. CompareListModel shows a shared, read-only CompareView as a
 * four-column table, and CompareWindow builds the widgets and redraws them from the form in
 * Render. User input never changes the form directly: choosing a line, the buttons, the shortcuts
 * and closing each pass a handler to act_, which runs it on the MainForm and then has the window
 * drawn again. Render resets the model only when the comparison's serial changes. It sets
 * rendering_ while it moves the selection, so its own changes are not taken as the user's choice.
 */
#include "ui/compare/compare_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "editor/compare_commands.h"
#include "editor/undo_history.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_sync.h"

namespace t7366::ui {
namespace {

// Row headings and set headings are both drawn bold.
bool IsHeading(CompareLineKind kind) {
  return kind == CompareLineKind::kRowHeading || kind == CompareLineKind::kSetHeading;
}

}  // namespace

void CompareListModel::SetView(std::shared_ptr<const CompareView> view, const QString& old_header) {
  beginResetModel();
  view_ = std::move(view);
  old_header_ = old_header;
  // The cached texts belong to the old view; without this, a line number from the old view would
  // return stale columns.
  cached_line_ = -1;
  endResetModel();
}

int CompareListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: no item has children, and with no view there are no rows.
  if (parent.isValid() || !view_) return 0;
  return static_cast<int>(view_->lines.size());
}

int CompareListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// One LineColumns call serves all four columns of a line. For example, drawing row 5 asks for it
// four times but builds it once, and a tooltip on row 7 then replaces the cache. The returned
// reference is valid until a different line is asked for.
const CompareColumns& CompareListModel::Columns(int line) const {
  if (line != cached_line_) {
    cached_ = LineColumns(*view_, line);
    cached_line_ = line;
  }
  return cached_;
}

QVariant CompareListModel::data(const QModelIndex& index, int role) const {
  // Rows outside the view give no data.
  if (!view_ || !index.isValid() || index.row() >= rowCount()) return {};
  const CompareLineKind kind = view_->lines[static_cast<std::size_t>(index.row())].kind;
  switch (role) {
    case Qt::DisplayRole:
    // Tooltips show the same text as the cell, so a value cut off by the column width can still be
    // read whole.
    case Qt::ToolTipRole: {
      const CompareColumns& columns = Columns(index.row());
      switch (index.column()) {
        case kWhere:
          return ToQt(columns.where);
        case kWhat:
          return ToQt(columns.what);
        case kOldValue:
          return ToQt(columns.old_value);
        case kNewValue:
          return ToQt(columns.new_value);
        default:
          return {};
      }
    }
    case Qt::FontRole: {
      // Plain difference lines return nothing here and use the view's default font; headings are
      // bold and notes italic.
      if (!IsHeading(kind) && kind != CompareLineKind::kNote) return {};
      QFont font;
      font.setBold(IsHeading(kind));
      font.setItalic(kind == CompareLineKind::kNote);
      return font;
    }
    default:
      return {};
  }
}

QVariant CompareListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kWhere:
      return QStringLiteral("Step");
    case kWhat:
      return QStringLiteral("Change");
    case kOldValue:
      // Set by SetView from the compared file's name, e.g. "In name.ext".
      return old_header_;
    case kNewValue:
      return QStringLiteral("In this test set");
    default:
      return {};
  }
}

CompareWindow::CompareWindow(const MainForm& form, Act act, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), act_(std::move(act)) {
  setObjectName(QStringLiteral("CompareWindow"));
  setWindowTitle(QString::fromLatin1(kCompareWindowTitle));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  source_ = new QLabel(this);
  source_->setObjectName(QStringLiteral("Source"));
  // Plain text, so a path is never read as markup.
  source_->setTextFormat(Qt::PlainText);
  previous_ = new QPushButton(QStringLiteral("&Previous"), this);
  next_ = new QPushButton(QStringLiteral("&Next"), this);
  again_ = new QPushButton(QStringLiteral("Compare &Again"), this);
  previous_->setToolTip(QStringLiteral("The previous difference (Shift+F8)"));
  next_->setToolTip(QStringLiteral("The next difference (F8)"));
  again_->setToolTip(QStringLiteral("Compare the test set, as it is now, again (F5)"));
  top->addWidget(source_, 1);
  top->addWidget(previous_);
  top->addWidget(next_);
  top->addWidget(again_);
  layout->addLayout(top);

  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("Differences"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setModel(&model_);
  list_->header()->setStretchLastSection(true);
  // The new-value column is not sized here because it stretches to the window's width.
  list_->header()->resizeSection(CompareListModel::kWhere, 220);
  list_->header()->resizeSection(CompareListModel::kWhat, 220);
  list_->header()->resizeSection(CompareListModel::kOldValue, 170);
  layout->addWidget(list_, 1);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setTextFormat(Qt::PlainText);
  layout->addWidget(status_);
  resize(900, 420);

  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // Selection changes made by Render itself are skipped, so drawing the form never feeds
            // back into it as a choice.
            if (rendering_ || !current.isValid()) return;
            act_(kEditStepChange,
                 [row = current.row()](MainForm& form) { ChooseComparedLine(form, row); });
          });
  // Enter or a double click on the line already chosen shows its step again.
  connect(list_, &QTreeView::activated, this, [this](const QModelIndex& index) {
    // activated fires even when the current row does not change, which currentChanged would miss.
    act_(kEditStepChange, [row = index.row()](MainForm& form) { ChooseComparedLine(form, row); });
  });
  // Each command gets a window-wide shortcut and a button that run the same trigger; `change` is
  // passed to act_ with the handler.
  auto add_command = [this](QPushButton* button, const QKeySequence& keys, std::string_view change,
                            auto handler) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    // WindowShortcut lets F8 and F5 work while the focus is in the list.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    auto trigger = [this, change, handler] { act_(change, handler); };
    connect(action, &QAction::triggered, this, trigger);
    connect(button, &QPushButton::clicked, this, trigger);
  };
  add_command(previous_, QKeySequence(Qt::SHIFT | Qt::Key_F8), kEditStepChange,
              [](MainForm& form) { GoToDifference(form, false); });
  add_command(next_, QKeySequence(Qt::Key_F8), kEditStepChange,
              [](MainForm& form) { GoToDifference(form, true); });
  add_command(again_, QKeySequence(Qt::Key_F5), "Compare Again",
              [](MainForm& form) { CompareAgain(form); });
  auto* close_window = new QAction(this);
  // Escape and the platform's standard Close key both close the window.
  close_window->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  close_window->setShortcutContext(Qt::WindowShortcut);
  addAction(close_window);
  // Closing goes through closeEvent, which ends the comparison in the form.
  connect(close_window, &QAction::triggered, this, &QWidget::close);
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::Render() {
  const Comparison& comparison = form_.comparison;
  // An ended or empty comparison only hides the window and leaves the model as it is.
  if (!comparison.shown || !comparison.view) {
    if (isVisible()) hide();
    return;
  }
  // Guards the currentChanged handler while the selection is set below.
  rendering_ = true;
  const CompareView& view = *comparison.view;
  // A serial not yet shown means a new comparison: the model, title and source line are rebuilt,
  // and only then.
  if (comparison.serial != shown_serial_) {
    shown_serial_ = comparison.serial;
    const QString path = QDir::toNativeSeparators(ToQt(comparison.path));
    // The file name alone titles the window and heads the file's column; the full native path
    // appears in the source line.
    const QString file = QFileInfo(ToQt(comparison.path)).fileName();
    model_.SetView(comparison.view, QStringLiteral("In %1").arg(file));
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromLatin1(kCompareWindowTitle), file));
    source_->setText((comparison.with_saved
                          ? QStringLiteral("The test set as edited, and as saved in %1")
                          : QStringLiteral("The test set as edited, and %1"))
                         .arg(path));
  }

  QItemSelectionModel* selection = list_->selectionModel();
  const int line = comparison.line;
  // A line of -1, or one past the table, clears the selection instead.
  if (line >= 0 && line < model_.rowCount()) {
    const QModelIndex index = model_.index(line, 0);
    // The selection is set only when it differs, which avoids needless selection signals on every
    // render.
    if (selection->currentIndex().row() != line || !selection->isRowSelected(line)) {
      selection->setCurrentIndex(index,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Scrolls on every render, so a line reached with F8 is always in view.
    list_->scrollTo(index);
  } else if (selection->currentIndex().isValid()) {
    selection->clear();
  }

  // Parts are joined with ". " and a single period ends the whole; a count text "C" and a status
  // "S" give "C. S.".
  std::string status = DifferenceCount(view);
  if (!comparison.status.empty()) status += ". " + comparison.status;
  if (ComparisonOutOfDate(form_)) {
    status += ". The test set has changed since it was compared: F5 compares again";
  }
  SyncCaption(status_, status + ".");
  // Each button is enabled only while NextDifference finds a line in its direction from the chosen
  // line.
  SyncEnabled(previous_, NextDifference(view, line, false) >= 0);
  SyncEnabled(next_, NextDifference(view, line, true) >= 0);
  rendering_ = false;
}

void CompareWindow::closeEvent(QCloseEvent* event) {
  // Ends the comparison through act_ with an empty change name; the next Render sees it as ended.
  act_("", [](MainForm& form) { EndComparison(form); });
  event->accept();
}

}  // namespace t7366::ui
