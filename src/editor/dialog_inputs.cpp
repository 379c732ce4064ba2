/*
 * Copies what each parameter dialog needs out of the main window into that dialog's inputs struct,
 * reading the form and never changing it. The dialogs then work on these plain values alone, so
 * each function is meant to be called as its dialog opens.
 */
#include "editor/dialog_inputs.h"

namespace t7366 {

dialogs::LimitsDialogInputs LimitsInputs(const MainForm& form) {
  dialogs::LimitsDialogInputs inputs;
  const MultiList& levels = form.TCHList[kTchPowerLevels];
  // The loop stops at the shorter of the two lengths, so a list with more or fewer rows than power
  // limits is never read past its end. Rows it does not reach stay false.
  for (std::size_t j = 0; j < inputs.power_level_selected.size() && j < levels.selected.size();
       ++j) {
    inputs.power_level_selected[j] = levels.selected[j] != 0;
  }
  for (std::size_t i = 0; i < inputs.meas_checked.size(); ++i) {
    inputs.meas_checked[i] = IsChecked(form.ChkMeas[i]);
  }
  inputs.decimal_separator = form.decimal_separator;
  inputs.step_name = form.TestName.text;
  return inputs;
}

dialogs::TextDialogInputs TextInputs(const MainForm& form) {
  dialogs::TextDialogInputs inputs;
  inputs.text_context = form.TextContext;
  for (std::size_t i = 0; i < inputs.call_checked.size(); ++i) {
    inputs.call_checked[i] = IsChecked(form.ChkCall[i]);
  }
  inputs.decimal_separator = form.decimal_separator;
  inputs.step_name = form.TestName.text;
  return inputs;
}

dialogs::BerDialogInputs BerInputs(const MainForm& form) {
  dialogs::BerDialogInputs inputs;
  inputs.bler = form.BerDialogBler;
  inputs.model_row = form.set.model;
  inputs.system_one = form.OptSystem[kSystem850_900].value;
  inputs.decimal_separator = form.decimal_separator;
  inputs.step_name = form.TestName.text;
  return inputs;
}

}  // namespace t7366
