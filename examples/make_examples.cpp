// Builds the example test sets with the program's own record and file
// writers, so that they load cleanly and keep their bytes on a round trip.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "model/cfg_file.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

// Describes one step by indices rather than raw flags. Designated initializers let each set name
// only the members it needs, and every other member keeps its empty or default value.
struct Step {
  std::string name;
  // Each list holds indices into its own flag position table in Record, so every index must lie
  // within that table.
  std::initializer_list<int> calls = {}, releases = {}, meas = {}, bcch = {};
  int fail = 1;  // 0 End of Test, 1 Next Step, 2 Continue
  bool two_slots = false;
  std::array<std::string, kSettingCount> settings = {};
  std::initializer_list<std::pair<int, std::string>> texts = {};
};

// Builds the stored row for one step. The name and each text are converted from UTF-8 to CP1252
// before they go into the parts, the index lists become option flags, and ComposeStepRecord joins
// the parts into one record string.
std::string Record(const Step& step) {
  StepRecordParts parts;
  parts.name = Utf8ToCp1252(step.name);
  for (int i : step.calls)
    SetOptionFlag(parts.flags, kCallFlagPositions[static_cast<std::size_t>(i)]);
  for (int i : step.releases)
    SetOptionFlag(parts.flags, kReleaseFlagPositions[static_cast<std::size_t>(i)]);
  // Every step gets exactly one fail flag. fail is a single index that defaults to 1, whereas each
  // list above may be empty and set nothing.
  SetOptionFlag(parts.flags, kFailFlagPositions[static_cast<std::size_t>(step.fail)]);
  for (int i : step.meas)
    SetOptionFlag(parts.flags, kMeasFlagPositions[static_cast<std::size_t>(i)]);
  for (int i : step.bcch)
    SetOptionFlag(parts.flags, kBcchFlagPositions[static_cast<std::size_t>(i)]);
  // Only the GPRS Attach step below turns this on.
  if (step.two_slots) SetOptionFlag(parts.flags, kTxSlotFlagPosition);
  // Copies the settings by index. Any entry that a step's initializer leaves out stays an empty
  // string.
  for (std::size_t i = 0; i < parts.settings.size(); ++i) parts.settings[i] = step.settings[i];
  // Each text goes into its numbered field. Only the text is converted; the field number is passed
  // as is.
  for (const auto& [field, text] : step.texts) SetStepText(parts.texts, field, Utf8ToCp1252(text));
  return ComposeStepRecord(parts);
}

// Writes the set to dir/file and prints the path on success, or the error on stderr on failure. It
// returns false on failure so that main stops and exits with 1. The set is taken by value, and
// each caller moves its local set into it.
bool Save(const std::string& dir, const std::string& file, TestSetState set) {
  const std::string path = dir + "/" + file;
  if (const FileResult saved = SaveTestSetFile(set, path); !saved.ok()) {
    std::fprintf(stderr, "%s\n", saved.error->c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// Holds two groups. The kCable header row starts the first three steps, and the kAir header row
// further down starts the last three.
bool CableSet(const std::string& dir) {
  TestSetState set;
  set.name = "Final Cable Check";
  set.model = 1;  // 7250
  set.system = 1;
  set.mcc = 262;
  set.mnc = 2;
  set.rows.push_back(NewStepRecord(kCable));
  // The power tolerances are given for levels 5 and 10, the same two levels the fifth setting
  // lists as " 5 10 ".
  set.rows.push_back(Record({.name = "Call from Mobile",
                             .calls = {0},
                             .meas = {1, 2, 3, 4, 8},
                             .fail = 1,
                             .settings = {"-60.0", "", "5", " 0 2 ", " 5 10 ", "", "", "", "1"},
                             .texts = {{kConnectTextField, "CALL|Dial '0815' and press SEND"},
                                       {PowerToleranceField(5), "2.0"},
                                       {PowerToleranceField(10), "3.0"},
                                       {kAverageCountField, "4"},
                                       {kPeakVectorLimitField, "20.0"},
                                       {kRmsVectorLimitField, "5.0"},
                                       {kFrequencyLimitField, "90"}}}));
  set.rows.push_back(Record({.name = "Receiver at -85 dBm",
                             .meas = {6, 7},
                             .fail = 1,
                             .settings = {"-85.0", "", "5", " 1 ", " 7 ", "", "", "2", "2"},
                             .texts = {{kRxLevelToleranceField, "4"}, {kRxQualLimitField, "3"}}}));
  // A fail index of 0 selects End of Test, as the Step comment lists.
  set.rows.push_back(Record({.name = "Release from Base",
                             .releases = {1},
                             .fail = 0,
                             .settings = {"-60.0", "", "5", " 1 ", " 7 ", "", "", "", ""},
                             .texts = {}}));
  set.rows.push_back(NewStepRecord(kAir));
  set.rows.push_back(Record({.name = "Location Update",
                             .calls = {3},
                             .fail = 0,
                             .settings = {"-70.0", "", "10", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {}}));
  set.rows.push_back(Record({.name = "Call from Base, audio",
                             .calls = {1},
                             .meas = {13, 12},
                             .fail = 1,
                             .settings = {"-70.0", "", "10", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {{kCallFromBaseTextField, "CALL|Answer the call"},
                                       {kAudioLoopTextField,
                                        "AUDIO|Speak into the microphone\n"
                                        "Do you hear the echo?"},
                                       {kAudioLoopSoftkeysField, "FAIL|PASS"}}}));
  set.rows.push_back(Record({.name = "Release from Mobile",
                             .releases = {0},
                             .fail = 0,
                             .settings = {"-70.0", "", "10", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {{kReleaseTextField, "END|Press the END key"}}}));
  return Save(dir, "CABLE_AIR.CFG", std::move(set));
}

// Its set name holds ß and µ, so the saved file carries non-ASCII CP1252 bytes alongside the
// converted step names.
bool GprsSet(const std::string& dir) {
  TestSetState set;
  set.name = "GPRS Straße µ-check";
  // Record converts step names itself, but set.name never passes through Record. It is converted
  // here; without this line, its UTF-8 bytes would be saved as they are.
  set.name = Utf8ToCp1252(set.name);
  set.model = 4;  // 7252 GPRS Meas.
  set.system = 1;
  set.mcc = 1;
  set.mnc = 1;
  set.rows.push_back(NewStepRecord(kCable));
  // BLER level and USF limit texts come in pairs for indices 0 and 1, beside a block count.
  set.rows.push_back(Record({.name = "GPRS Attach",
                             .calls = {2},
                             .meas = {1, 16},
                             .fail = 1,
                             .two_slots = true,
                             .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {{kGprsAttachTextField, "GPRS|Switch the phone on"},
                                       {PowerToleranceField(5), "2.0"},
                                       {kAverageCountField, "2"},
                                       {kBlerBlocksField, "200"},
                                       {BlerLevelField(0), "-80.0"},
                                       {BlerUsfLimitField(0), "10.00"},
                                       {BlerLevelField(1), "-100.0"},
                                       {BlerUsfLimitField(1), "10.00"}}}));
  set.rows.push_back(Record({.name = "GPRS Detach",
                             .releases = {2},
                             .fail = 0,
                             .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {}}));
  return Save(dir, "GPRS_7252.CFG", std::move(set));
}

bool BerSet(const std::string& dir) {
  TestSetState set;
  set.name = "BER sensitivity";
  set.model = 2;  // 7250R
  set.system = 4;
  set.mcc = 262;
  set.mnc = 1;
  set.rows.push_back(NewStepRecord(kCable));
  // This is the only step in these sets with a bcch index. BER level, BER limit and FER limit come
  // as a triple for each of indices 0 and 1, followed by one sample count.
  set.rows.push_back(Record({.name = "Call from Mobile 900",
                             .calls = {0},
                             .meas = {1, 9},
                             .bcch = {0},
                             .fail = 1,
                             .settings = {"-60.0", "", "5", " 0 1 ", " 5 ", "", "", "", ""},
                             .texts = {{kConnectTextField, "CALL|Dial '112' and press SEND"},
                                       {PowerToleranceField(5), "2.0"},
                                       {BerLevelField(0), "-102.0"},
                                       {BerLimitField(0), "2.44"},
                                       {FerLimitField(0), "1.00"},
                                       {BerLevelField(1), "-104.0"},
                                       {BerLimitField(1), "2.44"},
                                       {FerLimitField(1), "1.00"},
                                       {kBerSamplesField, "10000"}}}));
  set.rows.push_back(Record({.name = "Release from Base",
                             .releases = {1},
                             .fail = 0,
                             .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                             .texts = {}}));
  return Save(dir, "BER_DUALBAND.CFG", std::move(set));
}

}  // namespace
}  // namespace t7366

// The output folder is the first argument, or the current folder if none is given. The && chain
// stops at the first set that fails to save, and the program then returns 1.
int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  const bool ok = t7366::CableSet(dir) && t7366::GprsSet(dir) && t7366::BerSet(dir);
  return ok ? 0 : 1;
}
