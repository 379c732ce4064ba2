#include "editor/dialogs/limits_dialog.h"

#include "model/step_record.h"

namespace t7366::dialogs {
namespace {

constexpr int kTimingAdvanceLimit = 6;  // MSLimit(6)
constexpr std::string_view kTimingAdvanceDefault = "3.69";

constexpr std::array<BoxRange, kMeasLimitCount> kMeasRanges = {{
    {"0", 1, 10},
    {"##0.0", 0, 100},
    {"#0.0", 0, 25},
    {"#####0", 0, 200000},
    {"0", 0, 20},
    {"0", 0, 10},
    {"0.00", 0, 20},
    {"0", 0, 7},
}};

constexpr std::array<std::string_view, kMeasLimitCount> kMeasLabels = {
    "Avg. Count",    "Peak Vector",  "RMS Vector",   "Frequency",
    "Burst Len +/-", "Rx-Level +/-", "Tim.Adv. +/-", "Rx-Quality <="};

// "\xB5" is the micro sign.
constexpr std::array<std::string_view, kMeasLimitCount> kMeasUnits = {"",      "deg", "deg",   "Hz",
                                                                      "\xB5s", "dB",  "\xB5s", ""};

// ChkMeas option -> the MSLimit box it is limited by.
struct MeasHighlight {
  int meas_option;
  int limit;
};
constexpr std::array<MeasHighlight, 7> kMeasHighlights = {{{kRmsVector, 2},
                                                           {kPeakVector, 1},
                                                           {kFrequency, 3},
                                                           {kBurstLen, 4},
                                                           {kRxLevel, 5},
                                                           {kRxQual, 7},
                                                           {kTimingAdvance, 6}}};

std::string PowerLabel(int j) {
  const int level = TchRowToNumber(j);
  // Levels 10 and 11 have no blank before "+/-".
  const std::string_view gap = (level == 10 || level == 11) ? "" : " ";
  return "Level " + std::to_string(level) + std::string(gap) + "+/-";
}

void StoreAll(const LimitsDialog& dialog, std::string& texts) {
  for (int box = 0; box < kLimitBoxCount; ++box) {
    SetStepText(texts, LimitBoxField(box), dialog.boxes[static_cast<std::size_t>(box)].text);
  }
}

// EndForm: stores and closes only after a passing check with OK pending.
void EndForm(LimitsDialog& dialog, DialogStep& step, std::string& texts) {
  if (step.result != kInRange || !dialog.ok_pending) return;
  StoreAll(dialog, texts);
  dialog.closed = true;
  dialog.ok_pending = false;
  step.closed = true;
  step.stored = true;
}

}  // namespace

BoxRange LimitBoxRange(int box) {
  if (box < kPowerLimitCount) return {"0.0", 0, 6};
  return kMeasRanges[static_cast<std::size_t>(box - kPowerLimitCount)];
}

int LimitBoxField(int box) {
  if (box < 20) return box + 10;
  if (box < kPowerLimitCount) return box - 20 + 64;
  return box - kPowerLimitCount + 30;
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
  for (int j = 0; j < kPowerLimitCount; ++j) {
    const auto i = static_cast<std::size_t>(j);
    dialog.labels[i] = PowerLabel(j);
    dialog.units[i] = "dB";
    dialog.boxes[i].highlighted = inputs.power_level_selected[i];
  }
  for (int k = 0; k < kMeasLimitCount; ++k) {
    const auto i = static_cast<std::size_t>(MeasLimitBox(k));
    dialog.labels[i] = kMeasLabels[static_cast<std::size_t>(k)];
    dialog.units[i] = kMeasUnits[static_cast<std::size_t>(k)];
  }
  for (int box = 0; box < kLimitBoxCount; ++box) {
    dialog.boxes[static_cast<std::size_t>(box)].text =
        GetStepText(current_step_texts, LimitBoxField(box));
  }
  // A stored timing advance tolerance outside its range opens as 3.69.
  const int ta = MeasLimitBox(kTimingAdvanceLimit);
  std::string& ta_text = dialog.boxes[static_cast<std::size_t>(ta)].text;
  if (CheckBoxRange(ta_text, LimitBoxRange(ta), false, ta, dialog.decimal_separator).result !=
      kInRange) {
    ta_text = kTimingAdvanceDefault;
  }
  for (const MeasHighlight& h : kMeasHighlights) {
    if (inputs.meas_checked[static_cast<std::size_t>(h.meas_option)]) {
      dialog.boxes[static_cast<std::size_t>(MeasLimitBox(h.limit))].highlighted = true;
    }
  }
  return dialog;
}

DialogStep LeaveLimitBox(LimitsDialog& dialog, int box, std::string& current_step_texts) {
  if (dialog.closed || box < 0 || box >= kLimitBoxCount) return {};
  DialogStep step = CheckBoxRange(dialog.boxes[static_cast<std::size_t>(box)].text,
                                  LimitBoxRange(box), true, box, dialog.decimal_separator);
  EndForm(dialog, step, current_step_texts);
  return step;
}

DialogStep PressLimitsOk(LimitsDialog& dialog, bool focus_in_box, std::string& current_step_texts) {
  DialogStep step;
  if (dialog.closed) return step;
  dialog.ok_pending = true;
  if (focus_in_box) {
    step.check_focused_box = true;
    return step;
  }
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
  for (int box = 0; box < kPowerLimitCount; ++box) SetStepText(texts, LimitBoxField(box), "2.0");
  const std::array<std::string_view, kMeasLimitCount> meas = {"3", "20.0", "5.0",  "90",
                                                              "2", "3",    "3.69", "4"};
  for (int k = 0; k < kMeasLimitCount; ++k) {
    SetStepText(texts, LimitBoxField(MeasLimitBox(k)), meas[static_cast<std::size_t>(k)]);
  }
  return texts;
}

}  // namespace t7366::dialogs
