#include "editor/interlocks.h"

#include <string>

#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/band_plan.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

bool Checked(const CheckBox& box) {
  return box.value == 1;
}

// The connect options other than Location Update exclude each other; an
// unchecked option leaves the connection of the steps above in force.
void UpdateConnection(MainForm& form, int index) {
  int connection;
  if (Checked(form.ChkCall[static_cast<std::size_t>(index)])) {
    for (int i = 0; i < 10; ++i) {
      if (i != 3 && i != index && Checked(form.ChkCall[static_cast<std::size_t>(i)])) {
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
  const int low = CurrentRfLevelMin(form);
  const int high = CurrentRfLevelMax(form);
  const RangeResult result =
      CheckRange(form, 0, "###0.0", static_cast<float>(low), static_cast<float>(high), false);
  if (result == kBelowRange) form.TxtSetting[0].text = std::to_string(low);
  if (result == kAboveRange) form.TxtSetting[0].text = std::to_string(high);
}

int RowCount(const MainForm& form) {
  return static_cast<int>(form.set.rows.size());
}

}  // namespace

void ChkCall_Click(MainForm& form, int index) {
  if (index < 0 || index > 9) return;
  if (index == 3) {
    if (Checked(form.ChkCall[2])) SetCheck(form, CheckArray::kCall, 3, 0);
    UpdateBcchFrame(form);
    return;
  }
  if (index == 2) {
    SetCheck(form, CheckArray::kCall, 3, 0);
    if (form.set.model == 3) {
      SetCheck(form, CheckArray::kRelease, 2, form.ChkCall[2].value);
      ChkRelease_Click(form, 2);
    }
  }
  UpdateConnection(form, index);
  form.BtnText[1].visible = Checked(form.ChkCall[static_cast<std::size_t>(index)]);
  UpdateBcchFrame(form);
}

void ChkRelease_Click(MainForm& form, int index) {
  if (index < 0 || index > 2) return;
  if (form.set.model == 3 && index == 2) {
    SetCheck(form, CheckArray::kRelease, 2, form.ChkCall[2].value);
  }
  if (Checked(form.ChkRelease[static_cast<std::size_t>(index)])) {
    for (int i = 0; i < 3; ++i) {
      if (i != index && Checked(form.ChkRelease[static_cast<std::size_t>(i)])) {
        SetCheck(form, CheckArray::kRelease, i, 0);
      }
    }
  }
  if (form.ChkRelease[0].caption.find("Emergency") == std::string::npos) {
    form.BtnText[2].visible = Checked(form.ChkRelease[0]);
  } else {
    form.BtnText[2].visible = false;
  }
}

void ChkMeas_Click(MainForm& form, int index) {
  if (form.MeasClickActive) return;
  form.MeasClickActive = true;
  auto& meas = form.ChkMeas;
  switch (index) {
    case 0:
    case 13:
    case 14: {
      form.BtnText[3].visible = Checked(meas[static_cast<std::size_t>(index)]);
      for (int i : {0, 13, 14}) SetCheck(form, CheckArray::kMeas, i, 0);
      if (form.BtnText[3].visible) SetCheck(form, CheckArray::kMeas, index, 1);
      break;
    }
    case 9:
      form.BtnText[0].visible = Checked(meas[9]);
      break;
    case 10:
      form.BtnText[6].visible = Checked(meas[10]);
      break;
    case 11:
      form.BtnText[8].visible = Checked(meas[11]);
      break;
    case 15:
      form.TxtSetting[5].visible = Checked(meas[15]);
      form.Label[11].visible = form.TxtSetting[5].visible;
      break;
    case 16:
    case 17:
      form.BtnText[4].visible = Checked(meas[16]) || Checked(meas[17]);
      break;
    default:
      break;
  }
  form.MeasClickActive = false;
}

void ChkBCCH_Click(MainForm& form, int index) {
  if (index < 0 || index > 3) return;
  RebuildChannelList(form);
  if (form.StepLoading || !Checked(form.ChkBCCH[static_cast<std::size_t>(index)])) return;
  form.StepLoading = true;
  for (int i = 0; i < 4; ++i) {
    if (i != index) SetCheck(form, CheckArray::kBcch, i, 0);
  }
  form.StepLoading = false;
}

void TestSet_Click(MainForm& form) {
  if (form.StepLoading) return;
  StoreStep(form, form.CurrentStepIndex);
  for (int k = 0; k < RowCount(form); ++k) {
    SetTestListIndex(form, k);
    ApplyModelAvailability(form, form.set.model);
    ClampRfLevel(form);
  }
  StoreStep(form, form.CurrentStepIndex);
  LoadStep(form, form.CurrentStepIndex);
  form.set.modified = true;
}

void OptSystem_Click(MainForm& form, int index) {
  if (form.StepLoading || index < 1 || index > 8) return;
  StoreStep(form, form.CurrentStepIndex);

  MultiList& channels = form.TCHList[3];
  channels.items = FixedChannelRows(index);
  channels.selected.assign(channels.items.size(), 0);
  MultiList& levels = form.TCHList[4];
  levels.items.clear();
  for (int row = 0; row < 23; ++row) levels.items.push_back(std::to_string(TchRowToNumber(row)));
  levels.selected.assign(levels.items.size(), 0);

  for (int k = 0; k < RowCount(form); ++k) {
    SetTestListIndex(form, k);
    if (index <= 3) {
      std::string& text = form.TxtSetting[3].text;
      const std::size_t found = text.find(" 3 ");
      // Keeps the text up to and including the blank before the entry.
      if (found != std::string::npos) text.resize(found + 1);
    }
    ClampRfLevel(form);
  }
  if (RowCount(form) > 0) SetTestListIndex(form, 0);

  form.Frame[7].visible = BcchFrameVisible(index);
  for (int i = 0; i < 4; ++i) {
    CheckBox& box = form.ChkBCCH[static_cast<std::size_t>(i)];
    box.caption = BcchCaption(index, i);
    box.visible = BcchBoxVisible(index, i);
  }
  LoadStep(form, form.CurrentStepIndex);
  form.set.modified = true;
}

void TCHList_Click(MainForm& form, int index) {
  if (form.StepLoading || (index != 3 && index != 4)) return;
  const MultiList& list = form.TCHList[static_cast<std::size_t>(index)];
  std::string text;
  for (std::size_t j = 0; j < list.selected.size(); ++j) {
    if (list.selected[j] != 0) text += " " + std::to_string(TchRowToNumber(static_cast<int>(j)));
  }
  text += " ";
  form.TxtSetting[static_cast<std::size_t>(index)].text = std::move(text);
}

void TxtSetting_LostFocus(MainForm& form, int index) {
  if (index < 0 || index > 8) return;
  (void)ChkMainFrmTxt(form, index);
}

void TestList_Click(MainForm& form) {
  StoreStep(form, form.CurrentStepIndex);
  form.CurrentStepIndex = form.TestList.list_index;
  LoadStep(form, form.CurrentStepIndex);
}

void TestName_Change(MainForm& form) {
  StoreStep(form, form.CurrentStepIndex);
}

void TestSetName_Change(MainForm& form) {
  form.set.modified = true;
}

}  // namespace t7366
