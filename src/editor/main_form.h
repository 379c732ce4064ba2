// The main window as data: every control with its value, enabled and visible
// states and caption, the menus, the test set being edited and the editing
// state. Event handlers and commands are free functions in the neighbouring
// modules; program changes of a control's value go through the setters
// below, which raise the control's handler as a user's click would.
//
// Naming: the controls keep the names and indexes of the window they model
// (ChkMeas[15], mnuTest 2), because files and dialogs depend on them; the
// enums of model/step_options.h and editor/window_indexes.h give the indexes
// their meaning (ChkMeas[kTimingAdvance], kTestCopy).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/comparison.h"
#include "editor/controls.h"
#include "editor/problems.h"
#include "editor/row_journal.h"
#include "editor/ui_services.h"
#include "editor/undo_history.h"
#include "editor/window_indexes.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "model/step_options.h"

namespace t7366 {

inline constexpr int kStandardTemplates = 21;

// The command line that makes the compiler write the script as plain text;
// it names no test set file.
inline constexpr std::string_view kPlainScriptCommandLine = "uvaeqkwkuoji";

// The selection of the test list. Its rows are the test set's `rows`.
struct TestListBox {
  int list_index = -1;  // TestList.ListIndex, -1 when no row is selected
};

// Per-row results of the upward scans over the test list (the connection in
// force, the COUPLER indication and the nearest BCCH option), kept for the
// leading rows that have not changed since they were computed, so that walks
// over every row stay linear.
struct RowScan {
  int connection = -1;  // ConnectionInForce of the row
  bool in_coupler = false;
  int nearest_bcch = -1;  // QueryBcchOption of the nearest row at or above it
};
struct RowScanCache {
  std::vector<RowScan> rows;
  std::size_t valid = 0;  // rows[0 .. valid) are up to date
};

struct MainForm {
  UiServices* ui = nullptr;
  std::string caption;  // window caption (UpdateTitle)

  // The test set: name is TestSetName.Text, model is TestSet.ListIndex,
  // system is the checked OptSystem option, rows are the TestList rows.
  TestSetState set;
  TestListBox TestList;

  TextBox TestName;
  std::array<CheckBox, kCallCount> ChkCall;
  std::array<CheckBox, kReleaseCount> ChkRelease;
  std::array<CheckBox, kMeasCount> ChkMeas;
  std::array<CheckBox, kBcchCount> ChkBCCH;
  std::array<OptionButton, kFailCount> OptFail;
  std::array<OptionButton, kSlotCount> OptULSlot;
  std::array<OptionButton, kLastGsmSystem + 1> OptSystem;  // 1..8; 0 unused
  std::array<TextBox, kSettingCount> TxtSetting;
  // kTchChannels: the channel rows, kTchPowerLevels: the power levels.
  std::array<MultiList, kTchPowerLevels + 1> TCHList;
  std::array<StaticControl, kTextButtonSlots> BtnText;  // 0, 1, 2, 3, 4, 6, 8
  std::array<StaticControl, kSettingsButtonCount> BtnSettings;
  std::array<StaticControl, kFrameCount> Frame;
  std::array<StaticControl, kLabelCount> Label;
  std::array<StaticControl, kMainLabelCount> LabelMain;

  // Menus with run-time state.
  std::array<MenuItem, kStandardTemplates> mnuStandard;
  std::array<MenuItem, kComPortCount + 1> mnuComPort;  // 1..4; 0 unused
  std::array<MenuItem, kBaudRateCount> mnuBaudRate;

  // Editing state.
  std::string CurrentStepTexts;
  bool StepLoading = false;
  int CurrentStepIndex = -1;
  bool MeasClickActive = false;
  bool AboutShown = false;
  int TextContext = 0;
  bool BerDialogBler = false;
  // The TxtSetting whose last leave check failed, -1 for none: while it is
  // set, a click on another row keeps the step shown (TxtSetting_LostFocus,
  // ClickTestListRow).
  int invalid_setting = -1;

  // Program-wide values.
  std::array<std::string, kStandardTemplates> StandardTests;
  std::string SettingsDirectory;
  std::string command_line;  // as given at start
  std::string PendingScriptFile;
  char decimal_separator = '.';  // of the user's locale, for typed numbers

  // Runs the compiler over the form: true for the listing ("&Print"), false
  // for the script ("&Download"). Wired by the program.
  std::function<void(bool listing)> compile_test_set;
  // Test hook for every file the editor writes (see WriteFileSafely).
  WriteLimiter write_limiter;
  // Whether loading and saving a file asks about its interrupted saves
  // (editor/interrupted_saves.h); runs without a person say so themselves.
  bool offer_interrupted_saves = true;

  RowScanCache scan_cache;

  // The problems of the last compile, for the Problems panel
  // (editor/problems.h; filled by CompileForm and CheckTestSet).
  CompileProblems problems;
  // Every change of `set.rows`, for the window's list and whoever else
  // follows the rows (editor/test_list.h records, editor/row_journal.h).
  RowJournal row_journal;
  // What undo and redo put back (editor/undo_history.h).
  UndoHistory history;
  // What the compare window shows (editor/compare_commands.h).
  Comparison comparison;
};

// A main window in its design-time state: captions set, no GSM system chosen,
// no step shown.
MainForm MakeMainForm(UiServices& ui);

// A message of the window with its text alone and OK.
void ShowOkMessage(MainForm& form, std::string text);
// A question with Yes (the default) and No; true on Yes.
bool Confirm(MainForm& form, std::string text, std::string title,
             std::string informative_text = {});

// Whether `i` is one of the BtnText indexes 0, 1, 2, 3, 4, 6, 8.
bool IsBtnTextIndex(int i);

// Setters of control values. Each raises the control's handler exactly when
// the value changes; the test list selection raises TestList_Click on every
// setting, as a click on a row does.
// An index outside the array is ignored.
enum class CheckArray { kCall, kRelease, kMeas, kBcch };
int CheckCount(CheckArray array);
void SetCheck(MainForm& form, CheckArray array, int i, int value);
CheckBox& Check(MainForm& form, CheckArray array, int i);

// Selecting an option button clears the others of its group; OptSystem
// raises OptSystem_Click when it becomes selected.
enum class OptionArray { kFail, kULSlot, kSystem };
void SetOption(MainForm& form, OptionArray array, int i, bool value);

void SetTestSetIndex(MainForm& form, int model);                        // TestSet_Click
void SetTestListIndex(MainForm& form, int row);                         // TestList_Click
void SetTchSelected(MainForm& form, int list, int row, bool selected);  // TCHList_Click
// The step name drops every middle dot and bullet, typed or loaded: they
// would end the record's name field early. The test set name is the rest of
// its file's first line and keeps them.
void SetTestName(MainForm& form, std::string text);     // TestName_Change
void SetTestSetName(MainForm& form, std::string text);  // TestSetName_Change

}  // namespace t7366
