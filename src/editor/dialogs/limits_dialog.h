// The limits dialog: power tolerances per power control level and eight
// measurement limits of the loaded step, kept in its step text fields.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "editor/dialogs/box_check.h"
#include "model/step_options.h"

namespace t7366::dialogs {

inline constexpr int kPowerLimitCount = 23;  // PLLimit(0..22)
inline constexpr int kMeasLimitCount = 8;    // MSLimit(0..7)
inline constexpr int kLimitBoxCount = kPowerLimitCount + kMeasLimitCount;

// Box ids: PLLimit(j) is j, MSLimit(k) is kPowerLimitCount + k.
constexpr int PowerLimitBox(int j) {
  return j;
}
constexpr int MeasLimitBox(int k) {
  return kPowerLimitCount + k;
}

// What the main window hands over.
struct LimitsDialogInputs {
  std::array<bool, kPowerLimitCount> power_level_selected{};  // TCHList(kTchPowerLevels) rows
  std::array<bool, kMeasCount> meas_checked{};                // ChkMeas
  char decimal_separator = '.';
  std::string step_name;  // TestName, for the messages
};

struct LimitsDialog {
  std::string title;
  std::string power_caption;         // Label2(8)
  std::string measurements_caption;  // Label2(0)
  std::array<DialogBox, kLimitBoxCount> boxes;
  std::array<std::string, kLimitBoxCount> labels;  // PLLabel, then MSLabel
  std::array<std::string, kLimitBoxCount> units;   // dBs, then munits (empty: none)
  std::string ok_caption;
  std::string cancel_caption;
  bool ok_pending = false;
  bool closed = false;
  char decimal_separator = '.';
  std::string step_name;
};

// The format and range of a box.
BoxRange LimitBoxRange(int box);

// The step text field a box is stored in.
int LimitBoxField(int box);

// Opening: fills the boxes from the fields, applies the timing advance rule
// and highlights the boxes of selected power levels and checked measurements.
LimitsDialog OpenLimitsDialog(std::string_view current_step_texts,
                              const LimitsDialogInputs& inputs);

// Leaving a box: its check (with the message on failure), then the store
// and close when OK is pending and the check passed.
DialogStep LeaveLimitBox(LimitsDialog& dialog, int box, std::string& current_step_texts);

// OK. With the focus in a box the step asks the front end to move the focus
// to OK, whose leaving check then completes the OK; otherwise all boxes are
// stored and the dialog closes.
DialogStep PressLimitsOk(LimitsDialog& dialog, bool focus_in_box, std::string& current_step_texts);

// Cancel or closing by the window frame: nothing is stored.
DialogStep CancelLimitsDialog(LimitsDialog& dialog);

// A dialog with sample data, for pictures of the window.
LimitsDialogInputs SampleLimitsInputs();
std::string SampleLimitsTexts();

}  // namespace t7366::dialogs
