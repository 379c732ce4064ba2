/*
 * Checks FindStep, which looks for a text in the step and header names of the rows regardless of
 * case and reports the row it lands on, how many rows match, which of the matches that row is and
 * whether the search went round an end of the list. It also checks FoldCase, which lowers only
 * letters and leaves digits and signs as they are.
 */
#include "editor/step_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/form_fixture.h"

namespace t7366 {
namespace {

using test::Header;
using test::Step;
using test::W;

// Rows 0..6: a header, steps, a second header.
std::vector<std::string> Rows() {
  // With "call", rows 1 and 6 match but row 5 does not, since its "call from mobile" lies in the
  // step texts rather than the name; with "base", rows 5 and 6 match.
  return {Header(kCable),
          Step("Call from Mobile", {0}),
          Step("Receiver at -85 dBm", {1}, {"-85.0"}),
          Step(W("Rückruf vom Mobilteil"), {0}),
          Header(kAir),
          Step("Release from Base", {}, {}, W("·call from mobile·")),
          Step("CALL FROM BASE", {1})};
}

// One search and its expected result: row is -1 when nothing matches, ordinal is the found row's
// place among the matches counted from the top (0 when none), and wrapped marks a search that
// passed the last or first row to reach it.
struct FindCase {
  const char* what;
  std::string needle;
  int from;
  FindFrom direction;
  int row;
  int matches;
  int ordinal;
  bool wrapped;
};

TEST(FindStepTest, FindsTheNamesThatHoldTheTextIgnoringCase) {
  const FindCase cases[] = {
      {"typing finds the row itself first", "call", 1, FindFrom::kHere, 1, 2, 1, false},
      {"next goes on below", "call", 1, FindFrom::kNext, 6, 2, 2, false},
      {"next goes round the end", "call", 6, FindFrom::kNext, 1, 2, 1, true},
      {"previous goes up", "call", 6, FindFrom::kPrevious, 1, 2, 1, false},
      {"previous goes round the top", "call", 1, FindFrom::kPrevious, 6, 2, 2, true},
      {"from no row: the top", "base", -1, FindFrom::kHere, 5, 2, 1, false},
      {"from no row backwards: the bottom", "base", -1, FindFrom::kPrevious, 6, 2, 2, false},
      {"only the name, not the step's texts", "mobile", 4, FindFrom::kHere, 1, 1, 1, true},
      {"accented capitals", W("RÜCK"), 0, FindFrom::kHere, 3, 1, 1, false},
      {"headers by their caption", "air test", 0, FindFrom::kHere, 4, 1, 1, false},
      {"the only match found from itself", "-85", 2, FindFrom::kNext, 2, 1, 1, true},
      {"nothing holds it", "handover", 0, FindFrom::kHere, -1, 0, 0, false},
      {"an empty text finds nothing", "", 0, FindFrom::kHere, -1, 0, 0, false},
      {"a row past the end counts as none", "receiver", 99, FindFrom::kNext, 2, 1, 1, false},
  };
  const std::vector<std::string> rows = Rows();
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StepFindResult found = FindStep(rows, c.needle, c.from, c.direction);
    EXPECT_EQ(c.row, found.row);
    EXPECT_EQ(c.matches, found.matches);
    EXPECT_EQ(c.ordinal, found.ordinal);
    EXPECT_EQ(c.wrapped, found.wrapped);
  }
  EXPECT_EQ(-1, FindStep({}, "call", 0, FindFrom::kHere).row);
}

TEST(FindStepTest, FoldsTheLettersOfTheCodePageOnly) {
  // The multiplication and division signs are not letters, so they pass through unchanged while
  // the accented capitals are lowered.
  EXPECT_EQ(W("àéîõüÿšœž ×÷"), FoldCase(W("ÀÉÎÕÜŸŠŒŽ ×÷")));
  EXPECT_EQ("abc 123 []", FoldCase("ABC 123 []"));
}

}  // namespace
}  // namespace t7366
