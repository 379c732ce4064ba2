// The find bar above the test list (Ctrl+F): a step's name, found as it is
// typed, Next and Previous (Enter and Shift+Enter, F3 and Shift+F3), and
// where the match is among all of them. Escape closes it. The search itself
// is the editor's (editor/step_find.h); the window runs it and shows the
// result here.
#pragma once

#include <QWidget>
#include <functional>

#include "editor/step_find.h"

class QLabel;
class QLineEdit;

namespace t7366::ui {

class StepFindBar : public QWidget {
  Q_OBJECT

 public:
  explicit StepFindBar(QWidget* parent);

  QLineEdit* Box() const { return box_; }
  QLabel* Status() const { return status_; }

  // Shows the bar with its text chosen, ready for typing.
  void Open();
  // Draws what a search found.
  void ShowResult(const StepFindResult& found, FindFrom direction);

  // Asked to search the box's text.
  std::function<void(FindFrom direction)> find;
  // Closed with Escape or its button.
  std::function<void()> closed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Close();

  QLineEdit* box_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace t7366::ui
