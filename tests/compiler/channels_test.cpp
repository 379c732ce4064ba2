/*
 * Checks the channel steps of the compiler on a LoadedStep built from a StepShape and a system
 * number. SelectBcchBand picks run.bcch_band from the checked BCCH boxes and may write a network
 * type record or ask about a missing control channel. SetUpConnection then writes the channel
 * setup record, or a listing line when run.listing is set, and CompileHandoverStep writes only
 * what differs from the run's last settings. Each test seeds the run's fields, calls these in that
 * order, then compares the records, messages and listing text the step collected.
 */
#include "compiler/channels.h"

#include <gtest/gtest.h>

#include "step_fixture.h"

namespace t7366::test {
namespace {

// The band chosen depends on the system, the checked box and the band already in the run, and a
// network type record comes only with some changes. For example, system 8 with box 2 from band 0
// gives band 4 and writes GSMPCS, yet box 3 moving it from 4 to 3 writes nothing. With no box
// checked, systems 4 and 8 ask about the control channel and still fall back to band 1, while
// systems 1 and 3 fall back silently.
TEST(ChannelsTest, BcchBandSelection) {
  struct Case {
    int system;
    std::vector<int> boxes;
    int band_before;
    int band_after;
    std::vector<std::string> records;
    std::vector<std::string> messages;
  };
  // The expected control channel question; it does not stop the band choice, which still ends at
  // band 1.
  const std::string control = "ERROR: Control Channel must be selected! Continue?";
  const std::vector<Case> cases = {
      {1, {}, 0, 1, {}, {}},
      {3, {}, 2, 1, {}, {}},
      {4, {1}, 0, 2, {}, {}},
      {5, {0}, 2, 1, {}, {}},
      {4, {}, 0, 1, {}, {control}},
      {6, {2}, 0, 3, {"CALL:NETWork:TYPE DCS1900"}, {}},
      {6, {2}, 3, 3, {}, {}},
      {6, {0}, 3, 1, {"CALL:NETWork:TYPE GSMPCN"}, {}},
      {6, {1}, 1, 2, {}, {}},
      {7, {2}, 1, 3, {"CALL:NETWork:TYPE DCS1800"}, {}},
      {7, {0}, 0, 1, {"CALL:NETWork:TYPE GSMPCS"}, {}},
      {8, {2}, 0, 4, {"CALL:NETWork:TYPE GSMPCS"}, {}},
      {8, {3}, 4, 3, {}, {}},
      {8, {1}, 3, 2, {"CALL:NETWork:TYPE GSMPCN"}, {}},
      {8, {0}, 2, 1, {}, {}},
      {8, {}, 0, 1, {"CALL:NETWork:TYPE GSMPCN"}, {control}},
  };
  // Each case builds a fresh step with one call, so records and messages from earlier cases never
  // carry over; band_before stands for the band an earlier step left in the run.
  for (const auto& c : cases) {
    StepShape shape{.calls = {1}};
    shape.bcch = c.boxes;
    LoadedStep step(shape, c.system);
    step.run.bcch_band = c.band_before;
    SelectBcchBand(step.run);
    // The system is streamed into each failure so the failing row of the table can be found.
    EXPECT_EQ(c.band_after, step.run.bcch_band) << "system " << c.system;
    EXPECT_EQ(c.records, step.Records()) << "system " << c.system;
    EXPECT_EQ(c.messages, step.Messages()) << "system " << c.system;
  }
}

// The setup record lists the band, the traffic channel, the BCCH level from setting 2 and the TCH
// level from setting 4. The list settings are given padded with spaces, as the window stores them.
TEST(ChannelsTest, ChannelSetupRecordCarriesBandChannelAndLevels) {
  LoadedStep step(
      {.calls = {1}, .bcch = {2}, .settings = {"", "", "7", " 1 ", " 5 ", "", "", "", ""}}, 8);
  SelectBcchBand(step.run);
  SetUpConnection(step.run);
  // Band 4 (box 2 under system 8): row 1 counts as 7, which system 8 moves to 10: CHN11.
  EXPECT_EQ(
      (std::vector<std::string>{"CALL:NETWork:TYPE GSMPCS", "AUTotest:CHANnel:ALL CHN4,CHN11,7,5"}),
      step.Records());
  EXPECT_EQ(std::vector<std::string>{}, step.Messages());
}

// A connection of kind 2 under an open call writes one full setup record here, instead of the
// separate handover records the next test expects; channel entry 0 gives CHN1 under band 1.
TEST(ChannelsTest, GprsHandoverWritesOneSetupRecord) {
  LoadedStep step({.settings = {"", "", "9", " 0 ", " 7 ", "", "", "", ""}});
  step.run.connection_open = OpenConnection::kCall;
  step.run.connection_kind = 2;
  step.run.bcch_band = 1;
  step.run.last_settings[2] = "5";
  step.run.current_traffic = {0, 5};
  CompileHandoverStep(step.run);
  EXPECT_EQ(std::vector<std::string>{"AUTotest:CHANnel:ALL CHN1,CHN1,9,7"}, step.Records());
}

// With the last BCCH level at 5 and the traffic at {0, 5}, unchanged settings write nothing, and a
// new BCCH level writes only the CCCH level. A new channel writes the channel together with its
// TCH level, even when the level itself is unchanged.
TEST(ChannelsTest, HandoverStepWritesOnlyWhatChanged) {
  struct Case {
    std::string bcch, channels, levels;
    std::vector<std::string> records;
  };
  const std::vector<Case> cases = {
      {"5", " 0 ", " 5 ", {}},
      {"6", " 0 ", " 5 ", {"CALL:HANDover:CCCH:PLEVel 6"}},
      {"5", " 2 ", " 5 ", {"AUTotest:HANDover:TCH CHN3", "CALL:HANDover:TCH:PLEVel 5"}},
      {"5", " 0 ", " 7 ", {"CALL:HANDover:TCH:PLEVel 7"}},
  };
  for (const auto& c : cases) {
    LoadedStep step({.settings = {"", "", c.bcch, c.channels, c.levels, "", "", "", ""}});
    step.run.connection_open = OpenConnection::kCall;
    step.run.bcch_band = 1;
    step.run.last_settings[2] = "5";
    step.run.current_traffic = {0, 5};
    CompileHandoverStep(step.run);
    EXPECT_EQ(c.records, step.Records()) << c.bcch << c.channels << c.levels;
  }
}

}  // namespace
}  // namespace t7366::test

namespace t7366::test {
namespace {

// In listing mode text goes to run.listing_text instead of records. The setup line names the BCCH
// band only when a box is checked, and where the band choice writes a network type (systems 6 and
// 8 here) a Network Type line comes first.
TEST(ChannelsTest, ListingSetupLineNamesTheBcchBand) {
  struct Case {
    int system;
    std::vector<int> boxes;
    std::string text;
  };
  // Every case ends the same way because setting 4 is " 5 " throughout.
  const std::string tail = ", TCH Power Level: 5\r\n";
  const std::vector<Case> cases = {
      {1, {}, "    Setup BCCH Power Level: 5, Traffic Channel:  A" + tail},
      {4, {1}, "    Setup BCCH Power Level: 5, BCCH: GSM1800, Traffic Channel: A 900" + tail},
      // System 5: the band code times 900 names no band; the box's band is shown.
      {5, {1}, "    Setup BCCH Power Level: 5, BCCH: GSM1900, Traffic Channel: A 900" + tail},
      {5, {0}, "    Setup BCCH Power Level: 5, BCCH: GSM900, Traffic Channel: A 900" + tail},
      // System 8 gives the "GSM 850" box band 4 (and the "GSM 1900" box band
      // 3): the listing names the box that was checked.
      {8,
       {2},
       "    Network Type is TYPE GSMPCS\r\n"
       "    Setup BCCH Power Level: 5, BCCH: GSM850, Traffic Channel: A 850" +
           tail},
      {6,
       {2},
       "    Network Type is TYPE DCS1900\r\n"
       "    Setup BCCH Power Level: 5, BCCH: GSM1900\r\n"
       ", Traffic Channel: A 1900" +
           tail},
  };
  for (const auto& c : cases) {
    StepShape shape{.calls = {1}, .settings = {"", "", "5", " 0 ", " 5 ", "", "", "", ""}};
    shape.bcch = c.boxes;
    LoadedStep step(shape, c.system);
    step.run.listing = true;
    SelectBcchBand(step.run);
    SetUpConnection(step.run);
    EXPECT_EQ(c.text, step.run.listing_text) << "system " << c.system;
  }
}

}  // namespace
}  // namespace t7366::test
