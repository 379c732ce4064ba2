// The measurement part of a test step: tolerance records, limit states,
// burst measurement with TX slots, BLER loops, audio loops, timing advance
// and the BER/FER loop. Run once per channel and power level of a step.
#pragma once

#include "compiler/compile_run.h"

namespace t7366 {

void CompileMeasurements(CompileRun& run, bool first_pass);

}  // namespace t7366
