// The BER/FER and BLER dialog on Qt: one row per RF level with its two
// limits, the sample (or block) count and the downlink slots below.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {
namespace {

using dialogs::BerDialog;

// The width passed to AddLineBox for every box in the dialog.
constexpr int kBoxWidth = 80;

}  // namespace

// The dialog logic is kept alive by the window through KeepAlive, so the callbacks can hold a raw
// pointer to it. The ok callback writes through a pointer to current_step_texts, so that string
// must outlive the dialog.
std::unique_ptr<QDialog> MakeBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                                       std::string& current_step_texts) {
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic = std::make_shared<BerDialog>(dialogs::OpenBerDialog(current_step_texts, inputs));
  BoxDialog* w = window.get();
  BerDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));

  auto* grid = new QGridLayout;
  // Each grid column group: the function that maps a level to its box number, and the object-name
  // prefixes of the box, its label and its unit.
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
  // Level i fills row i, and column group c takes grid columns 3c to 3c+2 for label, box and unit.
  // For example, c=2 uses columns 6, 7 and 8.
  for (int i = 0; i < dialogs::kBerLevelCount; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int box = columns[c].box(i);
      const auto b = static_cast<std::size_t>(box);
      QLineEdit* edit = w->AddLineBox(box, d->boxes[b].text,
                                      QString("%1_%2").arg(columns[c].name).arg(i), kBoxWidth);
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
  // The sample boxes sit on the row after sample_row, which stays empty as a gap: sample 0 at grid
  // column 0 and sample 2 at column 3.
  for (int s = 0; s < dialogs::kBerSampleCount; ++s) {
    const int box = dialogs::BerSampleBox(s);
    const auto b = static_cast<std::size_t>(box);
    QLineEdit* edit =
        w->AddLineBox(box, d->boxes[b].text, QString("BERFERsample_%1").arg(s), kBoxWidth);
    QLabel* label = MakeLabel(d->labels[b], edit, w);
    label->setObjectName(QString("TxtSample_%1").arg(s));
    const int col = s == 2 ? 3 : 0;
    // Sample 1 is created with its label but never placed in the grid.
    if (s != 1) {
      grid->addWidget(label, sample_row + 1, col);
      grid->addWidget(edit, sample_row + 1, col + 1);
    }
    // Whether a sample row shows is decided by the dialog logic's box state.
    label->setVisible(d->boxes[b].visible);
    edit->setVisible(d->boxes[b].visible);
  }
  grid->setRowMinimumHeight(sample_row, 8);
  // Minimum widths on the unit columns 2 and 5 keep the column groups apart.
  grid->setColumnMinimumWidth(2, 30);
  grid->setColumnMinimumWidth(5, 30);

  auto* outer = new QVBoxLayout(w);
  outer->addLayout(grid);
  outer->addLayout(w->MakeButtonRow(d->ok_caption, d->cancel_caption));

  std::string* texts = &current_step_texts;
  w->callbacks.leave = [d](int box) { return dialogs::LeaveBerBox(*d, box); };
  // When a box check has failed, OK returns an empty step; otherwise PressBerOk decides and writes
  // the texts.
  w->callbacks.ok = [d, texts](int focused_box, bool check_failed) {
    if (check_failed) return dialogs::DialogStep{};
    return dialogs::PressBerOk(*d, focused_box, *texts);
  };
  w->callbacks.cancel = [d] { dialogs::CancelBerDialog(*d); };
  // Each render copies the logic's box state into the line boxes.
  w->callbacks.render = [w, d] { w->SyncLineBoxes(d->boxes); };
  w->KeepAlive(logic);
  return window;
}

bool ShowBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                   std::string& current_step_texts) {
  // The dialog is built by the factory over the texts that ExecOverCopy passes to it.
  return ExecOverCopy(parent, current_step_texts,
                      [&](std::string& texts) { return MakeBerDialog(parent, inputs, texts); });
}

// A sample dialog owns its texts in a shared pointer kept alive by the window, because
// MakeBerDialog stores a pointer to them.
std::unique_ptr<QDialog> MakeSampleBerDialog(QWidget* parent, bool bler) {
  auto texts = std::make_shared<std::string>(dialogs::SampleBerTexts());
  dialogs::BerDialogInputs inputs = dialogs::SampleBerInputs();
  inputs.bler = bler;
  std::unique_ptr<QDialog> dialog = MakeBerDialog(parent, inputs, *texts);
  // The cast holds because MakeBerDialog always returns a BoxDialog.
  auto* window = static_cast<BoxDialog*>(dialog.get());
  window->KeepAlive(texts);
  return dialog;
}

}  // namespace t7366::ui
