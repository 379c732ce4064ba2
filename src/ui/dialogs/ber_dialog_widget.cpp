// The BER/FER and BLER dialog on Qt: one row per RF level with its two
// limits, the sample (or block) count and the downlink slots below.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {
namespace {

using dialogs::BerDialog;

QLineEdit* MakeBerBox(BoxDialog* window, BerDialog& logic, int box, const QString& name) {
  const auto i = static_cast<std::size_t>(box);
  auto* edit = new QLineEdit(ToQt(logic.boxes[i].text), window);
  edit->setObjectName(name);
  edit->setFixedWidth(80);
  QObject::connect(edit, &QLineEdit::textEdited, window,
                   [&logic, i](const QString& text) { logic.boxes[i].text = FromQt(text); });
  window->AddBox(box, edit);
  return edit;
}

}  // namespace

std::unique_ptr<QDialog> MakeBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                                       std::string& current_step_texts) {
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic = std::make_shared<BerDialog>(dialogs::OpenBerDialog(current_step_texts, inputs));
  BoxDialog* w = window.get();
  BerDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));

  auto* grid = new QGridLayout;
  struct Column {
    int (*box)(int);
    const char* name;
    const char* label_name;
    const char* unit_name;
  };
  const std::array<Column, 3> columns = {{
      {dialogs::BerLevelBox, "BERLevel", "TxtLevel", "TxtdBm"},
      {dialogs::BerLimitBox, "BERLimit", "TxtLimit", "TxtPercent"},
      {dialogs::FerLimitBox, "FERLimit", "Txt2Limit", "TxtPercent"},
  }};
  for (int i = 0; i < dialogs::kBerLevelCount; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int box = columns[c].box(i);
      const auto b = static_cast<std::size_t>(box);
      QLineEdit* edit = MakeBerBox(w, *d, box, QString("%1_%2").arg(columns[c].name).arg(i));
      QLabel* label = MakeLabel(d->labels[b], edit, w);
      label->setObjectName(QString("%1_%2").arg(columns[c].label_name).arg(i));
      QLabel* unit = MakeLabel(d->units[b], nullptr, w);
      const int col = static_cast<int>(c) * 3;
      grid->addWidget(label, i, col);
      grid->addWidget(edit, i, col + 1);
      grid->addWidget(unit, i, col + 2);
    }
  }
  // Samples (or blocks) and the downlink slots; the uplink slots box is
  // never stored and stays hidden.
  const int sample_row = dialogs::kBerLevelCount;
  for (int s = 0; s < dialogs::kBerSampleCount; ++s) {
    const int box = dialogs::BerSampleBox(s);
    const auto b = static_cast<std::size_t>(box);
    QLineEdit* edit = MakeBerBox(w, *d, box, QString("BERFERsample_%1").arg(s));
    QLabel* label = MakeLabel(d->labels[b], edit, w);
    label->setObjectName(QString("TxtSample_%1").arg(s));
    const int col = s == 2 ? 3 : 0;
    if (s != 1) {
      grid->addWidget(label, sample_row + 1, col);
      grid->addWidget(edit, sample_row + 1, col + 1);
    }
    label->setVisible(d->boxes[b].visible);
    edit->setVisible(d->boxes[b].visible);
  }
  grid->setRowMinimumHeight(sample_row, 8);
  grid->setColumnMinimumWidth(2, 30);
  grid->setColumnMinimumWidth(5, 30);

  auto* ok = new QPushButton(ToQt(d->ok_caption), w);
  ok->setObjectName("OKCancel_0");
  auto* cancel = new QPushButton(ToQt(d->cancel_caption), w);
  cancel->setObjectName("OKCancel_1");
  w->SetButtons(ok, cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* outer = new QVBoxLayout(w);
  outer->addLayout(grid);
  outer->addLayout(buttons);

  std::string* texts = &current_step_texts;
  w->callbacks.leave = [d](int box) { return dialogs::LeaveBerBox(*d, box); };
  w->callbacks.ok = [d, texts](int focused_box, bool check_failed) {
    if (check_failed) return dialogs::DialogStep{};
    return dialogs::PressBerOk(*d, focused_box, *texts);
  };
  w->callbacks.cancel = [d] { dialogs::CancelBerDialog(*d); };
  w->callbacks.render = [w, d] {
    for (int box = 0; box < dialogs::kBerBoxCount; ++box) {
      if (auto* edit = qobject_cast<QLineEdit*>(w->Box(box))) {
        BoxDialog::SyncText(edit, d->boxes[static_cast<std::size_t>(box)].text);
      }
    }
  };
  w->KeepAlive(logic);
  return window;
}

bool ShowBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                   std::string& current_step_texts) {
  const std::unique_ptr<QDialog> dialog = MakeBerDialog(parent, inputs, current_step_texts);
  return dialog->exec() == QDialog::Accepted;
}

std::unique_ptr<QDialog> MakeSampleBerDialog(QWidget* parent, bool bler) {
  auto texts = std::make_shared<std::string>(dialogs::SampleBerTexts());
  dialogs::BerDialogInputs inputs = dialogs::SampleBerInputs();
  inputs.bler = bler;
  std::unique_ptr<QDialog> dialog = MakeBerDialog(parent, inputs, *texts);
  auto* window = static_cast<BoxDialog*>(dialog.get());
  window->KeepAlive(texts);
  return dialog;
}

}  // namespace t7366::ui
