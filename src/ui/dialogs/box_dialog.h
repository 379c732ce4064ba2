// The machinery the four dialogs share on Qt: boxes checked when they lose
// the focus and Enter acting as Tab (ui/common/box_focus.h), the range
// message, the focus returned to a box, OK and Cancel, and the cyan
// highlight.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/dialogs/box_check.h"
#include "model/out_of_memory.h"
#include "ui/common/box_focus.h"
#include "ui/common/qt_text.h"

class QHBoxLayout;
class QPushButton;
class QLabel;
class QLineEdit;

namespace t7366::ui {

// Windows-1252 text to Qt and back: ToQt and FromQt of ui/common/qt_text.h.

// Shows a parameter dialog modally over a copy of the step's texts, after
// its opening message if it has one. The copy replaces the texts only when
// OK stored, so that a dialog stopped half way leaves them as they were.
// `make` builds the dialog (a BoxDialog) over the copy; a null dialog shows
// nothing. Returns whether OK stored.
bool ExecOverCopy(QWidget* parent, std::string& current_step_texts,
                  const std::function<std::unique_ptr<QDialog>(std::string&)>& make);

class BoxDialog : public QDialog {
  Q_OBJECT

 public:
  struct Callbacks {
    // A box lost the focus to another control of the dialog.
    std::function<dialogs::DialogStep(int box)> leave;
    // OK was clicked. focused_box: the box with the focus, -1 none.
    // check_failed: this click's press already ran the focused box's check,
    // which failed (the message has been shown).
    std::function<dialogs::DialogStep(int focused_box, bool check_failed)> ok;
    // Cancel, Escape or the window frame.
    std::function<void()> cancel;
    // Writes the logic's texts into the widgets.
    std::function<void()> render;
  };

  explicit BoxDialog(QWidget* parent);

  Callbacks callbacks;
  // A message to show before the dialog opens (the text capacity).
  std::optional<MessageBoxSpec> opening_message;

  // Keeps data the callbacks refer to alive as long as the dialog.
  void KeepAlive(std::shared_ptr<void> data) { owned_.push_back(std::move(data)); }

  // Registers a QLineEdit or QPlainTextEdit as box `id`.
  void AddBox(int id, QWidget* box);
  QWidget* Box(int id) const;
  // A one-line box registered as `id` whose user edits are copied into the
  // logic's `text`; width 0 leaves the width to the layout.
  QLineEdit* AddLineBox(int id, std::string& text, const QString& name, int width);
  // OK ("OKCancel_0") and Cancel ("OKCancel_1") at the right of a row.
  QHBoxLayout* MakeButtonRow(std::string_view ok_caption, std::string_view cancel_caption);
  // Writes the logic's texts into the one-line boxes registered as 0..n-1.
  void SyncLineBoxes(std::span<const dialogs::DialogBox> boxes);
  // The box that has the focus, -1 when none.
  int FocusedBox() const;
  // Carries out a logic step: render, message, focus, close.
  void Apply(const dialogs::DialogStep& step);

  // Runs a user's action in the dialog. An action that runs out of memory
  // ends there: the dialog says so and closes without storing anything.
  template <typename Action>
  void Guard(Action&& action) {
    RunUnlessOutOfMemory(std::forward<Action>(action), [this] { StopOutOfMemory(); });
  }

  // Cyan background for a highlighted box.
  static void SetHighlighted(QWidget* box, bool highlighted);

 protected:
  void done(int result) override;

 private:
  void StopOutOfMemory();
  void SetButtons(QPushButton* ok, QPushButton* cancel);
  void OkClicked();
  void FocusBox(int id);
  void BoxLeft(int id, QWidget* now);

  std::vector<std::shared_ptr<void>> owned_;
  BoxFocusFilter* focus_filter_ = nullptr;
  std::map<QObject*, int> box_ids_;
  std::map<int, QWidget*> boxes_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool closing_ = false;
  bool refocusing_ = false;
  bool checking_ = false;
  bool ok_press_check_failed_ = false;
};

// A label for a box; its access key ("&") focuses the box.
QLabel* MakeLabel(std::string_view cp1252, QWidget* buddy, QWidget* parent);

}  // namespace t7366::ui
