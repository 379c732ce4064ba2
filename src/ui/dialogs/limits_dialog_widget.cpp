// The limits dialog on Qt: power tolerances in two columns on the left,
// measurement limits on the right.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {
namespace {

using dialogs::kLimitBoxCount;
using dialogs::kMeasLimitCount;
using dialogs::kPowerLimitCount;
using dialogs::LimitsDialog;

constexpr int kPowerRowsPerColumn = 12;
constexpr int kBoxWidth = 80;

QLineEdit* MakeLimitBox(BoxDialog* window, LimitsDialog& logic, int box, const char* name,
                        int index) {
  auto* edit = new QLineEdit(window);
  edit->setObjectName(QString("%1_%2").arg(name).arg(index));
  edit->setFixedWidth(kBoxWidth);
  const auto i = static_cast<std::size_t>(box);
  edit->setText(ToQt(logic.boxes[i].text));
  BoxDialog::SetHighlighted(edit, logic.boxes[i].highlighted);
  QObject::connect(edit, &QLineEdit::textEdited, window,
                   [&logic, i](const QString& text) { logic.boxes[i].text = FromQt(text); });
  window->AddBox(box, edit);
  return edit;
}

void AddRow(QGridLayout* grid, int row, int column, QWidget* label, QWidget* box, QWidget* unit) {
  grid->addWidget(label, row, column);
  grid->addWidget(box, row, column + 1);
  grid->addWidget(unit, row, column + 2);
}

}  // namespace

std::unique_ptr<QDialog> MakeLimitsDialog(QWidget* parent,
                                          const dialogs::LimitsDialogInputs& inputs,
                                          std::string& current_step_texts) {
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic =
      std::make_shared<LimitsDialog>(dialogs::OpenLimitsDialog(current_step_texts, inputs));
  BoxDialog* w = window.get();
  w->setWindowTitle(ToQt(logic->title));

  auto* power = new QGroupBox(ToQt(logic->power_caption), w);
  auto* power_grid = new QGridLayout(power);
  for (int j = 0; j < kPowerLimitCount; ++j) {
    const auto i = static_cast<std::size_t>(j);
    QLineEdit* edit = MakeLimitBox(w, *logic, dialogs::PowerLimitBox(j), "PLLimit", j);
    QLabel* label = MakeLabel(logic->labels[i], edit, power);
    label->setObjectName(QString("PLLabel_%1").arg(j));
    AddRow(power_grid, j % kPowerRowsPerColumn, (j / kPowerRowsPerColumn) * 3, label, edit,
           MakeLabel(logic->units[i], nullptr, power));
  }
  power_grid->setColumnMinimumWidth(3, 12);

  auto* measurements = new QGroupBox(ToQt(logic->measurements_caption), w);
  auto* meas_grid = new QGridLayout(measurements);
  for (int k = 0; k < kMeasLimitCount; ++k) {
    const int box = dialogs::MeasLimitBox(k);
    const auto i = static_cast<std::size_t>(box);
    QLineEdit* edit = MakeLimitBox(w, *logic, box, "MSLimit", k);
    QLabel* label = MakeLabel(logic->labels[i], edit, measurements);
    label->setObjectName(QString("MSLabel_%1").arg(k));
    AddRow(meas_grid, k, 0, label, edit, MakeLabel(logic->units[i], nullptr, measurements));
  }
  meas_grid->setRowStretch(kMeasLimitCount, 1);

  auto* ok = new QPushButton(ToQt(logic->ok_caption), w);
  ok->setObjectName("OKCancel_0");
  auto* cancel = new QPushButton(ToQt(logic->cancel_caption), w);
  cancel->setObjectName("OKCancel_1");
  w->SetButtons(ok, cancel);

  auto* groups = new QHBoxLayout;
  groups->addWidget(power);
  groups->addWidget(measurements, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* outer = new QVBoxLayout(w);
  outer->addLayout(groups);
  outer->addLayout(buttons);

  std::string* texts = &current_step_texts;
  LimitsDialog* d = logic.get();
  w->callbacks.leave = [d, texts](int box) { return dialogs::LeaveLimitBox(*d, box, *texts); };
  w->callbacks.ok = [d, texts](int focused_box, bool check_failed) {
    dialogs::DialogStep step = dialogs::PressLimitsOk(*d, focused_box >= 0 || check_failed, *texts);
    // The check of this press already failed: OK stays pending, the focus
    // stays in the box.
    if (check_failed) step.check_focused_box = false;
    return step;
  };
  w->callbacks.cancel = [d] { dialogs::CancelLimitsDialog(*d); };
  w->callbacks.render = [w, d] {
    for (int box = 0; box < kLimitBoxCount; ++box) {
      if (auto* edit = qobject_cast<QLineEdit*>(w->Box(box))) {
        BoxDialog::SyncText(edit, d->boxes[static_cast<std::size_t>(box)].text);
      }
    }
  };
  w->KeepAlive(logic);
  return window;
}

bool ShowLimitsDialog(QWidget* parent, const dialogs::LimitsDialogInputs& inputs,
                      std::string& current_step_texts) {
  const std::unique_ptr<QDialog> dialog = MakeLimitsDialog(parent, inputs, current_step_texts);
  return dialog->exec() == QDialog::Accepted;
}

std::unique_ptr<QDialog> MakeSampleLimitsDialog(QWidget* parent) {
  auto texts = std::make_shared<std::string>(dialogs::SampleLimitsTexts());
  std::unique_ptr<QDialog> dialog = MakeLimitsDialog(parent, dialogs::SampleLimitsInputs(), *texts);
  auto* window = static_cast<BoxDialog*>(dialog.get());
  window->KeepAlive(texts);
  return dialog;
}

}  // namespace t7366::ui
