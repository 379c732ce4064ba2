// Find in the test list: the rows whose visible text (a step's name, a group
// header's caption) holds a text, ignoring case. The rows are read where
// they are, nothing is copied, so each key typed into the find box costs one
// pass over the names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

enum class FindFrom {
  kHere,      // the row itself first, then down (typing into the box)
  kNext,      // the row below first (Find Next)
  kPrevious,  // the row above first, then up (Find Previous)
};

struct StepFindResult {
  int row = -1;          // the row found, -1 when no row holds the text
  int matches = 0;       // how many rows hold it
  int ordinal = 0;       // the found row's place among them, from 1 at the top
  bool wrapped = false;  // the search went round the end (or the top)
};

// Looks for `needle` (Windows-1252) from row `from` on (-1: from the top, or
// from the bottom for kPrevious), going round the end of the list. An empty
// needle finds nothing.
StepFindResult FindStep(const std::vector<std::string>& rows, std::string_view needle, int from,
                        FindFrom direction);

// Whether a row's visible text holds `folded_needle`, a text already folded
// with FoldCase.
bool RowHolds(std::string_view row, std::string_view folded_needle);

// Windows-1252 text in lower case, letters with accents included.
std::string FoldCase(std::string_view text);

}  // namespace t7366
