/*
 * Builds the main window's design-time state and holds the setters through which program code
 * changes control values. MakeMainForm fills captions and visibility from the model's option and
 * setting tables. The setters check the index and return early when the value is unchanged.
 * Otherwise they store the value and call the control's handler from editor/interlocks.h, so a
 * program change runs the same interlocks as a click. SetTestListIndex is the exception: it calls
 * its handler every time.
 */
#include "editor/main_form.h"

#include <tuple>
#include <utility>

#include "editor/interlocks.h"
#include "editor/menu_commands.h"
#include "model/names.h"
#include "model/step_fields.h"
#include "model/text.h"

namespace t7366 {
namespace {

// The design-time captions of an option array, from its table.
template <typename Controls, std::size_t N>
void SetCaptions(Controls& controls, const std::array<OptionField, N>& table) {
  // Stops the build if a control array and its caption table differ in size, so no caption is
  // dropped or read past its table.
  static_assert(std::tuple_size_v<Controls> == N);
  for (std::size_t i = 0; i < N; ++i) controls[i].caption = table[i].caption;
}

}  // namespace

void ShowOkMessage(MainForm& form, std::string text) {
  MessageBoxSpec box;
  box.text = std::move(text);
  form.ui->ShowMessage(box);
}

bool Confirm(MainForm& form, std::string text, std::string title, std::string informative_text) {
  MessageBoxSpec box;
  box.text = std::move(text);
  box.title = std::move(title);
  box.informative_text = std::move(informative_text);
  box.buttons = MsgButtons::kYesNo;
  box.default_button = MsgResult::kYes;
  return form.ui->ShowMessage(box) == MsgResult::kYes;
}

bool IsBtnTextIndex(int i) {
  switch (i) {
    case kBtnBer:
    case kBtnConnectText:
    case kBtnReleaseText:
    case kBtnAudioText:
    case kBtnBler:
    case kBtnQuestionText:
    case kBtnInputText:
      return true;
    default:
      return false;
  }
}

MainForm MakeMainForm(UiServices& ui) {
  MainForm form;
  form.ui = &ui;
  form.set.system = 0;  // Form_Load selects OptSystem(kSystem850_900)
  form.caption = std::string(kProgramTitle) + " ";

  SetCaptions(form.ChkCall, kCallOptions);
  SetCaptions(form.ChkRelease, kReleaseOptions);
  SetCaptions(form.ChkMeas, kMeasOptions);
  SetCaptions(form.ChkBCCH, kBcchOptions);
  SetCaptions(form.OptFail, kFailOptions);
  SetCaptions(form.OptULSlot, kSlotOptions);
  // Captions start at 1. Option 0 is no system: it stays hidden, and set.system 0 means no system
  // is chosen.
  for (std::size_t i = 1; i < form.OptSystem.size(); ++i) {
    form.OptSystem[i].caption = kGsmSystemNames[i];
  }
  form.OptSystem[0].visible = false;

  // The timing advance is shown while its measurement is checked
  // (ShowTimingAdvance); the storage-only settings never are.
  for (int i = 0; i < kSettingCount; ++i) {
    form.TxtSetting[static_cast<std::size_t>(i)].visible =
        !IsStorageOnlySetting(i) && i != kTimingAdvanceBits;
  }

  for (std::size_t i = 0; i < form.BtnText.size(); ++i) {
    // Only the BER and BLER slots get their own captions; every other slot reads Text. All of them
    // start hidden.
    form.BtnText[i].caption = i == kBtnBer ? "BER" : i == kBtnBler ? "BLER" : "Text";
    form.BtnText[i].visible = false;
  }
  form.BtnSettings[kBtnLimits].caption = "L&imits";
  form.BtnSettings[kBtnParameter].caption = "P&arameter";
  form.BtnSettings[kBtnParameter].visible = false;

  for (std::size_t i = 0; i < kFrameCaptions.size(); ++i) form.Frame[i].caption = kFrameCaptions[i];
  form.Label[kLabelTestName].caption = "Test Step &Name";
  // Each setting's caption and unit go to the Label slots that LabelsOfSetting names. A negative
  // slot means the setting has no such label.
  for (const SettingField& setting : kSettingFields) {
    const SettingLabels labels = LabelsOfSetting(setting.index);
    if (labels.caption >= 0)
      form.Label[static_cast<std::size_t>(labels.caption)].caption = setting.caption;
    if (labels.unit >= 0) form.Label[static_cast<std::size_t>(labels.unit)].caption = setting.unit;
  }
  form.Label[kLabelBits].visible = false;
  form.LabelMain[kLabelTestSetName].caption = "Test Set Name";
  form.LabelMain[kLabelTestList].caption = "Test Step &List";
  form.LabelMain[kLabelTestSet].caption = "Test Set";

  form.mnuStandard[0].caption = "No Test Available";
  for (std::size_t i = 1; i < form.mnuStandard.size(); ++i) form.mnuStandard[i].visible = false;
  form.mnuComPort[0].visible = false;
  // Port items read COM1 to COM4 by their index. Item 0 is hidden, matching set.com_port, which
  // counts from 1 (mnuComPort_Click).
  for (std::size_t i = 1; i < form.mnuComPort.size(); ++i) {
    form.mnuComPort[i].caption = "COM" + std::to_string(i);
  }
  for (std::size_t i = 0; i < form.mnuBaudRate.size(); ++i) {
    // The captions come from BaudRate, so item 0 reads 38400 and item 3 reads 4800.
    form.mnuBaudRate[i].caption = std::to_string(BaudRate(static_cast<int>(i)));
  }
  return form;
}

// Uses .at, so an index outside the array throws std::out_of_range. The kBcch case falls through
// to the ChkBCCH return after the switch.
CheckBox& Check(MainForm& form, CheckArray array, int i) {
  const auto index = static_cast<std::size_t>(i);
  switch (array) {
    case CheckArray::kCall:
      return form.ChkCall.at(index);
    case CheckArray::kRelease:
      return form.ChkRelease.at(index);
    case CheckArray::kMeas:
      return form.ChkMeas.at(index);
    case CheckArray::kBcch:
      break;
  }
  return form.ChkBCCH.at(index);
}

int CheckCount(CheckArray array) {
  switch (array) {
    case CheckArray::kCall:
      return kCallCount;
    case CheckArray::kRelease:
      return kReleaseCount;
    case CheckArray::kMeas:
      return kMeasCount;
    case CheckArray::kBcch:
      break;
  }
  return kBcchCount;
}

void SetCheck(MainForm& form, CheckArray array, int i, int value) {
  // An index out of range is ignored without a word here, unlike Check, which throws.
  if (i < 0 || i >= CheckCount(array)) return;
  // Any non-zero value counts as checked: 5 and 1 both store 1. A repeated call with the same
  // state raises no handler.
  value = value != 0 ? 1 : 0;
  CheckBox& box = Check(form, array, i);
  if (box.value == value) return;
  box.value = value;
  switch (array) {
    case CheckArray::kCall:
      ChkCall_Click(form, i);
      break;
    case CheckArray::kRelease:
      ChkRelease_Click(form, i);
      break;
    case CheckArray::kMeas:
      ChkMeas_Click(form, i);
      break;
    case CheckArray::kBcch:
      ChkBCCH_Click(form, i);
      break;
  }
}

void SetOption(MainForm& form, OptionArray array, int i, bool value) {
  // Returns true only when the button has just become selected. A deselection or an unchanged
  // value returns false, so the caller raises OptSystem_Click only on a selection.
  auto set = [&](auto& group) {
    if (i < 0 || static_cast<std::size_t>(i) >= group.size()) return false;
    OptionButton& button = group[static_cast<std::size_t>(i)];
    if (button.value == value) return false;
    if (value) {
      // The whole group is cleared before the button is set, so at most one option of a group is
      // true.
      for (OptionButton& other : group) other.value = false;
    }
    button.value = value;
    return value;
  };
  switch (array) {
    case OptionArray::kFail:
      set(form.OptFail);
      break;
    case OptionArray::kULSlot:
      set(form.OptULSlot);
      break;
    case OptionArray::kSystem:
      // Index 0 and indexes past kLastGsmSystem are rejected first, so the hidden option 0 can
      // never be selected.
      if (i < 1 || i > kLastGsmSystem) return;
      if (set(form.OptSystem)) {
        form.set.system = i;
        OptSystem_Click(form, i);
      } else if (!value && form.set.system == i) {
        form.set.system = 0;
      }
      break;
  }
}

void SetTestSetIndex(MainForm& form, int model) {
  // For the same model TestSet_Click is not raised, so the steps are not walked again.
  if (form.set.model == model) return;
  form.set.model = model;
  TestSet_Click(form);
}

void SetTestListIndex(MainForm& form, int row) {
  // A row outside -1 to rows-1 becomes -1, meaning no selection. TestList_Click runs even for an
  // unchanged row, so the step left is stored and the selected one reloaded.
  if (row < -1 || row >= static_cast<int>(form.set.rows.size())) row = -1;
  form.TestList.list_index = row;
  TestList_Click(form);
}

void SetTchSelected(MainForm& form, int list, int row, bool selected) {
  // The list index goes through .at and throws if it is out of range, but a bad row is ignored.
  // The flag is kept as 0 or 1, so only a real change raises TCHList_Click.
  MultiList& box = form.TCHList.at(static_cast<std::size_t>(list));
  if (row < 0 || row >= static_cast<int>(box.selected.size())) return;
  char& flag = box.selected[static_cast<std::size_t>(row)];
  if ((flag != 0) == selected) return;
  flag = selected ? 1 : 0;
  TCHList_Click(form, list);
}

void SetTestName(MainForm& form, std::string text) {
  // Separators are dropped before the comparison, so a name that differs only by them counts as
  // unchanged and raises no handler.
  DropRecordSeparators(text);
  if (form.TestName.text == text) return;
  form.TestName.text = std::move(text);
  TestName_Change(form);
}

void SetTestSetName(MainForm& form, std::string text) {
  if (form.set.name == text) return;
  form.set.name = std::move(text);
  TestSetName_Change(form);
}

}  // namespace t7366
