// One test step: step label, queries, RF level, connection set-up or
// handover, connect records, sequencing checks, signalling query,
// measurements over every channel and power level, and the release.
#pragma once

#include "compiler/compile_run.h"

namespace t7366 {

// Compiles the step loaded into the host's controls (LoadStepFields done).
void CompileTestStep(CompileRun& run);

}  // namespace t7366
