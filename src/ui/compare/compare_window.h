// The compare window: what differs between the test set being edited and
// a file ("Compare With..." and "Compare With Saved" in the File menu),
// step by step, the file's value beside the test set's. Choosing a line
// selects that step in the main window; Next and Previous (F8 and Shift+F8)
// go from difference to difference; F5 compares again; Escape closes it.
// The window draws the form's comparison (MainForm::comparison) and runs its
// commands through the main window (`act`), as the main window's own widgets
// do; its status line says when the test set has changed since the
// comparison.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "compare/compare_view.h"
#include "editor/main_form.h"

class QLabel;
class QPushButton;
class QTreeView;

namespace t7366::ui {

inline constexpr char kCompareWindowTitle[] = "Compare";

// The lines of a comparison as a table: where, what, the file's value, the
// test set's value. Headings of differences are bold.
class CompareListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWhere, kWhat, kOldValue, kNewValue, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows another comparison (a model reset); `old_header` heads the file's
  // column.
  void SetView(std::shared_ptr<const CompareView> view, const QString& old_header);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const CompareColumns& Columns(int line) const;

  std::shared_ptr<const CompareView> view_;
  QString old_header_;
  // The texts of the line drawn last: a line is drawn a column at a time.
  mutable int cached_line_ = -1;
  mutable CompareColumns cached_;
};

class CompareWindow final : public QWidget {
  Q_OBJECT

 public:
  // Runs a handler of the form as one action of the main window, which
  // draws itself and this window afterwards.
  using Act =
      std::function<void(std::string_view change, const std::function<void(MainForm&)>& handler)>;

  // The form must outlive the window.
  CompareWindow(const MainForm& form, Act act, QWidget* parent = nullptr);
  ~CompareWindow() override;

  // Draws the form's comparison: a new one whole, the line chosen, the
  // status; hides the window when the comparison was ended.
  void Render();

  QTreeView* List() const { return list_; }
  QLabel* Status() const { return status_; }
  QLabel* Source() const { return source_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* AgainButton() const { return again_; }
  CompareListModel& Model() { return model_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  const MainForm& form_;
  Act act_;
  CompareListModel model_;
  int shown_serial_ = -1;
  bool rendering_ = false;

  QLabel* source_ = nullptr;
  QTreeView* list_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* again_ = nullptr;
};

}  // namespace t7366::ui
