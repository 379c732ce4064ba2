// Prints how a compile ended by name in test failures.
#pragma once

#include <ostream>

#include "compiler/compiler.h"

namespace t7366 {

// Google Test finds this overload by argument-dependent lookup in t7366 and uses it to print
// CompileEnding values in failure messages.
inline void PrintTo(CompileEnding ending, std::ostream* os) {
  // Each listed ending prints its enumerator name and returns. A value outside these falls through
  // the switch and prints as its integer.
  switch (ending) {
    case CompileEnding::kClean:
      *os << "kClean";
      return;
    case CompileEnding::kErrorsContinued:
      *os << "kErrorsContinued";
      return;
    case CompileEnding::kRefused:
      *os << "kRefused";
      return;
    case CompileEnding::kAborted:
      *os << "kAborted";
      return;
    case CompileEnding::kOutputIsInput:
      *os << "kOutputIsInput";
      return;
    case CompileEnding::kWriteFailed:
      *os << "kWriteFailed";
      return;
    case CompileEnding::kOutOfMemory:
      *os << "kOutOfMemory";
      return;
    case CompileEnding::kTooLarge:
      *os << "kTooLarge";
      return;
  }
  *os << static_cast<int>(ending);
}

}  // namespace t7366
