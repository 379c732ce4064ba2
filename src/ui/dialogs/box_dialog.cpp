/*
 * Runs the machinery the parameter dialogs share: boxes registered by id, OK and Cancel, and the
 * steps the dialog logic returns. A focus filter reports each box that loses the focus to BoxLeft,
 * and each key press, which clears the pending OK-check flag. OK clicks go to OkClicked. Both
 * paths ask a logic callback for a DialogStep and hand it to Apply, which renders, shows a
 * message, moves the focus and may close. The flags closing_, refocusing_ and checking_ keep these
 * paths from re-entering one another while a message box or a focus change runs, and every user
 * action goes through Guard.
 */
#include "ui/dialogs/box_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/names.h"
#include "ui/common/message_box.h"
#include "ui/common/widget_sync.h"

namespace t7366::ui {

// The dialog edits a copy. The swap moves it into the caller's texts only on Accepted, so every
// early return leaves current_step_texts untouched.
bool ExecOverCopy(QWidget* parent, std::string& current_step_texts,
                  const std::function<std::unique_ptr<QDialog>(std::string&)>& make) {
  std::string texts = current_step_texts;
  const std::unique_ptr<QDialog> dialog = make(texts);
  if (!dialog) return false;
  // make must build a BoxDialog, as this cast relies on it. The opening message is shown before
  // exec, so it appears ahead of the dialog window.
  const auto* box = static_cast<const BoxDialog*>(dialog.get());
  if (box->opening_message) ExecMessageBox(parent, *box->opening_message);
  if (dialog->exec() != QDialog::Accepted) return false;
  current_step_texts.swap(texts);
  return true;
}

QLabel* MakeLabel(std::string_view cp1252, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(ToQt(cp1252), parent);
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

BoxDialog::BoxDialog(QWidget* parent) : QDialog(parent), focus_filter_(new BoxFocusFilter(this)) {
  setModal(true);
  // A key press clears ok_press_check_failed_, so the flag set by BoxLeft reaches an OK click only
  // when no key came in between.
  focus_filter_->key_pressed = [this](int) { ok_press_check_failed_ = false; };
  focus_filter_->leave = [this](int id, QWidget* now) { BoxLeft(id, now); };
}

// closing_ makes a second out-of-memory stop return at once, and it also keeps done() from calling
// the cancel callback. If the message itself runs out of memory, the empty handler skips it and
// the dialog still rejects.
void BoxDialog::StopOutOfMemory() {
  if (closing_) return;
  closing_ = true;
  RunUnlessOutOfMemory(
      [this] { ExecMessageBox(this, dialogs::OkMessage(std::string(kDialogOutOfMemoryText))); },
      [] {});
  reject();
}

// Two maps are kept: boxes_ lets an id find its widget for Box and FocusBox, and box_ids_ lets the
// focus widget find its id for FocusedBox.
void BoxDialog::AddBox(int id, QWidget* box) {
  box_ids_[box] = id;
  boxes_[id] = box;
  focus_filter_->CheckOnLeave(box, id);
}

QWidget* BoxDialog::Box(int id) const {
  const auto it = boxes_.find(id);
  return it == boxes_.end() ? nullptr : it->second;
}

QLineEdit* BoxDialog::AddLineBox(int id, std::string& text, const QString& name, int width) {
  auto* edit = new QLineEdit(ToQt(text), this);
  edit->setObjectName(name);
  if (width > 0) edit->setFixedWidth(width);
  // The lambda holds a reference to the logic's text, so that string must outlive the edit. Only
  // user edits (textEdited) are copied back, so SyncText writing the widget does not feed back
  // into the logic.
  connect(edit, &QLineEdit::textEdited, this,
          [this, &text](const QString& typed) { Guard([&] { text = FromQt(typed); }); });
  AddBox(id, edit);
  return edit;
}

QHBoxLayout* BoxDialog::MakeButtonRow(std::string_view ok_caption,
                                      std::string_view cancel_caption) {
  auto* ok = new QPushButton(ToQt(ok_caption), this);
  ok->setObjectName("OKCancel_0");
  auto* cancel = new QPushButton(ToQt(cancel_caption), this);
  cancel->setObjectName("OKCancel_1");
  SetButtons(ok, cancel);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// Box i is paired with boxes[i] by position, so the line boxes must be registered with ids 0..n-1.
// Ids whose widget is not a QLineEdit are skipped.
void BoxDialog::SyncLineBoxes(std::span<const dialogs::DialogBox> boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (auto* edit = qobject_cast<QLineEdit*>(Box(static_cast<int>(i)))) {
      SyncText(edit, boxes[i].text);
    }
  }
}

void BoxDialog::SetButtons(QPushButton* ok, QPushButton* cancel) {
  ok_ = ok;
  cancel_ = cancel;
  connect(ok_, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

// The result is the application's focus widget looked up by id, so it is -1 whenever the focus is
// on OK, on Cancel or outside the dialog.
int BoxDialog::FocusedBox() const {
  const auto it = box_ids_.find(QApplication::focusWidget());
  return it == box_ids_.end() ? -1 : it->second;
}

void BoxDialog::SetHighlighted(QWidget* box, bool highlighted) {
  QPalette palette = box->palette();
  if (highlighted) {
    palette.setColor(QPalette::Base, QColor(dialogs::kHighlightRed, dialogs::kHighlightGreen,
                                            dialogs::kHighlightBlue));
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
  } else {
    // The application palette for this widget's class replaces both colours set in the highlighted
    // case.
    palette = QApplication::palette(box);
  }
  box->setPalette(palette);
}

void BoxDialog::FocusBox(int id) {
  QWidget* box = Box(id);
  if (box == nullptr) return;
  // refocusing_ stays on while setFocus runs, so the box losing the focus here does not start
  // BoxLeft and a second check.
  refocusing_ = true;
  box->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
  refocusing_ = false;
}

void BoxDialog::Apply(const dialogs::DialogStep& step) {
  if (callbacks.render) callbacks.render();
  if (step.message) {
    ExecMessageBox(this, *step.message);
    activateWindow();  // back from the message box
  }
  if (step.focus_box >= 0) FocusBox(step.focus_box);
  // Moving the focus to OK makes the focused box lose it. When Apply was called from OkClicked,
  // that runs the box's leave check through BoxLeft; inside BoxLeft, checking_ stops it.
  if (step.check_focused_box && ok_ != nullptr) ok_->setFocus(Qt::OtherFocusReason);
  // closing_ is set before accept or reject, so done() does not report a close chosen by a step as
  // a cancel.
  if (step.closed) {
    closing_ = true;
    if (step.stored) {
      accept();
    } else {
      reject();
    }
  }
}

void BoxDialog::OkClicked() {
  if (closing_ || !callbacks.ok) return;
  // The flag is read and cleared together, so one failed check counts for one click only.
  const bool check_failed = ok_press_check_failed_;
  ok_press_check_failed_ = false;
  Guard([&] { Apply(callbacks.ok(FocusedBox(), check_failed)); });
}

void BoxDialog::BoxLeft(int id, QWidget* now) {
  // checking_ blocks a nested BoxLeft while Apply shows a message or moves the focus during this
  // check.
  if (closing_ || refocusing_ || checking_ || !callbacks.leave) return;
  // A move to Cancel does not check the box, so that Cancel always closes
  // the dialog.
  if (now == cancel_) return;
  checking_ = true;
  Guard([&] {
    const dialogs::DialogStep step = callbacks.leave(id);
    Apply(step);
    // The flag is remembered only for an out-of-range check on a move to OK that did not close the
    // dialog. The OK click that follows then gets check_failed true.
    ok_press_check_failed_ = step.result != kInRange && now == ok_ && !closing_;
  });
  checking_ = false;
}

void BoxDialog::done(int result) {
  // A close counts as a cancel only when no step and no out-of-memory stop started it: Cancel,
  // Escape or the window frame, all arriving as Rejected.
  if (!closing_ && result == QDialog::Rejected && callbacks.cancel) callbacks.cancel();
  closing_ = true;
  QDialog::done(result);
}

}  // namespace t7366::ui
