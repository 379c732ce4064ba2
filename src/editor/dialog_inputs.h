// What the four parameter dialogs read from the main window when they open.
#pragma once

#include "editor/dialogs/ber_dialog.h"
#include "editor/dialogs/limits_dialog.h"
#include "editor/dialogs/text_dialog.h"
#include "editor/main_form.h"

namespace t7366 {

dialogs::LimitsDialogInputs LimitsInputs(const MainForm& form);
dialogs::TextDialogInputs TextInputs(const MainForm& form);
dialogs::BerDialogInputs BerInputs(const MainForm& form);

}  // namespace t7366
