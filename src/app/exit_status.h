// The exit statuses of tarnvik-compile, and how the end of a compile reads
// as one.
#pragma once

#include "compiler/compiler.h"

namespace t7366 {

enum class ExitStatus : int {
  kSuccess = 0,
  kCompileErrors = 1,   // errors were reported; the output was written
  kTestSetsDiffer = 1,  // --diff: the two test sets are not the same
  // Bad usage, a file that cannot be read or written, an output that is the
  // test set itself, a port that cannot be opened: nothing was written or
  // sent.
  kUsageOrFile = 2,
  // The run was aborted or refused (no group header first, a header without
  // steps, not enough memory, an output over the size limit): nothing
  // written.
  kAbortedOrRefused = 3,
  kTransferFailed = 4,  // the transfer to the tester failed or was cancelled
};

// The status a compile ends the program with: a file that could not be
// written before the abort it causes, and errors only when the run went to
// its end.
ExitStatus CompileExitStatus(const CompileOutcome& outcome);

}  // namespace t7366
