#include "app/exit_status.h"

namespace t7366 {

ExitStatus CompileExitStatus(const CompileOutcome& outcome) {
  switch (outcome.ending) {
    case CompileEnding::kOutputIsInput:
    case CompileEnding::kWriteFailed:
      return ExitStatus::kUsageOrFile;
    case CompileEnding::kRefused:
    case CompileEnding::kAborted:
    case CompileEnding::kOutOfMemory:
    case CompileEnding::kTooLarge:
      return ExitStatus::kAbortedOrRefused;
    case CompileEnding::kClean:
    case CompileEnding::kErrorsContinued:
      break;
  }
  // A script written at the second attempt reports no compile error.
  return outcome.errors.empty() ? ExitStatus::kSuccess : ExitStatus::kCompileErrors;
}

}  // namespace t7366
