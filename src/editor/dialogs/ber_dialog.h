// The BER/FER and BLER dialog: RF levels, two limits per level and the
// sample or block count of the step's bit or block error rate loop.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "editor/dialogs/box_check.h"

namespace t7366::dialogs {

inline constexpr int kBerLevelCount = 8;
inline constexpr int kBerSampleCount = 3;  // BERFERsample(0..2)
inline constexpr int kBerBoxCount = 3 * kBerLevelCount + kBerSampleCount;

// Box ids: BERLevel(i) is i, BERLimit(i) 8 + i, FERLimit(i) 16 + i,
// BERFERsample(s) 24 + s.
constexpr int BerLevelBox(int i) {
  return i;
}
constexpr int BerLimitBox(int i) {
  return kBerLevelCount + i;
}
constexpr int FerLimitBox(int i) {
  return 2 * kBerLevelCount + i;
}
constexpr int BerSampleBox(int s) {
  return 3 * kBerLevelCount + s;
}

// What the main window hands over.
struct BerDialogInputs {
  bool bler = false;       // BerDialogBler
  int model_row = 0;       // TestSet.ListIndex
  bool system_one = true;  // OptSystem(1) chosen
  char decimal_separator = '.';
  std::string step_name;  // TestName, for the messages
};

struct BerDialog {
  std::string title;
  bool bler = false;
  std::array<DialogBox, kBerBoxCount> boxes;
  std::array<std::string, kBerBoxCount> labels;  // TxtLevel, TxtLimit, Txt2Limit, TxtSample
  std::array<std::string, kBerBoxCount> units;   // "dBm", "%", none
  std::string ok_caption;
  std::string cancel_caption;
  int model_row = 0;  // the levels' range is the model's and system's
  bool system_one = true;
  bool closed = false;
  char decimal_separator = '.';
  std::string step_name;
};

// The step text field of a box in the dialog's mode; 0 when it is not stored.
int BerBoxField(bool bler, int box);

// The format and range of a box.
BoxRange BerBoxRange(const BerDialog& dialog, int box);

BerDialog OpenBerDialog(std::string_view current_step_texts, const BerDialogInputs& inputs);

// Leaving a box: its range check with the message on failure.
DialogStep LeaveBerBox(BerDialog& dialog, int box);

// OK with the box that has the focus (none: -1): its check runs first; when
// it passes all boxes of the mode are stored and the dialog closes.
DialogStep PressBerOk(BerDialog& dialog, int focused_box, std::string& current_step_texts);

// Cancel: nothing is stored.
DialogStep CancelBerDialog(BerDialog& dialog);

// Sample data for pictures of the window.
BerDialogInputs SampleBerInputs();
std::string SampleBerTexts();

}  // namespace t7366::dialogs
