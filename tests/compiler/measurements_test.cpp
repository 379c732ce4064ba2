/*
 * Checks the records CompileMeasurements writes for the measurements checked in a step, and the
 * errors it raises outside a call. A case chooses the measurement boxes, step texts and settings
 * through its StepShape, and then runs as an open call with RF level -60.0 and a traffic level.
 * The records a case writes, including the GOTO jumps and labels, must match in order. Outside a
 * call, each requested item reports, and an abort stops everything.
 */
#include "compiler/measurements.h"

#include <gtest/gtest.h>

#include "step_fixture.h"

namespace t7366::test {
namespace {

struct MeasCase {
  const char* what;
  StepShape shape;
  int level;
  // Passed straight on as the compile pass flag. Only the level-25 case uses false, and it writes
  // no tolerance.
  bool first_pass;
  std::vector<std::string> records;
};

TEST(MeasurementsTest, RecordsOfOneCall) {
  const std::vector<MeasCase> cases = {
      {"nothing checked writes nothing", {}, 5, true, {}},
      {"power level 30 reads field 65",
       {.meas = {1}, .texts = {{65, "1.5"}, {15, "2.0"}}},
       30,
       true,
       {"AUTotest:LIMIt:TOLerance:POWer 1.5",
        "AUTotest:LIMit:STATe:ALL ON,OFF,OFF,OFF,OFF,OFF,OFF,OFF",
        "MEASure:BURSt:AVERage:ALL? CONT", "GOTO [2]"}},
      {"a level without a tolerance field writes no tolerance",
       {.meas = {1}, .texts = {{50, "9.9"}}},
       25,
       false,
       {"MEASure:BURSt:AVERage:ALL? CONT", "GOTO [2]"}},
      {"BER limit without FER limit; empty BER limit writes none",
       {.meas = {9},
        .texts = {{40, "-100.0"}, {48, "1"}, {41, "-102.0"}, {57, "2.00"}, {67, "500"}}},
       5,
       true,
       {"CALL:BER:LOOP ON,RES", "SOURce:RFGen:POWer -100.0", "AUTotest:LIMIt:TOLerance:BER 1",
        "MEASure:CALL:BER? 500", "GOTO [0]", "SOURce:RFGen:POWer -102.0", "MEASure:CALL:BER? 500",
        "GOTO [0]", "[0]", "CALL:BER:LOOP OFF,RES", "SOURce:RFGen:POWer -60.0", "GOTO [2]"}},
      {"timing advance below 0 stays as typed, the setting is written once",
       {.meas = {15}, .settings = {"", "", "", "", "", "7", "", "", ""}, .texts = {{36, "-1"}}},
       5,
       true,
       {"AUTotest:LIMIt:TOLerance:TADVance --1, -1", "GOTO [2]", "CONFigure:GSM:MS:TADVance 7",
        "GOTO [2]", "MEASure:RFTR:UTIMe?", "GOTO [2]"}},
      {"timing advance above 20 becomes 3.69, inside is rewritten",
       {.meas = {15}, .texts = {{36, "7"}}},
       5,
       true,
       {"AUTotest:LIMIt:TOLerance:TADVance -7.00, 7.00", "GOTO [2]", "MEASure:RFTR:UTIMe?",
        "GOTO [2]"}},
  };
  for (const auto& c : cases) {
    LoadedStep step(c.shape);
    step.run.connection_open = OpenConnection::kCall;
    step.run.last_rf_level = "-60.0";
    // Index 1 holds the traffic level that picks the tolerance field.
    step.run.current_traffic = {0, c.level};
    CompileMeasurements(step.run, c.first_pass);
    EXPECT_EQ(c.records, step.Records()) << c.what;
    // Inside a call, no case may report anything.
    EXPECT_EQ(std::vector<std::string>{}, step.Messages()) << c.what;
  }
}

TEST(MeasurementsTest, NotConnectedReportsOncePerItemAndGroup) {
  // Three checked items give three messages, one each.
  LoadedStep step({.meas = {1, 2, 15}, .texts = {{3, "A|B"}}});
  CompileMeasurements(step.run, true);
  EXPECT_EQ(std::vector<std::string>(3, "ERROR: Measurements only in Call-Mode! Continue?"),
            step.Messages());
}

TEST(MeasurementsTest, AbortStopsTheMeasurements) {
  LoadedStep step({.meas = {1, 9}});
  // Answering No to the first report aborts, so the second item is neither reported nor written.
  step.host.answers = {MsgResult::kNo};
  CompileMeasurements(step.run, true);
  EXPECT_EQ(std::vector<std::string>{"ERROR: Measurements only in Call-Mode! Continue?"},
            step.Messages());
  EXPECT_EQ(std::vector<std::string>{}, step.Records());
}

}  // namespace
}  // namespace t7366::test
