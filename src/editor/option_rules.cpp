#include "editor/option_rules.h"

#include <string>

namespace t7366 {
namespace {

bool Checked(const CheckBox& box) {
  return box.value == 1;
}

void ShowMessageOk(MainForm& form, std::string text) {
  MessageBoxSpec box;
  box.text = std::move(text);
  form.ui->ShowMessage(box);
}

}  // namespace

void ShowTimingAdvance(MainForm& form, bool shown) {
  form.TxtSetting[kTimingAdvanceBits].visible = shown;
  form.Label[kLabelBits].visible = shown;
}

void ShowOptionsForConnection(MainForm& form, int connection) {
  const bool packet = connection == kGprsAttach;
  auto& meas = form.ChkMeas;
  for (int i : {kRxLevel, kRxQual, kBerFer}) meas[static_cast<std::size_t>(i)].visible = !packet;
  form.BtnText[kBtnBer].visible = !packet && Checked(meas[kBerFer]);
  for (int i : {kAudioLoop, kAudioLoopFr, kAudioLoopEfr}) {
    meas[static_cast<std::size_t>(i)].visible = !packet;
  }
  form.BtnText[kBtnAudioText].visible =
      !packet &&
      (Checked(meas[kAudioLoop]) || Checked(meas[kAudioLoopFr]) || Checked(meas[kAudioLoopEfr]));
  meas[kTimingAdvance].visible = !packet;
  ShowTimingAdvance(form, !packet && Checked(meas[kTimingAdvance]));
  meas[kBlerUsf].visible = packet;
  meas[kBlerBcs].visible = packet;
  form.BtnText[kBtnBler].visible = packet && (Checked(meas[kBlerUsf]) || Checked(meas[kBlerBcs]));
  form.OptULSlot[kOneTxSlot].visible = packet;
  form.OptULSlot[kTwoTxSlots].visible = packet;

  if (connection == kVgcsCallFromMobile || connection == kVgcsCallFromBase) {
    form.ChkRelease[kReleaseFromMobile].caption = "Emergency Call from Base";
    form.BtnText[kBtnReleaseText].visible = false;
  } else {
    form.ChkRelease[kReleaseFromMobile].caption = "Release from Mobile";
    form.BtnText[kBtnReleaseText].visible = Checked(form.ChkRelease[kReleaseFromMobile]);
  }
}

bool UpdateBcchFrame(MainForm& form) {
  bool any_call = false;
  for (const CheckBox& box : form.ChkCall) any_call = any_call || Checked(box);
  form.Frame[kFrameSelectBcch].enabled = any_call;
  for (int i = 0; i < kBcchCount; ++i) {
    if (!any_call) SetCheck(form, CheckArray::kBcch, i, 0);
    form.ChkBCCH[static_cast<std::size_t>(i)].enabled = any_call;
  }
  return any_call;
}

void ApplyModelAvailability(MainForm& form, int model) {
  if (model < 0 || model >= kTesterModelCount) return;
  auto disable_calls = [&form](std::initializer_list<int> indexes) {
    for (int i : indexes) form.ChkCall[static_cast<std::size_t>(i)].enabled = false;
  };
  switch (model) {
    case kModel7150:
      disable_calls({kDataCallFromMobile, kDataCallFromBase, kSmsCallFromMobile, kSmsCallFromBase,
                     kGprsAttach, kVgcsCallFromMobile, kVgcsCallFromBase});
      form.ChkRelease[kGprsDetach].enabled = false;
      form.ChkMeas[kTimingAdvance].enabled = false;
      break;
    case kModel7250:
      disable_calls({kGprsAttach, kVgcsCallFromMobile, kVgcsCallFromBase});
      form.ChkRelease[kGprsDetach].enabled = false;
      break;
    case kModel7250R:
      disable_calls({kGprsAttach});
      form.ChkRelease[kGprsDetach].enabled = false;
      break;
    default:
      disable_calls({kVgcsCallFromMobile, kVgcsCallFromBase});
      break;
  }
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
  std::string text = box.text;
  const RangeResult result = NormalizeNumber(text, format, low, high, form.decimal_separator);
  if (result == kInRange) {
    box.text = std::move(text);
  } else if (report) {
    ShowMessageOk(form, RangeMessage(low, high));
    form.ui->FocusControl({"TxtSetting", index});
  }
  return result;
}

int ChkMainFrmTxt(MainForm& form, int index) {
  int result = 0;
  switch (index) {
    case kRfLevel:
      result = CheckRange(form, kRfLevel, "###0.0", static_cast<float>(CurrentRfLevelMin(form)),
                          static_cast<float>(CurrentRfLevelMax(form)), true);
      break;
    case kBcchPowerLevel:
      if (CheckRange(form, kBcchPowerLevel, "0", 29, 31, false) != kInRange &&
          CheckRange(form, kBcchPowerLevel, "0", 0, 19, false) != kInRange) {
        ShowMessageOk(form, "Insert value between 0 and 19 or 29 and 31");
        form.ui->FocusControl({"TxtSetting", kBcchPowerLevel});
        result = 1;
      }
      break;
    case kTimingAdvanceBits:
      result = CheckRange(form, kTimingAdvanceBits, "0", 0, 63, true);
      break;
    case kRepeatFactor:
      result = CheckRange(form, kRepeatFactor, "0", 0, 255, true);
      break;
    case kWaitTime:
      result = CheckRange(form, kWaitTime, "0", 0, 10, true);
      break;
    default:
      break;
  }
  if (result != 0 && form.TestList.list_index != form.CurrentStepIndex) {
    SetTestListIndex(form, form.CurrentStepIndex);
  }
  return result;
}

bool ErrMainFrmTxt(MainForm& form) {
  bool invalid = false;
  for (int i = 0; i < kSettingCount; ++i) invalid = ChkMainFrmTxt(form, i) != 0 || invalid;
  return invalid;
}

}  // namespace t7366
