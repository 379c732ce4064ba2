/*
 * Handles the main window's load, activate and unload events, its menus and its setting buttons.
 * Most commands first call ErrMainFrmTxt and do nothing while a setting is invalid. StoreStep then
 * writes the step shown back into its row before rows change. Commands that replace or move rows
 * set CurrentStepIndex to -1 and end with ShowSelectedStepAgain, which loads whatever row is then
 * selected. Row edits set set.modified, so the later save question knows there is work to keep.
 */
#include "editor/menu_commands.h"

#include <array>
#include <utility>

#include "editor/compare_commands.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/names.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// The caller has checked that sel + delta is a row. The moved row stays selected at its new place.
void MoveSelectedRow(MainForm& form, int sel, int delta) {
  MoveRow(form, sel, sel + delta);
  form.set.modified = true;
  SetTestListIndex(form, sel + delta);
}

}  // namespace

void ShowSelectedStepAgain(MainForm& form) {
  // Acts only when no step is loaded and a row is selected; SetTestListIndex then loads that row.
  // Otherwise the step shown stays as it is.
  if (form.CurrentStepIndex == -1 && form.TestList.list_index >= 0) {
    SetTestListIndex(form, form.TestList.list_index);
  }
}

std::string AboutText() {
  return std::string(kProgramTitle) + " " + std::string(kProgramVersion) +
         "\rEditor and compiler of automatic test plans for GSM radio testers";
}

int BaudRate(int baud_rate_index) {
  // Valid indexes are 0 to 3, the order of the baud menu. Any other index gives 0.
  static constexpr std::array<int, kBaudRateCount> kRates = {38400, 19200, 9600, 4800};
  return baud_rate_index >= 0 && baud_rate_index < kBaudRateCount
             ? kRates[static_cast<std::size_t>(baud_rate_index)]
             : 0;
}

int TranslateKey(int key_code) {
  // Return is reported as Tab; every other key passes unchanged.
  return key_code == kKeyReturn ? kKeyTab : key_code;
}

void Form_Load(MainForm& form, std::string_view command_line, const std::string& start_directory) {
  form.command_line = std::string(command_line);
  // The system is chosen before the settings are read and the empty step is loaded, so
  // OptSystem_Click has already filled the TCH lists.
  SetOption(form, OptionArray::kSystem, kSystem850_900, true);
  ReadSettings(form, start_directory);
  form.CurrentStepIndex = -1;
  LoadStep(form, form.CurrentStepIndex);
  // The plain-script command line names no file; anything else is the test set to open. A name
  // containing a quote loses its first and last character, so "C:\a.set" in quotes becomes
  // C:\a.set. A lone quote gives an empty name and nothing loads.
  if (!command_line.empty() && command_line != kPlainScriptCommandLine) {
    std::string name(command_line);
    if (name.find('"') != std::string::npos) {
      name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
    }
    if (!name.empty()) LoadTestSet(form, false, name);
  }
  UpdateTitle(form);
}

void Form_Activate(MainForm& form) {
  // The About message shows once, on the first activation.
  if (form.AboutShown) return;
  mnu_Click(form, kMenuAbout);
  form.AboutShown = true;
}

bool Form_Unload(MainForm& form) {
  // An invalid setting keeps the window open by returning false. Otherwise the step is stored and
  // the save question decides.
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return false;
  StoreStep(form, form.CurrentStepIndex);
  return AskSaveIfModified(form, "Quit");
}

void mnu_Click(MainForm& form, int index) {
  if (index == kMenuAbout) ShowOkMessage(form, AboutText());
}

void mnuFile_Click(MainForm& form, int index) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  StoreStep(form, form.CurrentStepIndex);
  switch (index) {
    case kFileNew:
      // The step is unloaded before the save question. If the person declines,
      // ShowSelectedStepAgain at the end loads the selected row again.
      form.CurrentStepIndex = -1;
      LoadStep(form, form.CurrentStepIndex);
      if (!AskSaveIfModified(form, "File New")) break;
      form.set.file_name.clear();
      UpdateTitle(form);
      ClearRows(form);
      SetTestSetName(form, "");
      form.set.modified = false;
      ClearUndoHistory(form);
      break;
    case kFileLoad:
      form.CurrentStepIndex = -1;
      LoadStep(form, form.CurrentStepIndex);
      LoadTestSet(form, false, "");
      break;
    case kFileAdd:
      // Add and both saves keep the step shown loaded.
      LoadTestSet(form, true, "");
      break;
    case kFileSave:
      SaveTestSet(form, false);
      break;
    case kFileSaveAs:
      SaveTestSet(form, true);
      break;
    case kFilePrint:
      // compile_test_set is wired by the program; while it is unset, Print does nothing.
      if (form.compile_test_set) form.compile_test_set(true);
      break;
    case kFileQuit:
      form.ui->CloseMainWindow();
      break;
    case kFileCompareWith:
      CompareWithFile(form);
      break;
    case kFileCompareWithSaved:
      CompareWithSaved(form);
      break;
    default:
      break;
  }
  ShowSelectedStepAgain(form);
}

int InsertStep(MainForm& form, std::string record) {
  // An empty record, such as an unset template, inserts nothing and returns -1. Otherwise the
  // record goes below the selected row, or at row 0 when none is selected. The first identical row
  // is then selected; for a copy that is the original above it, and the callers then select the
  // returned row.
  if (record.empty()) return -1;
  form.set.modified = true;
  const int at = InsertRow(form, form.TestList.list_index + 1, record);
  for (int row = 0; row < RowCount(form); ++row) {
    if (form.set.rows[static_cast<std::size_t>(row)] == record) {
      SetTestListIndex(form, row);
      break;
    }
  }
  return at;
}

bool CheckStepSelected(MainForm& form) {
  const int sel = form.TestList.list_index;
  // A row counts as selected only when it is in range and not empty.
  if (sel >= 0 && sel < RowCount(form) && !form.set.rows[static_cast<std::size_t>(sel)].empty()) {
    return true;
  }
  ShowOkMessage(form, "Choose Test first in Listbox");
  return false;
}

void AddCableAirCoupler(MainForm& form, int kind) {
  const std::string header = NewStepRecord(kind);
  if (header.empty()) return;
  for (const std::string& row : form.set.rows) {
    if (row == header) return;
  }
  // Each header is added once, because an identical row already present stops it. It goes in at
  // the selected row, pushing that row down, or at the top when none is selected.
  InsertRow(form, form.TestList.list_index < 0 ? 0 : form.TestList.list_index, header);
  form.set.modified = true;
}

void mnuTest_Click(MainForm& form, int index) {
  // The check asks nothing and changes nothing, so it neither waits for an
  // invalid setting nor stores the step shown.
  if (index == kTestCheck) {
    CheckTestSet(form);
    return;
  }
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  StoreStep(form, form.CurrentStepIndex);
  // The step is stored and then unloaded, so every branch below works on the rows alone.
  // ShowSelectedStepAgain loads the selected row at the end.
  form.CurrentStepIndex = -1;
  const int sel = form.TestList.list_index;
  switch (index) {
    case kTestAdd: {
      const std::string& tmpl = form.StandardTests[0];
      // The first template, when it is set, serves as the new step; otherwise a fresh record is
      // used.
      const int row = InsertStep(form, tmpl.empty() ? NewStepRecord(kNewStep) : tmpl);
      SetTestListIndex(form, row);
      break;
    }
    case kTestCopy:
      if (CheckStepSelected(form)) {
        const int row = InsertStep(form, form.set.rows[static_cast<std::size_t>(sel)]);
        SetTestListIndex(form, row);
      }
      break;
    case kTestRemove:
      if (CheckStepSelected(form) &&
          Confirm(form, "Are you sure?", "Remove Test", "Removes " + RowPlace(form, sel))) {
        // CurrentStepIndex is -1 here, so LoadStep loads no row. ShowSelectedStepAgain then loads
        // whichever row is selected after the removal.
        RemoveRow(form, sel);
        form.set.modified = true;
        LoadStep(form, form.CurrentStepIndex);
      }
      break;
    case kTestClear:
      if (Confirm(form, "All Test Steps will be removed! Are you sure?", "Clear Testlist")) {
        ClearRows(form);
        form.set.modified = true;
        LoadStep(form, form.CurrentStepIndex);
      }
      break;
    case kTestCableHeader:
      AddCableAirCoupler(form, kCable);
      break;
    case kTestAirHeader:
      AddCableAirCoupler(form, kAir);
      break;
    case kTestCouplerHeader:
      AddCableAirCoupler(form, kCoupler);
      break;
    case kTestMoveUp:
      // Up needs a row above and Down a row below: with 5 rows, Down works for sel 0 to 3.
      if (sel >= 1) MoveSelectedRow(form, sel, -1);
      break;
    case kTestMoveDown:
      if (sel >= 0 && sel < RowCount(form) - 1) MoveSelectedRow(form, sel, +1);
      break;
    default:
      break;
  }
  ShowSelectedStepAgain(form);
}

void MoveStep(MainForm& form, int from, int to) {
  // Both ends must be existing rows; a move that fails this test does nothing, not even the
  // setting check.
  if (from < 0 || from >= RowCount(form) || to < 0 || to >= RowCount(form)) return;
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  // The moves work on the selected step.
  if (form.TestList.list_index != from) SetTestListIndex(form, from);
  StoreStep(form, form.CurrentStepIndex);
  form.CurrentStepIndex = -1;
  if (to != from) {
    // to - from is the step: moving from 2 to 5 gives +3 and leaves row 5 selected.
    MoveSelectedRow(form, from, to - from);
  } else {
    ShowSelectedStepAgain(form);
  }
}

void mnuStandard_Click(MainForm& form, int index) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  // Item 0 is the "No Test Available" placeholder.
  if (index < 1 || index >= kStandardTemplates) return;
  const int row = InsertStep(form, form.StandardTests[static_cast<std::size_t>(index)]);
  // For an empty template nothing is inserted and the set is not marked modified.
  if (row < 0) return;
  SetTestListIndex(form, row);
  form.set.modified = true;
}

void mnuCom_Click(MainForm& form, int index) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return;
  StoreStep(form, form.CurrentStepIndex);
  if (index == kComDownload) {
    if (form.compile_test_set) form.compile_test_set(false);
    // The script file the compile left behind is handed to the transfer with the chosen port and
    // the rate of the baud menu index.
    if (!form.PendingScriptFile.empty()) {
      form.ui->StartDownload(form.PendingScriptFile, form.set.com_port,
                             BaudRate(form.set.baud_rate_index));
      // The transfer has ended: the next Download hands over only what its
      // own run writes.
      form.PendingScriptFile.clear();
    }
  } else if (index == kComCommWindow) {
    form.ui->OpenCommWindow();
  }
}

void mnuComPort_Click(MainForm& form, int index) {
  if (index < 1 || index > kComPortCount) return;
  // Exactly one port item ends checked, and the choice is written with WriteSettings at once.
  for (MenuItem& item : form.mnuComPort) item.checked = false;
  form.set.com_port = index;
  form.mnuComPort[static_cast<std::size_t>(index)].checked = true;
  WriteSettings(form);
}

void mnuBaudRate_Click(MainForm& form, int index) {
  if (index < 0 || index >= kBaudRateCount) return;
  for (MenuItem& item : form.mnuBaudRate) item.checked = false;
  form.set.baud_rate_index = index;
  form.mnuBaudRate[static_cast<std::size_t>(index)].checked = true;
  WriteSettings(form);
}

void BtnSettings_Click(MainForm& form, int index) {
  if (index == kBtnLimits) form.ui->OpenLimitsDialog();
  if (index == kBtnParameter) {
    // The codes are read before the dialog so they can be compared after it.
    const int mcc = form.set.mcc;
    const int mnc = form.set.mnc;
    form.ui->OpenNetworkParameterDialog();
    // The codes are saved with the test set: a change must not be lost on
    // quitting without the save prompt.
    if (form.set.mcc != mcc || form.set.mnc != mnc) form.set.modified = true;
  }
}

void BtnText_Click(MainForm& form, int index) {
  // Indexes 5 and 7 are not text buttons and are ignored.
  if (!IsBtnTextIndex(index)) return;
  // BER and BLER share one dialog, and BerDialogBler is set before it opens. The other buttons
  // store their index in TextContext before the text dialog opens.
  if (index == kBtnBer || index == kBtnBler) {
    form.BerDialogBler = index == kBtnBler;
    form.ui->OpenBerDialog();
    return;
  }
  form.TextContext = index;
  form.ui->OpenTextDialog();
}

}  // namespace t7366
