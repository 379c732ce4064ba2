/*
 * Sets which step controls of the main window show and are enabled, from the connection type, the
 * checked connect options and the tester model, and range-checks the numeric setting boxes. The
 * visibility functions keep no state and follow the check boxes as they are at the call.
 * ChkMainFrmTxt takes a setting's range from kSettingFields, the model and the GSM system and
 * hands it to CheckRange; ErrMainFrmTxt runs it over every setting.
 */
#include "editor/option_rules.h"

#include <string>

#include "model/step_fields.h"

namespace t7366 {
namespace {

// A setting's failed check, with the box and the step it is about.
void ShowMessageOk(MainForm& form, std::string text, int setting) {
  // The second line of the box names the setting, with its unit, and the step in TestName.
  const SettingField& field = kSettingFields[static_cast<std::size_t>(setting)];
  MessageBoxSpec box;
  box.text = std::move(text);
  box.informative_text = BoxOfStep(field.name, field.unit, form.TestName.text);
  form.ui->ShowMessage(box);
}

}  // namespace

void ShowTimingAdvance(MainForm& form, bool shown) {
  form.TxtSetting[kTimingAdvanceBits].visible = shown;
  form.Label[kLabelBits].visible = shown;
}

void ShowOptionsForConnection(MainForm& form, int connection) {
  // Only a GPRS attach counts as packet, so -1 for no connection shows the circuit options.
  const bool packet = connection == kGprsAttach;
  auto& meas = form.ChkMeas;
  for (int i : {kRxLevel, kRxQual, kBerFer}) meas[static_cast<std::size_t>(i)].visible = !packet;
  // A text button shows only while its option both shows and is checked, so a hidden option that
  // keeps its check also hides its button.
  form.BtnText[kBtnBer].visible = !packet && IsChecked(meas[kBerFer]);
  for (int i : {kAudioLoop, kAudioLoopFr, kAudioLoopEfr}) {
    meas[static_cast<std::size_t>(i)].visible = !packet;
  }
  form.BtnText[kBtnAudioText].visible =
      !packet && (IsChecked(meas[kAudioLoop]) || IsChecked(meas[kAudioLoopFr]) ||
                  IsChecked(meas[kAudioLoopEfr]));
  meas[kTimingAdvance].visible = !packet;
  ShowTimingAdvance(form, !packet && IsChecked(meas[kTimingAdvance]));
  meas[kBlerUsf].visible = packet;
  meas[kBlerBcs].visible = packet;
  form.BtnText[kBtnBler].visible =
      packet && (IsChecked(meas[kBlerUsf]) || IsChecked(meas[kBlerBcs]));
  form.OptULSlot[kOneTxSlot].visible = packet;
  form.OptULSlot[kTwoTxSlots].visible = packet;

  // Either VGCS direction relabels release option 0 and hides its text button whatever its check;
  // any other connection restores the caption.
  if (connection == kVgcsCallFromMobile || connection == kVgcsCallFromBase) {
    form.ChkRelease[kReleaseFromMobile].caption = "Emergency Call from Base";
    form.BtnText[kBtnReleaseText].visible = false;
  } else {
    form.ChkRelease[kReleaseFromMobile].caption = "Release from Mobile";
    form.BtnText[kBtnReleaseText].visible = IsChecked(form.ChkRelease[kReleaseFromMobile]);
  }
}

bool UpdateBcchFrame(MainForm& form) {
  bool any_call = false;
  for (const CheckBox& box : form.ChkCall) any_call = any_call || IsChecked(box);
  form.Frame[kFrameSelectBcch].enabled = any_call;
  // Without a connect option each BCCH box is unchecked as well as disabled, so a disabled box is
  // never left checked.
  for (int i = 0; i < kBcchCount; ++i) {
    if (!any_call) SetCheck(form, CheckArray::kBcch, i, 0);
    form.ChkBCCH[static_cast<std::size_t>(i)].enabled = any_call;
  }
  return any_call;
}

void ApplyModelAvailability(MainForm& form, int model) {
  // An out-of-range model changes nothing.
  if (model < 0 || model >= kTesterModelCount) return;
  // Control i is paired with table row i, so each table lists its options in the order of its
  // control array.
  const auto disable_missing = [model](auto& controls, const auto& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (!ModelOffers(table[i].models, model)) controls[i].enabled = false;
    }
  };
  disable_missing(form.ChkCall, kCallOptions);
  disable_missing(form.ChkRelease, kReleaseOptions);
  disable_missing(form.ChkMeas, kMeasOptions);
  disable_missing(form.OptFail, kFailOptions);
  disable_missing(form.OptULSlot, kSlotOptions);
  // The BCCH boxes follow the connect options (UpdateBcchFrame).
  form.BtnSettings[kBtnParameter].visible = model == kModel7250R;
}

int CurrentRfLevelMin(const MainForm& form) {
  return RfLevelMin(form.set.model, form.set.system == kSystem850_900);
}
int CurrentRfLevelMax(const MainForm& form) {
  return RfLevelMax(form.set.model, form.set.system == kSystem850_900);
}

RangeResult CheckRange(MainForm& form, int index, std::string_view format, float low, float high,
                       bool report) {
  TextBox& box = form.TxtSetting[static_cast<std::size_t>(index)];
  if (box.text.empty()) return kInRange;
  // The check works on a copy: a failing value stays as typed, and only a passing one is replaced
  // by its normalised form.
  std::string text = box.text;
  const RangeResult result = NormalizeNumber(text, format, low, high, form.decimal_separator);
  if (result == kInRange) {
    box.text = std::move(text);
  } else if (report) {
    ShowMessageOk(form, RangeMessage(low, high), index);
    form.ui->FocusControl({"TxtSetting", index});
  }
  return result;
}

SettingCheck ChkMainFrmTxt(MainForm& form, int index) {
  if (index < 0 || index >= kSettingCount) return SettingCheck::kValid;
  const SettingField& setting = kSettingFields[static_cast<std::size_t>(index)];
  if (setting.range.format.empty()) return SettingCheck::kValid;
  const NumberRange range = RangeFor(setting.range, setting.model_limits, form.set.model,
                                     form.set.system == kSystem850_900);
  bool valid;
  if (setting.alternative.format.empty()) {
    valid = CheckRange(form, index, range.format, range.low, range.high, true) == kInRange;
  } else {
    // Either range will do; the message names both.
    const NumberRange& other = setting.alternative;
    // The alternative is tried first and the main range only when it fails; both run silently so
    // that the single message naming both is shown instead.
    valid = CheckRange(form, index, other.format, other.low, other.high, false) == kInRange ||
            CheckRange(form, index, range.format, range.low, range.high, false) == kInRange;
    if (!valid) {
      ShowMessageOk(form, std::string(setting.message), index);
      form.ui->FocusControl({"TxtSetting", index});
    }
  }
  // On a failure the selection goes back to the loaded step, so the highlighted row is the step
  // the failing box belongs to.
  if (!valid && form.TestList.list_index != form.CurrentStepIndex) {
    SetTestListIndex(form, form.CurrentStepIndex);
  }
  return valid ? SettingCheck::kValid : SettingCheck::kInvalid;
}

SettingCheck ErrMainFrmTxt(MainForm& form) {
  bool invalid = false;
  for (int i = 0; i < kSettingCount; ++i) {
    // The call comes first so that every setting is checked and shows its message, even after an
    // earlier one failed.
    invalid = ChkMainFrmTxt(form, i) == SettingCheck::kInvalid || invalid;
  }
  return invalid ? SettingCheck::kInvalid : SettingCheck::kValid;
}

}  // namespace t7366
