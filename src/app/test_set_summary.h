// The summary that `tarnvik-compile --check` prints of a test set it loaded:
// its name, tester model, GSM system and network codes, then each test
// group with its steps numbered within the group.
#pragma once

#include <functional>
#include <string>

#include "model/cfg_file.h"

namespace t7366 {

// Writes the summary line by line (each with its line feed): the summary of
// a large test set is never held as one text. Texts are Windows-1252; a name
// is cut short past ShortenedName's limit.
void WriteTestSetSummary(const TestSetState& set,
                         const std::function<void(const std::string& line)>& write);

}  // namespace t7366
