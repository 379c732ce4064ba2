/*
 * Keeps the main window's step controls consistent: the call, release, measurement and BCCH click
 * handlers clear the options that exclude the clicked one and show or hide the text buttons of
 * checked options. Model and system changes store the shown step, then walk every row through
 * SetTestListIndex, adjusting and clamping its settings, store the last row and go back to the
 * step shown before. StepLoading and MeasClickActive make handlers return early while checks are
 * being set, and a setting that failed its check blocks row clicks until the same field passes
 * again.
 */
#include "editor/interlocks.h"

#include <string>

#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/band_plan.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// The connect options other than Location Update exclude each other; an
// unchecked option leaves the connection of the steps above in force.
void UpdateConnection(MainForm& form, int index) {
  // Checked, the clicked option is the connection; unchecked, the connection falls back to
  // whatever is in force from the row above the selected one.
  int connection;
  if (IsChecked(form.ChkCall[static_cast<std::size_t>(index)])) {
    for (int i = 0; i < kCallCount; ++i) {
      if (i != kLocationUpdate && i != index &&
          IsChecked(form.ChkCall[static_cast<std::size_t>(i)])) {
        SetCheck(form, CheckArray::kCall, i, 0);
      }
    }
    connection = index;
  } else {
    connection = ConnectionInForce(form, form.TestList.list_index - 1).first;
  }
  ShowOptionsForConnection(form, connection);
}

// Model and system walks: an RF level outside the limits is set to the limit
// it crossed, as a whole number.
void ClampRfLevel(MainForm& form) {
  // The limits come from the current model; with limits 0 and 13, a text of 20.5 becomes "13",
  // since std::to_string gets the int limit.
  const int low = CurrentRfLevelMin(form);
  const int high = CurrentRfLevelMax(form);
  const RangeResult result = CheckRange(form, kRfLevel, "###0.0", static_cast<float>(low),
                                        static_cast<float>(high), false);
  if (result == kBelowRange) form.TxtSetting[kRfLevel].text = std::to_string(low);
  if (result == kAboveRange) form.TxtSetting[kRfLevel].text = std::to_string(high);
}

// The TCH lists a GSM system offers, nothing selected.
void FillTchLists(MainForm& form, int system) {
  MultiList& channels = form.TCHList[kTchChannels];
  // Every selection flag is reset to zero with the list sized to its items, so no stale selection
  // of another system survives.
  channels.items = FixedChannelRows(system);
  channels.selected.assign(channels.items.size(), 0);
  MultiList& levels = form.TCHList[kTchPowerLevels];
  levels.items.clear();
  // The power level list always has kTchPowerLevelRows entries, labelled with the number
  // TchRowToNumber gives each row.
  for (int row = 0; row < kTchPowerLevelRows; ++row) {
    levels.items.push_back(std::to_string(TchRowToNumber(row)));
  }
  levels.selected.assign(levels.items.size(), 0);
}

void ShowBcchChoices(MainForm& form, int system) {
  form.Frame[kFrameSelectBcch].visible = BcchFrameVisible(system);
  for (int i = 0; i < kBcchCount; ++i) {
    CheckBox& box = form.ChkBCCH[static_cast<std::size_t>(i)];
    box.caption = BcchCaption(system, i);
    box.visible = BcchBoxVisible(system, i);
  }
}

}  // namespace

// Sets the option values directly rather than through the click handler, so no row walk runs and
// the rows are not marked modified.
void ShowGsmSystem(MainForm& form, int system) {
  if (system < 1 || system > kLastGsmSystem) return;
  for (std::size_t i = 0; i < form.OptSystem.size(); ++i) {
    form.OptSystem[i].value = static_cast<int>(i) == system;
  }
  form.set.system = system;
  FillTchLists(form, system);
  ShowBcchChoices(form, system);
}

void ChkCall_Click(MainForm& form, int index) {
  if (index < 0 || index >= kCallCount) return;
  // Location Update cannot stay checked while GPRS Attach is; it still takes part in no exclusion
  // with the other connect options.
  if (index == kLocationUpdate) {
    if (IsChecked(form.ChkCall[kGprsAttach])) SetCheck(form, CheckArray::kCall, kLocationUpdate, 0);
    UpdateBcchFrame(form);
    return;
  }
  if (index == kGprsAttach) {
    SetCheck(form, CheckArray::kCall, kLocationUpdate, 0);
    // In Go/NoGo mode an attach is always detached in the same step.
    if (form.set.model == kModel7252GprsGoNoGo) {
      // Detach mirrors Attach's value, then the release handler runs so the other release options
      // and the release text button follow.
      SetCheck(form, CheckArray::kRelease, kGprsDetach, form.ChkCall[kGprsAttach].value);
      ChkRelease_Click(form, kGprsDetach);
    }
  }
  UpdateConnection(form, index);
  form.BtnText[kBtnConnectText].visible = IsChecked(form.ChkCall[static_cast<std::size_t>(index)]);
  UpdateBcchFrame(form);
}

void ChkRelease_Click(MainForm& form, int index) {
  if (index < 0 || index >= kReleaseCount) return;
  // In Go/NoGo mode Detach cannot differ from Attach, whatever the click set.
  if (form.set.model == kModel7252GprsGoNoGo && index == kGprsDetach) {
    SetCheck(form, CheckArray::kRelease, kGprsDetach, form.ChkCall[kGprsAttach].value);
  }
  if (IsChecked(form.ChkRelease[static_cast<std::size_t>(index)])) {
    for (int i = 0; i < kReleaseCount; ++i) {
      if (i != index && IsChecked(form.ChkRelease[static_cast<std::size_t>(i)])) {
        SetCheck(form, CheckArray::kRelease, i, 0);
      }
    }
  }
  // The release text button never shows when the release-from-mobile box is captioned for an
  // emergency call.
  if (form.ChkRelease[kReleaseFromMobile].caption.find("Emergency") == std::string::npos) {
    form.BtnText[kBtnReleaseText].visible = IsChecked(form.ChkRelease[kReleaseFromMobile]);
  } else {
    form.BtnText[kBtnReleaseText].visible = false;
  }
}

void ChkMeas_Click(MainForm& form, int index) {
  // Returns at once while a click is already being handled, so nothing reached from the SetCheck
  // calls below runs this handler again.
  if (form.MeasClickActive) return;
  form.MeasClickActive = true;
  auto& meas = form.ChkMeas;
  switch (index) {
    case kAudioLoop:
    case kAudioLoopFr:
    case kAudioLoopEfr: {
      // The audio loops exclude each other.
      form.BtnText[kBtnAudioText].visible = IsChecked(meas[static_cast<std::size_t>(index)]);
      for (int i : {kAudioLoop, kAudioLoopFr, kAudioLoopEfr})
        SetCheck(form, CheckArray::kMeas, i, 0);
      if (form.BtnText[kBtnAudioText].visible) SetCheck(form, CheckArray::kMeas, index, 1);
      break;
    }
    case kBerFer:
      form.BtnText[kBtnBer].visible = IsChecked(meas[kBerFer]);
      break;
    case kQuestionBox:
      form.BtnText[kBtnQuestionText].visible = IsChecked(meas[kQuestionBox]);
      break;
    case kInputBox:
      form.BtnText[kBtnInputText].visible = IsChecked(meas[kInputBox]);
      break;
    case kTimingAdvance:
      ShowTimingAdvance(form, IsChecked(meas[kTimingAdvance]));
      break;
    case kBlerUsf:
    case kBlerBcs:
      form.BtnText[kBtnBler].visible = IsChecked(meas[kBlerUsf]) || IsChecked(meas[kBlerBcs]);
      break;
    default:
      break;
  }
  form.MeasClickActive = false;
}

void ChkBCCH_Click(MainForm& form, int index) {
  if (index < 0 || index >= kBcchCount) return;
  // The channel list is rebuilt on every click; clearing the other boxes only happens when the
  // clicked one ended checked and no step is loading, and StepLoading is set meanwhile so those
  // clears return early here.
  RebuildChannelList(form);
  if (form.StepLoading || !IsChecked(form.ChkBCCH[static_cast<std::size_t>(index)])) return;
  form.StepLoading = true;
  for (int i = 0; i < kBcchCount; ++i) {
    if (i != index) SetCheck(form, CheckArray::kBcch, i, 0);
  }
  form.StepLoading = false;
}

void TestSet_Click(MainForm& form) {
  if (form.StepLoading) return;
  const int shown = form.CurrentStepIndex;
  // Stores the shown step first so its edits are part of the walk.
  StoreStep(form, shown);
  for (int k = 0; k < RowCount(form); ++k) {
    SetTestListIndex(form, k);
    ApplyModelAvailability(form, form.set.model);
    ClampRfLevel(form);
  }
  StoreStep(form, form.CurrentStepIndex);
  // The walk ends with the step shown before it (none when none was), loaded
  // again as the new model allows it.
  SetTestListIndex(form, shown);
  // Every row may have changed, so the set counts as modified even if none did.
  form.set.modified = true;
}

void OptSystem_Click(MainForm& form, int index) {
  if (form.StepLoading || index < 1 || index > kLastGsmSystem) return;
  const int shown = form.CurrentStepIndex;
  StoreStep(form, shown);

  // Filled before the walk so each row is visited with the new system's lists.
  FillTchLists(form, index);

  for (int k = 0; k < RowCount(form); ++k) {
    SetTestListIndex(form, k);
    // The single band systems have channel rows 0..2 only.
    if (index <= kSystem1900) {
      std::string& text = form.TxtSetting[kTchChannels].text;
      const std::size_t found = text.find(" 3 ");
      // Keeps the text up to and including the blank before the entry.
      if (found != std::string::npos) text.resize(found + 1);
    }
    ClampRfLevel(form);
  }
  // The walk ends with the step shown before it (none when none was).
  StoreStep(form, form.CurrentStepIndex);
  // With no rows there is no step to return to, so the selection is left as it is.
  if (RowCount(form) > 0) SetTestListIndex(form, shown);

  ShowBcchChoices(form, index);
  // Reloads the shown step after the BCCH choices change so its boxes match the new system.
  LoadStep(form, form.CurrentStepIndex);
  form.set.modified = true;
}

void TCHList_Click(MainForm& form, int index) {
  if (form.StepLoading || (index != kTchChannels && index != kTchPowerLevels)) return;
  const MultiList& list = form.TCHList[static_cast<std::size_t>(index)];
  std::string text;
  for (std::size_t j = 0; j < list.selected.size(); ++j) {
    // Entries are written in row order, each with a leading blank, and one blank closes the text:
    // rows 0 and 2 give " a b " with a and b from TchRowToNumber; nothing selected gives " ".
    if (list.selected[j] != 0) text += " " + std::to_string(TchRowToNumber(static_cast<int>(j)));
  }
  text += " ";
  form.TxtSetting[static_cast<std::size_t>(index)].text = std::move(text);
}

SettingCheck TxtSetting_LostFocus(MainForm& form, int index) {
  // An index outside the settings counts as valid and changes nothing.
  if (index < 0 || index >= kSettingCount) return SettingCheck::kValid;
  const SettingCheck check = ChkMainFrmTxt(form, index);
  if (check == SettingCheck::kInvalid) {
    form.invalid_setting = index;
  } else if (form.invalid_setting == index) {
    form.invalid_setting = -1;
  }
  return check;
}

void ClickTestListRow(MainForm& form, int row) {
  if (form.invalid_setting >= 0) {
    // The highlight goes back to the step shown, as a plain assignment: the
    // step is not stored or loaded again.
    form.TestList.list_index = form.CurrentStepIndex;
    return;
  }
  SetTestListIndex(form, row);
}

void TestList_Click(MainForm& form) {
  // Stores before CurrentStepIndex moves; in the other order the edits would be written into the
  // newly selected row.
  StoreStep(form, form.CurrentStepIndex);
  form.CurrentStepIndex = form.TestList.list_index;
  LoadStep(form, form.CurrentStepIndex);
}

void TestName_Change(MainForm& form) {
  // Each change of the name is stored into the current step at once.
  StoreStep(form, form.CurrentStepIndex);
}

void TestSetName_Change(MainForm& form) {
  form.set.modified = true;
}

}  // namespace t7366
