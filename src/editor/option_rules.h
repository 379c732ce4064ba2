// Which step options are shown and offered, and whether the numeric settings
// are valid: the shared operations that the step loader, the click handlers
// and the commands run on the main window's controls.
#pragma once

#include <string_view>

#include "editor/main_form.h"
#include "model/numbers.h"

namespace t7366 {

// Shows the options that belong to a connection type (-1 none, else the
// ChkCall index) and sets release option 0 for VGCS calls. Hidden options
// keep their values.
void ShowOptionsForConnection(MainForm& form, int connection);

// Shows or hides the timing advance box and its unit: the one rule for
// whether a setting box shows (the storage-only ones never do, see
// MakeMainForm).
void ShowTimingAdvance(MainForm& form, bool shown);

// Enables the BCCH selection only while a connect option is checked; clears
// the BCCH boxes otherwise. Returns whether a connect option is checked.
bool UpdateBcchFrame(MainForm& form);

// Disables the options a tester model row does not offer (never enables) and
// shows "P&arameter" for row 2 only.
void ApplyModelAvailability(MainForm& form, int model);

// Range check of TxtSetting(index): an empty box passes; inside the range the
// text is normalised; with `report`, a failure shows the range message,
// naming the box and the step under it ("RF Level (dBm) of step "Call""),
// and gives the box the focus.
RangeResult CheckRange(MainForm& form, int index, std::string_view format, float low, float high,
                       bool report);

// What the checks of the settings found: the one answer of ChkMainFrmTxt,
// ErrMainFrmTxt and TxtSetting_LostFocus (interlocks.h).
enum class SettingCheck { kValid, kInvalid };

// Checks TxtSetting(index) with the range of model/step_fields.h. On a
// failure while another row is selected, the selection returns to the
// loaded step.
SettingCheck ChkMainFrmTxt(MainForm& form, int index);

// Checks all nine settings (each invalid one shows its message): kInvalid
// when any is.
SettingCheck ErrMainFrmTxt(MainForm& form);

// The RF level limits of the current model and GSM system.
int CurrentRfLevelMin(const MainForm& form);
int CurrentRfLevelMax(const MainForm& form);

}  // namespace t7366
