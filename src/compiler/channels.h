// The radio side of a step: which BCCH band a connection uses, the channel
// set-up record, the handover step and the handover loops over the rest of
// the step's traffic channel and power level lists.
#pragma once

#include "compiler/compile_run.h"

namespace t7366 {

// Chooses CurrentBcchBand for a step with a connect option, writing network
// type commands when the band moves between band groups.
void SelectBcchBand(CompileRun& run);

// The set-up of a new connection on the first channel and power level.
void SetUpConnection(CompileRun& run);

// A step without connect option on an open connection: handovers to the
// step's BCCH power level, first channel and first power level.
void CompileHandoverStep(CompileRun& run);

// Every further power level and channel of the step, each followed by the
// measurements.
void CompileHandoverLoops(CompileRun& run);

// The channel set-up record when one is pending ("[1]" before it for 2).
void WriteChannelSetup(CompileRun& run);

}  // namespace t7366
