// The Problems panel: every error of the last compile or check, one line
// each with the row, the step, its group and the message (an error the run
// reported twice for the same step is one line with its count), in a dock
// under the test list. It is hidden until a compile finds something and
// stays until the next compile or until the person closes it; after an undo
// or redo it says that the list is out of date. Activating a line
// (double-click or Enter) asks the window to select that problem's step.
#pragma once

#include <QDockWidget>
#include <functional>

#include "editor/problems.h"

class QLabel;
class QTreeWidget;

namespace t7366::ui {

class ProblemsPanel : public QDockWidget {
  Q_OBJECT

 public:
  explicit ProblemsPanel(QWidget* parent);

  // Draws `problems`: the lines afresh when they are another compile's or
  // their rows moved (`rows_moved`), and shows the panel when a new compile
  // found problems or hides it when one found none.
  void Render(const CompileProblems& problems, bool rows_moved);

  // The line that says the list is out of date.
  QLabel* OutOfDateNote() const { return out_of_date_; }

  QTreeWidget* List() const { return list_; }
  // A height that shows a few problems and leaves the step its room.
  int ShortHeight() const;
  // The compile whose problems are drawn (CompileProblems::compile_count).
  int ShownCompile() const { return shown_compile_; }

  // Called with the index of the problem (in CompileProblems::errors) the
  // person chose.
  std::function<void(std::size_t index)> chosen;
  // Called when the person closes the panel.
  std::function<void()> closed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Fill(const CompileProblems& problems);

  QTreeWidget* list_ = nullptr;
  QLabel* out_of_date_ = nullptr;
  int shown_compile_ = 0;  // CompileProblems::compile_count drawn
};

}  // namespace t7366::ui
