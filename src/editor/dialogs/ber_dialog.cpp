#include "editor/dialogs/ber_dialog.h"

#include "model/step_record.h"

namespace t7366::dialogs {
namespace {

// Field bases of the value kinds k (1 level, 2 first limit, 3 second limit):
// index k + 3 in BER/FER mode, 3 - k in BLER mode.
constexpr std::array<int, 7> kFieldBases = {90, 82, 74, 0, 40, 48, 56};

int FieldBase(bool bler, int kind) {
  return kFieldBases[static_cast<std::size_t>(bler ? 3 - kind : kind + 3)];
}

constexpr float kLevelLow = -117;

}  // namespace

int BerBoxField(bool bler, int box) {
  if (box < 0 || box >= kBerBoxCount) return 0;
  if (box < BerSampleBox(0)) {
    const int kind = box / kBerLevelCount + 1;
    return FieldBase(bler, kind) + box % kBerLevelCount;
  }
  const int s = box - BerSampleBox(0);
  if (s == 0) return bler ? 68 : 67;
  if (s == 2 && bler) return 72;
  return 0;
}

BoxRange BerBoxRange(const BerDialog& dialog, int box) {
  if (box < BerLimitBox(0)) return {"###0.0", kLevelLow, dialog.level_high};
  if (box < BerSampleBox(0)) return {"0.00", 0, 99.99f};
  switch (box - BerSampleBox(0)) {
    case 0:
      return dialog.bler ? BoxRange{"0", 100, 5000} : BoxRange{"0", 500, 100000};
    case 1:
      return {"0", 1, 2};
    default:
      return {"0", 1, 4};
  }
}

BerDialog OpenBerDialog(std::string_view current_step_texts, const BerDialogInputs& inputs) {
  BerDialog dialog;
  dialog.bler = inputs.bler;
  dialog.title = inputs.bler ? "BLER-USF / BLER-BCS" : "BER/FER";
  dialog.ok_caption = "OK";
  dialog.cancel_caption = "Cancel";
  dialog.decimal_separator = inputs.decimal_separator;
  dialog.level_high = static_cast<float>(RfLevelMax(inputs.model_row, inputs.system_one));
  for (int i = 0; i < kBerLevelCount; ++i) {
    const std::string n = std::to_string(i + 1);
    dialog.labels[static_cast<std::size_t>(BerLevelBox(i))] = "RF-Level-&" + n;
    dialog.units[static_cast<std::size_t>(BerLevelBox(i))] = "dBm";
    dialog.labels[static_cast<std::size_t>(BerLimitBox(i))] =
        (inputs.bler ? "BLER-USF-" : "BER-Err-") + n;
    dialog.units[static_cast<std::size_t>(BerLimitBox(i))] = "%";
    dialog.labels[static_cast<std::size_t>(FerLimitBox(i))] =
        (inputs.bler ? "BLER-BCS-" : "FER-Err-") + n;
    dialog.units[static_cast<std::size_t>(FerLimitBox(i))] = "%";
  }
  dialog.labels[static_cast<std::size_t>(BerSampleBox(0))] = inputs.bler ? "Blocks" : "Samples";
  dialog.labels[static_cast<std::size_t>(BerSampleBox(1))] = "notused UL Slots";
  dialog.labels[static_cast<std::size_t>(BerSampleBox(2))] = "DL Slots";
  for (int box = 0; box < kBerBoxCount; ++box) {
    DialogBox& b = dialog.boxes[static_cast<std::size_t>(box)];
    const int field = BerBoxField(inputs.bler, box);
    b.visible = field > 0;  // the uplink slots box is never stored, so never shown
    if (field > 0) b.text = GetStepText(current_step_texts, field);
  }
  return dialog;
}

DialogStep LeaveBerBox(BerDialog& dialog, int box) {
  if (dialog.closed || box < 0 || box >= kBerBoxCount) return {};
  DialogBox& b = dialog.boxes[static_cast<std::size_t>(box)];
  if (!b.visible) return {};
  return CheckBoxRange(b.text, BerBoxRange(dialog, box), true, box, dialog.decimal_separator);
}

DialogStep PressBerOk(BerDialog& dialog, int focused_box, std::string& current_step_texts) {
  if (dialog.closed) return {};
  if (focused_box >= 0) {
    DialogStep check = LeaveBerBox(dialog, focused_box);
    if (check.result != kInRange) return check;
  }
  for (int box = 0; box < kBerBoxCount; ++box) {
    const int field = BerBoxField(dialog.bler, box);
    if (field > 0) {
      SetStepText(current_step_texts, field, dialog.boxes[static_cast<std::size_t>(box)].text);
    }
  }
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  step.stored = true;
  return step;
}

DialogStep CancelBerDialog(BerDialog& dialog) {
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  return step;
}

BerDialogInputs SampleBerInputs() {
  BerDialogInputs inputs;
  inputs.bler = false;
  inputs.model_row = 1;
  return inputs;
}

std::string SampleBerTexts() {
  std::string texts;
  const std::array<std::string_view, 3> levels = {"-102.0", "-104.0", "-108.0"};
  for (int i = 0; i < 3; ++i) {
    SetStepText(texts, BerBoxField(false, BerLevelBox(i)), levels[static_cast<std::size_t>(i)]);
    SetStepText(texts, BerBoxField(false, BerLimitBox(i)), "2.44");
    SetStepText(texts, BerBoxField(false, FerLimitBox(i)), "0.10");
  }
  SetStepText(texts, BerBoxField(false, BerSampleBox(0)), "10000");
  return texts;
}

}  // namespace t7366::dialogs
