/*
 * Checks StepChannelRows against a table of cases. Each case gives a system number, the four BCCH
 * check boxes and a callback that returns the nearest BCCH option above. Each case then checks the
 * rows returned and whether the callback ran.
 */
#include "model/band_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace t7366 {
namespace {

// The channel rows a shown step offers: the BCCH box it checks chooses them
// under the systems with three bands, else the nearest BCCH option above.
TEST(BandPlanTest, StepChannelRowsFollowTheBcchBandInForce) {
  const std::vector<std::string> pair6 = {" A 850/900", " B 850/900", " C 850/900",
                                          " A 1800",    " B 1800",    " C 1800"};
  const std::vector<std::string> single6 = {" A 1900", " B 1900", " C 1900"};
  const std::vector<std::string> second8 = {" A 850",  " B 850",  " C 850",
                                            " A 1900", " B 1900", " C 1900"};
  struct Case {
    const char* what;
    int system;
    std::array<bool, kBcchCount> checked;
    int above;  // the nearest BCCH option above; -2: must not be asked
    std::vector<std::string> rows;
  };
  // An empty braced list leaves every box unchecked, so the callback alone decides. A return of -1
  // from it yields no rows at all.
  const std::vector<Case> cases = {
      {"fixed rows",
       kSystem850_900_1800,
       {false, false, true, false},
       -2,
       FixedChannelRows(kSystem850_900_1800)},
      {"first band pair", kSystem850_900_1800Plus1900, {false, true, false, false}, -2, pair6},
      {"third band before the first two",
       kSystem850_900_1800Plus1900,
       {true, false, true, false},
       -2,
       single6},
      {"third band under system 8",
       kSystem900_1800Plus850_1900,
       {false, false, true, false},
       -2,
       second8},
      {"box 3 alone: the row above decides",
       kSystem900_1800Plus850_1900,
       {false, false, false, true},
       kBcchFirstBand,
       VariantChannelRows(8, ChannelVariant::kFirstBandPair)},
      {"GSM 1900 above", kSystem900_1800Plus850_1900, {}, kBcchGsm1900, second8},
      {"nothing above", kSystem850_900_1800Plus1900, {}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool asked = false;
    // The callback sets asked, so the check below catches two things: a call where the checked
    // boxes alone decide, and a missing call where the row above decides.
    const std::vector<std::string> rows = StepChannelRows(c.system, c.checked, [&] {
      asked = true;
      return c.above;
    });
    EXPECT_EQ(c.rows, rows);
    EXPECT_EQ(c.above != -2, asked);
  }
}

}  // namespace
}  // namespace t7366
