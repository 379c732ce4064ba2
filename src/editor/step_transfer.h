// The move of one step between its test list row and the main window's
// controls: StoreStep (controls to row), LoadStep (row to controls, the row
// split by DecodeStepRecord), and the rebuild of the TCH channel rows.
#pragma once

#include <string>

#include "editor/main_form.h"

namespace t7366 {

// Writes the controls back into `row` when the record they give differs from
// the row's text (then the test set is marked modified). Does nothing for a
// row outside the list, with no row selected, while a step is loading, or
// for a header row.
void StoreStep(MainForm& form, int row);

// Loads `row` into the controls; a row outside the list or a header row
// empties and disables the step controls and keeps CurrentStepTexts.
void LoadStep(MainForm& form, int row);

// Sets an option control from the flags: unchecked and disabled for empty
// flags, else the flag at `position` and enabled.
enum class OptionControl { kCall, kRelease, kMeas, kBcch, kFail, kULSlot };
void LoadOptionControl(MainForm& form, OptionControl control, int i, std::string_view flags,
                       int position);

// Refills TCHList(3) for GSM systems 6..8 from the BCCH selection, keeping
// the selection of the rows that remain.
void RebuildChannelList(MainForm& form);

}  // namespace t7366
