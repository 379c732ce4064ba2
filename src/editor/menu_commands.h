// Start-up, shut-down and the commands of the main window: the menus, the
// buttons that open the parameter dialogs, the test list commands and the
// key translation of the window.
#pragma once

#include <string>
#include <string_view>

#include "editor/main_form.h"

namespace t7366 {

// Start-up: selects GSM system 1, reads the settings file of
// `start_directory`, shows no step, loads the test set named on the command
// line (a quoted name loses its quotes; the plain-script switch names no
// file) and sets the title.
void Form_Load(MainForm& form, std::string_view command_line, const std::string& start_directory);
// Shows the About text at the first activation only.
void Form_Activate(MainForm& form);
// Shut-down; true when the window may close.
bool Form_Unload(MainForm& form);

// Enter moves the focus on like Tab: returns the key code the window acts on.
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyTab = 9;
int TranslateKey(int key_code);

void mnu_Click(MainForm& form, int index);  // 5: About
void mnuFile_Click(MainForm& form, int index);
// kTestCheck runs CheckTestSet (compile_commands.h): its result is in
// form.problems.
void mnuTest_Click(MainForm& form, int index);
void mnuCom_Click(MainForm& form, int index);
void mnuComPort_Click(MainForm& form, int index);
void mnuBaudRate_Click(MainForm& form, int index);
void mnuStandard_Click(MainForm& form, int index);
void BtnSettings_Click(MainForm& form, int index);
void BtnText_Click(MainForm& form, int index);

// Inserts a CABLE (1), AIR (2) or COUPLER (3) header at the selected row,
// unless the test set has one already.
void AddCableAirCoupler(MainForm& form, int kind);

// Inserts a record below the selected row and selects the first row equal
// to it. Returns the new row's index, -1 for an empty record. The record is
// taken by value: callers pass rows of the list it grows.
int InsertStep(MainForm& form, std::string record);

// A step dragged in the list from row `from` to row `to` (its index once it
// is there): the same as moving it there with "Move Test &Up" or "Move Test
// &Down" one row at a time (same rows, the step selected, the test set
// modified when it moved), in one pass over the list.
void MoveStep(MainForm& form, int from, int to);

// True when a non-empty row is selected; else tells the user.
bool CheckStepSelected(MainForm& form);

// The commands that unload the step first ("&New", "&Load File" and the test
// list commands) leave the selection on its row when they are cancelled or
// do not move it. That row is loaded again: a highlighted row is always the
// step shown, so that later edits are stored into it and a click on it,
// which selects nothing new, is not lost.
void ShowSelectedStepAgain(MainForm& form);

// The About text.
std::string AboutText();

// The baud rate of a BaudRateIndex (0..3).
int BaudRate(int baud_rate_index);

}  // namespace t7366
