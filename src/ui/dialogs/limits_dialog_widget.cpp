// The limits dialog on Qt: power tolerances in two columns on the left,
// measurement limits on the right.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {
namespace {

using dialogs::kMeasLimitCount;
using dialogs::kPowerLimitCount;
using dialogs::LimitsDialog;

// At 12 rows a column, power box j goes to row j % 12 and grid column (j / 12) * 3, each column
// holding label, box and unit. For example, j = 13 lands in row 1, column 3.
constexpr int kPowerRowsPerColumn = 12;
// The fixed width of every limit box, in pixels.
constexpr int kBoxWidth = 80;

// One row of a group: label, box, unit; the box is highlighted as the logic
// says.
void AddLimitRow(BoxDialog* window, LimitsDialog& logic, QGridLayout* grid, int box,
                 const QString& name, const QString& label_name, int row, int column) {
  // The box id is also the index into the logic's boxes, labels and units, so those arrays must
  // cover every id used.
  const auto i = static_cast<std::size_t>(box);
  // The edit writes into logic.boxes[i].text by reference. KeepAlive ties that logic to the
  // window, so the reference stays valid as long as the dialog.
  QLineEdit* edit = window->AddLineBox(box, logic.boxes[i].text, name, kBoxWidth);
  BoxDialog::SetHighlighted(edit, logic.boxes[i].highlighted);
  QLabel* label = MakeLabel(logic.labels[i], edit, window);
  label->setObjectName(label_name);
  grid->addWidget(label, row, column);
  grid->addWidget(edit, row, column + 1);
  grid->addWidget(MakeLabel(logic.units[i], nullptr, window), row, column + 2);
}

// A cyan swatch and what the colour means, for the boxes highlighted above.
QLayout* MakeHighlightLegend(QWidget* parent) {
  auto* swatch = new QLabel(parent);
  swatch->setObjectName(QStringLiteral("HighlightSwatch"));
  swatch->setFixedSize(24, 14);
  swatch->setFrameShape(QFrame::Box);
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor(dialogs::kHighlightRed, dialogs::kHighlightGreen,
                                            dialogs::kHighlightBlue));
  swatch->setPalette(palette);
  auto* text = new QLabel(QStringLiteral("highlighted: used by this step's measurements"), parent);
  text->setObjectName(QStringLiteral("HighlightLegend"));
  auto* row = new QHBoxLayout;
  row->addWidget(swatch);
  row->addWidget(text);
  row->addStretch(1);
  return row;
}

}  // namespace

// The leave and OK callbacks keep a pointer to current_step_texts, so the caller must keep that
// string alive while the dialog lives.
std::unique_ptr<QDialog> MakeLimitsDialog(QWidget* parent,
                                          const dialogs::LimitsDialogInputs& inputs,
                                          std::string& current_step_texts) {
  auto window = std::make_unique<BoxDialog>(parent);
  // The logic is shared so that KeepAlive can tie its life to the window, while the callbacks hold
  // only the raw pointer d.
  auto logic =
      std::make_shared<LimitsDialog>(dialogs::OpenLimitsDialog(current_step_texts, inputs));
  BoxDialog* w = window.get();
  LimitsDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));

  auto* power = new QGroupBox(ToQt(d->power_caption), w);
  auto* power_grid = new QGridLayout(power);
  for (int j = 0; j < kPowerLimitCount; ++j) {
    AddLimitRow(w, *d, power_grid, dialogs::PowerLimitBox(j), QString("PLLimit_%1").arg(j),
                QString("PLLabel_%1").arg(j), j % kPowerRowsPerColumn,
                (j / kPowerRowsPerColumn) * 3);
  }
  auto* measurements = new QGroupBox(ToQt(d->measurements_caption), w);
  auto* meas_grid = new QGridLayout(measurements);
  for (int k = 0; k < kMeasLimitCount; ++k) {
    AddLimitRow(w, *d, meas_grid, dialogs::MeasLimitBox(k), QString("MSLimit_%1").arg(k),
                QString("MSLabel_%1").arg(k), k, 0);
  }
  // A stretching row below the last limit keeps the measurement rows packed at the top.
  meas_grid->setRowStretch(kMeasLimitCount, 1);

  auto* groups = new QHBoxLayout;
  groups->addWidget(power);
  // AlignTop keeps the shorter measurements group from being stretched to the power group's
  // height.
  groups->addWidget(measurements, 0, Qt::AlignTop);
  auto* outer = new QVBoxLayout(w);
  outer->addLayout(groups);
  outer->addLayout(MakeHighlightLegend(w));
  outer->addLayout(w->MakeButtonRow(d->ok_caption, d->cancel_caption));

  std::string* texts = &current_step_texts;
  w->callbacks.leave = [d, texts](int box) { return dialogs::LeaveLimitBox(*d, box, *texts); };
  // The focused box is checked on OK when a box has the focus, or when this click's press already
  // found a box out of range.
  w->callbacks.ok = [d, texts](int focused_box, bool check_failed) {
    dialogs::DialogStep step = dialogs::PressLimitsOk(*d, focused_box >= 0 || check_failed, *texts);
    // The check of this press already failed: OK stays pending and the
    // focus stays in the box.
    if (check_failed) step.check_focused_box = false;
    return step;
  };
  w->callbacks.cancel = [d] { dialogs::CancelLimitsDialog(*d); };
  // Render writes d->boxes back into the line boxes registered under ids 0..n-1, in that order.
  w->callbacks.render = [w, d] { w->SyncLineBoxes(d->boxes); };
  w->KeepAlive(logic);
  return window;
}

// ExecOverCopy hands MakeLimitsDialog a copy, so the step's texts change only when OK stores.
bool ShowLimitsDialog(QWidget* parent, const dialogs::LimitsDialogInputs& inputs,
                      std::string& current_step_texts) {
  return ExecOverCopy(parent, current_step_texts,
                      [&](std::string& texts) { return MakeLimitsDialog(parent, inputs, texts); });
}

std::unique_ptr<QDialog> MakeSampleLimitsDialog(QWidget* parent) {
  // The sample texts are owned by the dialog through KeepAlive, because the callbacks keep a
  // pointer to them.
  auto texts = std::make_shared<std::string>(dialogs::SampleLimitsTexts());
  std::unique_ptr<QDialog> dialog = MakeLimitsDialog(parent, dialogs::SampleLimitsInputs(), *texts);
  static_cast<BoxDialog*>(dialog.get())->KeepAlive(texts);
  return dialog;
}

}  // namespace t7366::ui
