// How the end of a compile reads as an exit status of tarnvik-compile (the
// statuses and their meanings: app/exit_statuses.h).
#pragma once

#include "app/exit_statuses.h"
#include "compiler/compiler.h"

namespace t7366 {

// The status a compile ends the program with: a file that could not be
// written before the abort it causes, and errors only when the run went to
// its end.
ExitStatus CompileExitStatus(const CompileOutcome& outcome);

}  // namespace t7366
