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

void ShowOptionsForConnection(MainForm& form, int connection) {
  const bool packet = connection == 2;
  auto& meas = form.ChkMeas;
  for (int i : {6, 7, 9}) meas[static_cast<std::size_t>(i)].visible = !packet;
  form.BtnText[0].visible = !packet && Checked(meas[9]);
  for (int i : {0, 13, 14}) meas[static_cast<std::size_t>(i)].visible = !packet;
  form.BtnText[3].visible = !packet && (Checked(meas[0]) || Checked(meas[13]) || Checked(meas[14]));
  meas[15].visible = !packet;
  form.TxtSetting[5].visible = !packet && Checked(meas[15]);
  form.Label[11].visible = form.TxtSetting[5].visible;
  meas[16].visible = packet;
  meas[17].visible = packet;
  form.BtnText[4].visible = packet && (Checked(meas[16]) || Checked(meas[17]));
  form.OptULSlot[0].visible = packet;
  form.OptULSlot[1].visible = packet;

  if (connection == 5 || connection == 6) {
    form.ChkRelease[0].caption = "Emergency Call from Base";
    form.BtnText[2].visible = false;
  } else {
    form.ChkRelease[0].caption = "Release from Mobile";
    form.BtnText[2].visible = Checked(form.ChkRelease[0]);
  }
}

bool UpdateBcchFrame(MainForm& form) {
  bool any_call = false;
  for (const CheckBox& box : form.ChkCall) any_call = any_call || Checked(box);
  form.Frame[7].enabled = any_call;
  for (int i = 0; i < 4; ++i) {
    if (!any_call) SetCheck(form, CheckArray::kBcch, i, 0);
    form.ChkBCCH[static_cast<std::size_t>(i)].enabled = any_call;
  }
  return any_call;
}

void ApplyModelAvailability(MainForm& form, int model) {
  if (model < 0 || model > 4) return;
  auto disable_calls = [&form](std::initializer_list<int> indexes) {
    for (int i : indexes) form.ChkCall[static_cast<std::size_t>(i)].enabled = false;
  };
  switch (model) {
    case 0:
      disable_calls({4, 7, 8, 9, 2, 5, 6});
      form.ChkRelease[2].enabled = false;
      form.ChkMeas[15].enabled = false;
      break;
    case 1:
      disable_calls({2, 5, 6});
      form.ChkRelease[2].enabled = false;
      break;
    case 2:
      disable_calls({2});
      form.ChkRelease[2].enabled = false;
      break;
    default:
      disable_calls({5, 6});
      break;
  }
  form.BtnSettings[1].visible = model == 2;
}

int CurrentRfLevelMin(const MainForm& form) {
  return RfLevelMin(form.set.model, form.set.system == 1);
}
int CurrentRfLevelMax(const MainForm& form) {
  return RfLevelMax(form.set.model, form.set.system == 1);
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
    case 0:
      result = CheckRange(form, 0, "###0.0", static_cast<float>(CurrentRfLevelMin(form)),
                          static_cast<float>(CurrentRfLevelMax(form)), true);
      break;
    case 2:
      if (CheckRange(form, 2, "0", 29, 31, false) != kInRange &&
          CheckRange(form, 2, "0", 0, 19, false) != kInRange) {
        ShowMessageOk(form, "Insert value between 0 and 19 or 29 and 31");
        form.ui->FocusControl({"TxtSetting", 2});
        result = 1;
      }
      break;
    case 5:
      result = CheckRange(form, 5, "0", 0, 63, true);
      break;
    case 7:
      result = CheckRange(form, 7, "0", 0, 255, true);
      break;
    case 8:
      result = CheckRange(form, 8, "0", 0, 10, true);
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
  for (int i = 0; i < 9; ++i) invalid = ChkMainFrmTxt(form, i) != 0 || invalid;
  return invalid;
}

}  // namespace t7366
