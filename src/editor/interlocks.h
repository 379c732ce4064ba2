// The event handlers of the step controls and the test list: the rules that
// keep the step options consistent with each other, with the tester model
// and with the GSM system, and the selection of the step shown.
#pragma once

#include "editor/main_form.h"
#include "editor/option_rules.h"

namespace t7366 {

void ChkCall_Click(MainForm& form, int index);
void ChkRelease_Click(MainForm& form, int index);
void ChkMeas_Click(MainForm& form, int index);
void ChkBCCH_Click(MainForm& form, int index);
// Change of the GSM system: refills the TCH lists and walks every step.
void OptSystem_Click(MainForm& form, int index);
// Shows `system` as the chosen GSM system (its option, TCH lists and BCCH
// choices) without walking the steps: for a test set whose rows already
// belong to it (the undo history).
void ShowGsmSystem(MainForm& form, int system);
// Change of the tester model: walks every step.
void TestSet_Click(MainForm& form);
void TCHList_Click(MainForm& form, int index);
// Leaving a setting box runs its check (ChkMainFrmTxt) and records the
// result: a failure makes it the invalid setting, a pass of that same box
// clears it. Returns the check's result.
SettingCheck TxtSetting_LostFocus(MainForm& form, int index);

// Stores the step left and loads the selected row.
void TestList_Click(MainForm& form);
// A person's click on a row of the test list (-1: none). While a setting is
// invalid the click is refused: the step shown stays and the list's
// selection returns to it, until the setting is corrected and left.
// Otherwise the row is selected (SetTestListIndex).
void ClickTestListRow(MainForm& form, int row);
void TestName_Change(MainForm& form);
void TestSetName_Change(MainForm& form);

}  // namespace t7366
