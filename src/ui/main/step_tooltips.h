// The one-line tooltips of the step's options and settings: what each makes
// the tester do, and the values a setting takes as the editor checks them.
#pragma once

#include <QString>

namespace t7366::ui {

class StepFrames;

// Sets the tooltip of every option, setting box and button of the frames.
void SetStepToolTips(StepFrames& frames);

// The RF level's tooltip for the range of the tester model and GSM system.
QString RfLevelToolTip(int min_dbm, int max_dbm);

}  // namespace t7366::ui
