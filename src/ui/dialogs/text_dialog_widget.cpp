// The text entry dialog on Qt: subject, the multi-line text, the context's
// softkey, ID, class or VGCS boxes and the input kind.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {
namespace {

using dialogs::kMultiLineBox;
using dialogs::kTextBoxCount;
using dialogs::TextDialog;

// Where the cursor goes after an edit was changed: behind what was kept of
// the insertion, i.e. before the unchanged tail.
int CursorAfterEdit(const std::string& typed, const std::string& result) {
  // Counts the characters that typed and result share at their ends. For example, typed "ab1c" and
  // result "abc" share "c", so tail is 1 and the cursor goes to 3 - 1 = 2, just after "ab", where
  // the rejected "1" was.
  std::size_t tail = 0;
  while (tail < typed.size() && tail < result.size() &&
         typed[typed.size() - 1 - tail] == result[result.size() - 1 - tail]) {
    ++tail;
  }
  return static_cast<int>(result.size() - tail);
}

// Runs a user's edit through the dialog's typing rules; writes the text
// back into the widget when the rules changed it.
void EditLine(TextDialog& d, int box, QLineEdit* edit, const QString& text) {
  const auto i = static_cast<std::size_t>(box);
  const std::string typed = FromQt(text);
  // EditTextBox gets the box's old text and the typed one and returns the text the box may hold.
  const std::string result = dialogs::EditTextBox(d, box, d.boxes[i].text, typed);
  // The second comparison covers text whose trip to Windows-1252 and back differs from what the
  // widget holds; the widget is rewritten then too.
  if (result == typed && ToQt(result) == text) return;
  // The blocker keeps setText from signalling and running the edit handling again on its own
  // output.
  const QSignalBlocker block(edit);
  edit->setText(ToQt(result));
  edit->setCursorPosition(CursorAfterEdit(typed, result));
}

void EditMultiLine(TextDialog& d, QPlainTextEdit* edit) {
  const QString text = edit->toPlainText();
  const std::string typed = FromQt(text);
  // The old text is read from boxes[1], the slot the layout below also gives the multi-line box.
  const std::string result = dialogs::EditTextBox(d, kMultiLineBox, d.boxes[1].text, typed);
  if (result == typed && ToQt(result) == text) return;
  // Without the blocker, setPlainText would emit textChanged and call EditMultiLine again on its
  // own result.
  const QSignalBlocker block(edit);
  edit->setPlainText(ToQt(result));
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(CursorAfterEdit(typed, result));
  edit->setTextCursor(cursor);
}

}  // namespace

std::unique_ptr<QDialog> MakeTextDialog(QWidget* parent, const dialogs::TextDialogInputs& inputs,
                                        std::string& current_step_texts) {
  std::optional<TextDialog> opened = dialogs::OpenTextDialog(current_step_texts, inputs);
  // A context the logic does not open gives a null dialog, which ExecOverCopy reports as not
  // stored.
  if (!opened) return nullptr;
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic = std::make_shared<TextDialog>(std::move(*opened));
  BoxDialog* w = window.get();
  TextDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));

  // Every id gets a widget, hidden ones included, so the ids registered with AddBox stay aligned
  // with d->boxes.
  std::array<QWidget*, kTextBoxCount> boxes{};
  for (int box = 0; box < kTextBoxCount; ++box) {
    const auto i = static_cast<std::size_t>(box);
    if (box == kMultiLineBox) {
      auto* edit = new QPlainTextEdit(w);
      edit->setPlainText(ToQt(d->boxes[i].text));
      edit->setMinimumSize(420, 110);
      QObject::connect(edit, &QPlainTextEdit::textChanged, w,
                       [w, d, edit] { w->Guard([&] { EditMultiLine(*d, edit); }); });
      boxes[i] = edit;
    } else {
      auto* edit = new QLineEdit(ToQt(d->boxes[i].text), w);
      QObject::connect(edit, &QLineEdit::textEdited, w, [w, d, box, edit](const QString& text) {
        w->Guard([&] { EditLine(*d, box, edit, text); });
      });
      boxes[i] = edit;
    }
    boxes[i]->setObjectName(QString("Tbox_%1").arg(box));
    boxes[i]->setVisible(d->boxes[i].visible);
    w->AddBox(box, boxes[i]);
  }

  std::array<QLabel*, dialogs::kTextLabelCount> labels{};
  for (int k = 0; k < dialogs::kTextLabelCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // A label with no text is never created and stays null. Labels past the box count get no
    // buddy.
    if (d->labels[i].empty()) continue;
    labels[i] = MakeLabel(d->labels[i], k < kTextBoxCount ? boxes[i] : nullptr, w);
    labels[i]->setObjectName(QString("Label_%1").arg(k));
    labels[i]->setVisible(d->label_visible[i]);
  }
  auto* hint = new QLabel(ToQt(d->hint), w);
  hint->setObjectName("Hint");
  hint->setWordWrap(true);
  hint->setVisible(!d->hint.empty());

  auto* input_frame = new QGroupBox(ToQt(d->input_frame_caption), w);
  input_frame->setObjectName("InputFrame");
  auto* input_layout = new QHBoxLayout(input_frame);
  std::array<QRadioButton*, 2> options{};
  for (std::size_t o = 0; o < options.size(); ++o) {
    options[o] = new QRadioButton(ToQt(d->input_options[o]), input_frame);
    options[o]->setObjectName(QString("InputOpt_%1").arg(o));
    input_layout->addWidget(options[o]);
  }
  // Button 1 is the text input. Only its toggled signal is watched, because the two buttons are
  // exclusive, so checking button 0 unchecks button 1.
  options[d->input_text_selected ? 1 : 0]->setChecked(true);
  QObject::connect(options[1], &QRadioButton::toggled, w,
                   [d](bool checked) { d->input_text_selected = checked; });
  input_frame->setVisible(d->input_frame_visible);

  auto* grid = new QGridLayout;
  grid->addWidget(labels[0], 0, 0);
  grid->addWidget(boxes[0], 0, 1, 1, 3);
  grid->addWidget(labels[1], 1, 0, 1, 4);
  grid->addWidget(boxes[1], 2, 0, 1, 4);
  grid->addWidget(hint, 3, 0, 1, 4);
  grid->addWidget(labels[9], 4, 0, 1, 4);
  grid->addWidget(labels[2], 5, 0);
  grid->addWidget(boxes[2], 5, 1);
  grid->addWidget(labels[3], 5, 2);
  grid->addWidget(boxes[3], 5, 3);
  grid->addWidget(labels[4], 6, 0);
  grid->addWidget(boxes[4], 6, 1);
  grid->addWidget(labels[5], 6, 2);
  grid->addWidget(boxes[5], 6, 3);
  grid->addWidget(input_frame, 7, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* outer = new QVBoxLayout(w);
  outer->addLayout(grid);
  outer->addStretch(1);
  outer->addLayout(w->MakeButtonRow(d->ok_caption, d->cancel_caption));

  std::string* texts = &current_step_texts;
  // Leaving a box runs its check without the step texts; only OK is given them.
  w->callbacks.leave = [d](int box) { return dialogs::LeaveTextBox(*d, box); };
  w->callbacks.ok = [d, texts](int focused_box, bool check_failed) {
    // This press's check already failed and showed its message, so the click returns a default
    // step instead of pressing OK in the logic.
    if (check_failed) return dialogs::DialogStep{};
    return dialogs::PressTextOk(*d, focused_box, *texts);
  };
  w->callbacks.cancel = [d] { dialogs::CancelTextDialog(*d); };
  w->callbacks.render = [w, d] { w->SyncLineBoxes(d->boxes); };
  // ExecOverCopy reads this before exec, so the capacity message appears ahead of the dialog.
  w->opening_message = d->capacity_message;
  w->KeepAlive(logic);
  return window;
}

bool ShowTextDialog(QWidget* parent, const dialogs::TextDialogInputs& inputs,
                    std::string& current_step_texts) {
  return ExecOverCopy(parent, current_step_texts,
                      [&](std::string& texts) { return MakeTextDialog(parent, inputs, texts); });
}

std::unique_ptr<QDialog> MakeSampleTextDialog(QWidget* parent) {
  // The sample texts are owned by the dialog, because the OK callback keeps a pointer to them.
  auto texts = std::make_shared<std::string>(dialogs::SampleTextTexts());
  std::unique_ptr<QDialog> dialog = MakeTextDialog(parent, dialogs::SampleTextInputs(), *texts);
  static_cast<BoxDialog*>(dialog.get())->KeepAlive(texts);
  return dialog;
}

}  // namespace t7366::ui
