/*
 * Checks the power level limits, the traffic list reader, the channel and RX level codes, the fail
 * and repeat commands and the network commands of a compile step. Each case builds a LoadedStep
 * fixture for the system under test, which is the second constructor argument, and sets bcch_band
 * on its run where a case needs it. Some helpers only report, so the recorded message boxes are
 * the result. Others write script records, script lines or listing text that the fixture collects.
 */
#include "compiler/limits_network.h"

#include <gtest/gtest.h>

#include "compiler/channels.h"
#include "step_fixture.h"

namespace t7366::test {
namespace {

TEST(LimitsNetworkTest, PowerLevelRules) {
  struct Case {
    // kind 0 is the BCCH and -1 a traffic channel, as the message test below shows. valid means
    // the check reports nothing.
    int system, bcch, kind, band, level;
    bool valid;
  };
  const std::vector<Case> cases = {
      {2, 1, -1, 0, 15, true},  {2, 1, -1, 0, 29, true},  {2, 1, -1, 0, 16, false},
      {2, 1, -1, 0, 28, false}, {3, 1, -1, 0, 29, false}, {3, 1, -1, 0, 30, true},
      {3, 1, -1, 0, 31, true},  {4, 1, 0, 1, 19, true},   {4, 2, 0, 2, 19, false},
      {4, 1, -1, 2, 19, true},  {4, 1, -1, 3, 19, false}, {1, 1, -1, 0, 20, false},
      {6, 3, -1, 0, 29, false}, {7, 3, -1, 0, 29, true},  {8, 3, -1, 0, 29, false},
      {8, 1, -1, 3, 29, true},  {9, 1, -1, 0, 0, false},  {0, 0, -1, 0, 19, true},
  };
  for (const auto& c : cases) {
    LoadedStep step({}, c.system);
    step.run.bcch_band = c.bcch;
    CheckPowerLevel(step.run, c.kind, c.band, c.level);
    // A level counts as valid exactly when no message box was raised, since the check returns
    // nothing itself.
    EXPECT_EQ(c.valid, step.host.messages.empty())
        << "system " << c.system << " band " << c.band << " level " << c.level;
  }
}

TEST(LimitsNetworkTest, PowerLevelMessagesNameTheBandAndRow) {
  LoadedStep step({}, 4);
  step.run.bcch_band = 2;
  // The band is named from the kind and the band code: a BCCH on band 2 reads "BCCH GSM 1800", a
  // traffic channel on band 3 reads "TCH A 1800".
  CheckPowerLevel(step.run, 0, 2, 20);
  CheckPowerLevel(step.run, -1, 3, 16);
  EXPECT_EQ((std::vector<std::string>{
                "ERROR: BCCH Power-Level 20 is not valid for BCCH GSM 1800! Continue?",
                "ERROR: TCH Power-Level 16 is not valid for TCH A 1800! Continue?"}),
            step.Messages());
}

// System 8 swaps the band codes of its last two boxes ("GSM 850" is band 4,
// "GSM 1900" band 3): the message names the box the user checked.
TEST(LimitsNetworkTest, PowerLevelMessageOfSystem8NamesTheCheckedBox) {
  struct Case {
    int box;
    std::string band_name;
  };
  for (const Case& c :
       {Case{0, "GSM 900"}, Case{1, "GSM 1800"}, Case{2, "GSM 850"}, Case{3, "GSM 1900"}}) {
    // One call with only the given BCCH box checked, so the selected band comes from that box
    // alone.
    StepShape shape{.calls = {1}, .bcch = {c.box}};
    LoadedStep step(shape, 8);
    SelectBcchBand(step.run);
    // Level 40 is rejected in every band here, so each case yields exactly one message naming the
    // band.
    CheckPowerLevel(step.run, 0, step.run.bcch_band, 40);
    EXPECT_EQ(std::vector<std::string>{"ERROR: BCCH Power-Level 40 is not valid for BCCH " +
                                       c.band_name + "! Continue?"},
              step.Messages())
        << "box " << c.box;
  }
}

TEST(LimitsNetworkTest, NextTrafficListItem) {
  struct Case {
    std::string list;
    // The cursor is 1-based. After a read it points at the separator before the next item, or is 0
    // once the list is used up.
    std::vector<std::pair<int, int>> reads;  // value, cursor after
    std::vector<std::string> messages;
  };
  const std::string none =
      "ERROR: No Traffic Channels or Power Levels in this Test Step! Continue?";
  // In " 5 7 " the first read returns 5 and leaves the cursor on position 3, the space before 7.
  // The second read returns 7 and sets it to 0. A bad or empty item reports, yields 0 and still
  // moves on.
  const std::vector<Case> cases = {
      {" 5 ", {{5, 0}}, {}},
      {" 5 7 ", {{5, 3}, {7, 0}}, {}},
      {" ", {{0, 0}}, {none}},
      {"", {{0, 0}}, {none}},
      {" x 7 ",
       {{0, 3}, {7, 0}},
       {"ERROR: Traffic Channel or Power Level is not a number: x! Continue?"}},
      {"  7 ", {{0, 2}, {7, 0}}, {"ERROR: Traffic Channel or Power Level is empty! Continue?"}},
  };
  for (const auto& c : cases) {
    LoadedStep step({.settings = {"", "", "", "", c.list, "", "", "", ""}});
    // Reading starts at position 1, the list's leading space.
    int cursor = 1;
    for (const auto& [value, after] : c.reads) {
      EXPECT_EQ(value, NextTrafficListItem(step.run, 4, cursor)) << "'" << c.list << "'";
      EXPECT_EQ(after, cursor) << "'" << c.list << "'";
      // Every read, even a failing one, also stores its value as the current traffic level.
      EXPECT_EQ(value, step.run.current_traffic[1]);
    }
    EXPECT_EQ(c.messages, step.Messages()) << "'" << c.list << "'";
  }
}

// The BCCH power level box is kept numeric by the window; a file made by
// hand can hold anything there. The message says what is wrong with it.
TEST(LimitsNetworkTest, BcchPowerLevelThatIsNoNumber) {
  struct Case {
    std::string text;
    int level;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"5", 5, {}},
      {"x", 0, {"ERROR: BCCH Power-Level is not a number: x! Continue?"}},
      {"", 0, {"ERROR: BCCH Power-Level is empty! Continue?"}},
  };
  for (const auto& c : cases) {
    LoadedStep step({.settings = {"", "", c.text, "", "", "", "", "", ""}});
    // A bad text yields level 0 along with its single message.
    EXPECT_EQ(c.level, BcchPowerLevel(step.run)) << "'" << c.text << "'";
    EXPECT_EQ(c.messages, step.Messages()) << "'" << c.text << "'";
  }
}

TEST(LimitsNetworkTest, TchChannelCode) {
  struct Case {
    int system, bcch, row, code;
  };
  // The code depends on the system and the BCCH band as well as the row: on system 8, row 3 gives
  // 4 with band 1 but 7 with band 3.
  const std::vector<Case> cases = {
      {7, 1, 0, 1}, {7, 1, 2, 3},  {7, 1, 3, 7}, {7, 1, 5, 9}, {7, 3, 0, 4}, {7, 3, 3, 7},
      {8, 1, 3, 4}, {8, 3, 0, 10}, {8, 3, 3, 7}, {1, 1, 0, 1}, {4, 1, 5, 6}, {1, 3, 2, 9},
  };
  for (const auto& c : cases) {
    LoadedStep step({}, c.system);
    step.run.bcch_band = c.bcch;
    EXPECT_EQ(c.code, TchChannelCode(step.run, c.row)) << c.system << "/" << c.bcch << "/" << c.row;
  }
}

TEST(LimitsNetworkTest, RxLevelLimit) {
  struct Case {
    std::string rf, tolerance;
    int low, high;
  };
  // The expectations fit RF level plus 110, plus or minus the tolerance from step text 35, held
  // within 0 to 63. For example, -85.5 gives 24.5, so the limits are 20.5 and 28.5, which come out
  // as 21 and 29. -40.0 gives 70, held at 63.
  const std::vector<Case> cases = {{"-102.0", "10", 0, 18},
                                   {"-85.5", "4", 21, 29},
                                   {"-40.0", "4", 63, 63},
                                   {"-60", "0", 50, 50}};
  for (const auto& c : cases) {
    LoadedStep step({.texts = {{35, c.tolerance}}});
    step.run.last_rf_level = c.rf;
    EXPECT_EQ(c.low, RxLevelLimit(step.run, false)) << c.rf;
    EXPECT_EQ(c.high, RxLevelLimit(step.run, true)) << c.rf;
  }
}

TEST(LimitsNetworkTest, FailAndRepeatActions) {
  struct Case {
    int fail;
    bool to_label3;
    std::string repeat;
    std::vector<std::string> records;
  };
  // The repeat command is written first and only for a non-zero count. Fail action 0 writes a
  // break, and with to_label3 set the jump goes to label 3. Action 1 without it jumps to label 2,
  // and action 2 without it writes nothing.
  const std::vector<Case> cases = {
      {0, true, "", {"AUTotest:FAIL:BREak"}},
      {1, false, "0", {"GOTO [2]"}},
      {1, true, "3", {"AUTotest:FAIL:REPeat 3", "GOTO [3]"}},
      {2, true, "255", {"AUTotest:FAIL:REPeat 255", "GOTO [3]"}},
      {2, false, "", {}},
  };
  for (const auto& c : cases) {
    LoadedStep step({.fail = c.fail, .settings = {"", "", "", "", "", "", "", c.repeat, ""}});
    WriteRepeatCommand(step.run);
    WriteFailAction(step.run, c.to_label3);
    EXPECT_EQ(c.records, step.Records()) << c.fail << " " << c.to_label3;
  }
}

TEST(LimitsNetworkTest, NetworkCommandsOf7250RCarryMccAndMnc) {
  // System 8 writes the MCC and MNC commands ahead of the network type command.
  LoadedStep step({}, 8, 2);
  step.host.set().mcc = 26;
  step.host.set().mnc = 3;
  WriteNetworkCommands(step.run, 8);
  EXPECT_EQ((std::vector<std::string>{"CALL:CELL:LAI:MCC 26", "CALL:CELL:LAI:MNC 3",
                                      "CALL:NETWork:QUADband"}),
            step.Lines());
  // In listing mode the MCC is padded to three digits with zeros and the MNC to three characters
  // with a leading space.
  step.run.listing = true;
  WriteNetworkCommands(step.run, 3);
  EXPECT_EQ("    MCC is 026\r\n    MNC is  03\r\n    Network Type is TYPE DCS1900\r\n",
            step.run.listing_text);
}

}  // namespace
}  // namespace t7366::test
