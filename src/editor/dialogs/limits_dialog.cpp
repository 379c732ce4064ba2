/*
 * Builds the limits dialog from the step's text fields, highlights the boxes that matter for the
 * chosen power levels and measurements, checks a box when it is left, and stores all boxes
 * together. OK works in two stages. PressLimitsOk sets ok_pending, and with the focus in a box the
 * store waits for that box's leaving check. EndForm then stores and closes only if that check
 * passed. Boxes 0..22 map to PLLimit fields and boxes 23..30 to MSLimit fields.
 */
#include "editor/dialogs/limits_dialog.h"

#include "model/step_fields.h"
#include "model/step_record.h"

namespace t7366::dialogs {
namespace {

// A stored timing advance tolerance outside its range opens as this.
constexpr std::string_view kTimingAdvanceDefault = "3.69";

// ChkMeas option -> the field of the limit it is measured against.
struct MeasHighlight {
  int meas_option;
  int field;
};
// Opening looks up each entry's field box directly, so the order of the entries makes no
// difference.
constexpr std::array<MeasHighlight, 7> kMeasHighlights = {
    {{kRmsVector, kRmsVectorLimitField},
     {kPeakVector, kPeakVectorLimitField},
     {kFrequency, kFrequencyLimitField},
     {kBurstLen, kBurstLenToleranceField},
     {kRxLevel, kRxLevelToleranceField},
     {kRxQual, kRxQualLimitField},
     {kTimingAdvance, kTimingAdvanceToleranceField}}};

// All 31 boxes are written, changed or not.
void StoreAll(const LimitsDialog& dialog, std::string& texts) {
  for (int box = 0; box < kLimitBoxCount; ++box) {
    SetStepText(texts, LimitBoxField(box), dialog.boxes[static_cast<std::size_t>(box)].text);
  }
}

// EndForm: stores and closes only after a passing check with OK pending.
void EndForm(LimitsDialog& dialog, DialogStep& step, std::string& texts) {
  // A failed check leaves ok_pending set, so the next box that passes its leaving check completes
  // the pending OK.
  if (step.result != kInRange || !dialog.ok_pending) return;
  StoreAll(dialog, texts);
  dialog.closed = true;
  dialog.ok_pending = false;
  step.closed = true;
  step.stored = true;
}

}  // namespace

BoxRange LimitBoxRange(int box) {
  const TextFieldInfo field = DescribeTextField(LimitBoxField(box));
  // A box whose field has no family gets a default-constructed range.
  return field.family != nullptr ? field.family->range : BoxRange{};
}

int LimitBoxField(int box) {
  if (box < 0 || box >= kLimitBoxCount) return 0;
  // Box 25, for example, maps to MSLimit index 25 - 23 = 2.
  if (box < kPowerLimitCount) return TextFieldOfBox(StepDialog::kLimits, "PLLimit", box);
  return TextFieldOfBox(StepDialog::kLimits, "MSLimit", box - kPowerLimitCount);
}

LimitsDialog OpenLimitsDialog(std::string_view current_step_texts,
                              const LimitsDialogInputs& inputs) {
  LimitsDialog dialog;
  dialog.title = "Limits";
  dialog.power_caption = "Limits Power Level";
  dialog.measurements_caption = "Limits Measurements";
  dialog.ok_caption = "OK";
  dialog.cancel_caption = "Cancel";
  dialog.decimal_separator = inputs.decimal_separator;
  dialog.step_name = inputs.step_name;
  for (int box = 0; box < kLimitBoxCount; ++box) {
    const auto i = static_cast<std::size_t>(box);
    const TextFieldInfo field = DescribeTextField(LimitBoxField(box));
    dialog.labels[i] = field.label;
    dialog.units[i] = field.family->unit;
    dialog.boxes[i].text = GetStepText(current_step_texts, field.number);
  }
  for (int j = 0; j < kPowerLimitCount; ++j) {
    dialog.boxes[static_cast<std::size_t>(j)].highlighted =
        inputs.power_level_selected[static_cast<std::size_t>(j)];
  }
  // A stored timing advance tolerance outside its range opens as 3.69.
  const int ta = MeasLimitBox(DescribeTextField(kTimingAdvanceToleranceField).box);
  std::string& ta_text = dialog.boxes[static_cast<std::size_t>(ta)].text;
  // The check runs without a report, so a bad stored value is replaced silently. A value that
  // passes is normalised and written back, and an empty text passes and stays empty.
  if (CheckBoxRange(ta_text, LimitBoxRange(ta), false, ta, dialog.decimal_separator).result !=
      kInRange) {
    ta_text = kTimingAdvanceDefault;
  }
  // These highlights are added on top of the power-level ones; opening only ever sets highlights,
  // never clears them.
  for (const MeasHighlight& h : kMeasHighlights) {
    if (inputs.meas_checked[static_cast<std::size_t>(h.meas_option)]) {
      const int box = MeasLimitBox(DescribeTextField(h.field).box);
      dialog.boxes[static_cast<std::size_t>(box)].highlighted = true;
    }
  }
  return dialog;
}

DialogStep LeaveLimitBox(LimitsDialog& dialog, int box, std::string& current_step_texts) {
  if (dialog.closed || box < 0 || box >= kLimitBoxCount) return {};
  const auto i = static_cast<std::size_t>(box);
  DialogStep step =
      CheckBoxRange(dialog.boxes[i].text, LimitBoxRange(box), true, box, dialog.decimal_separator);
  SayWhichBox(step, BoxOfStep(dialog.labels[i], dialog.units[i], dialog.step_name));
  EndForm(dialog, step, current_step_texts);
  return step;
}

DialogStep PressLimitsOk(LimitsDialog& dialog, bool focus_in_box, std::string& current_step_texts) {
  DialogStep step;
  if (dialog.closed) return step;
  // ok_pending is set before the focus test so that the leaving check the front end triggers can
  // finish the OK through EndForm.
  dialog.ok_pending = true;
  if (focus_in_box) {
    step.check_focused_box = true;
    return step;
  }
  // With no box focused, the step's default result kInRange lets EndForm store and close at once.
  EndForm(dialog, step, current_step_texts);
  return step;
}

DialogStep CancelLimitsDialog(LimitsDialog& dialog) {
  dialog.closed = true;
  dialog.ok_pending = false;
  DialogStep step;
  step.closed = true;
  return step;
}

// Selects power levels 5 and 20 and three measurements, which highlights their boxes.
LimitsDialogInputs SampleLimitsInputs() {
  LimitsDialogInputs inputs;
  inputs.power_level_selected[5] = true;
  inputs.power_level_selected[20] = true;
  inputs.meas_checked[kRmsVector] = true;
  inputs.meas_checked[kFrequency] = true;
  inputs.meas_checked[kTimingAdvance] = true;
  return inputs;
}

std::string SampleLimitsTexts() {
  std::string texts;
  // Every power limit gets "2.0", then each of the eight measurement limits its own value.
  for (int box = 0; box < kPowerLimitCount; ++box) SetStepText(texts, LimitBoxField(box), "2.0");
  const std::array<std::string_view, kMeasLimitCount> meas = {"3", "20.0", "5.0",  "90",
                                                              "2", "3",    "3.69", "4"};
  for (int k = 0; k < kMeasLimitCount; ++k) {
    SetStepText(texts, LimitBoxField(MeasLimitBox(k)), meas[static_cast<std::size_t>(k)]);
  }
  return texts;
}

}  // namespace t7366::dialogs
