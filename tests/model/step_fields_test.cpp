// The tables that name every field of a step record, walked against the
// tables of field numbers and flag positions the files were made with.
#include "model/step_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/step_record.h"

namespace t7366 {
namespace {

// The step text fields in use, as the record format assigns them: each row
// a range of field numbers.
struct FieldRange {
  // First and last field number of the range, both included.
  int first;
  int last;
};
// The rows are not in numeric order, since 72 comes before 69 and 70. The test collects them into
// a set, so only the numbers matter. Fields 38, 39 and 71 are absent; 71 is added on its own.
constexpr FieldRange kFieldNumbersInUse[] = {
    {1, 9},      // operator texts
    {10, 29},    // power level tolerance, levels 0 to 19
    {30, 37},    // measurement limits
    {40, 63},    // BER/FER loop
    {64, 66},    // power level tolerance, levels 29 to 31
    {67, 67},    // BER/FER samples
    {68, 68},    // BLER block count
    {72, 72},    // BLER BCS downlink slots
    {69, 70},    // VGCS call from base
    {73, 73},    // GPRS attach text
    {74, 97},    // BLER loop
    {98, 99},    // SMS call from base
    {100, 100},  // SMS call from mobile
};
// The one field the editor adds: the VGCS listener, which the call
// priority's field cannot hold.
constexpr int kEditorsOwnField = 71;

// The expected numbers are the ranges plus field 71. A number that appears in two ranges fails the
// insert check, so the ranges must not overlap.
TEST(StepFieldsTest, TheTextFieldsInUseAreThoseOfTheRecordFormat) {
  std::set<int> expected = {kEditorsOwnField};
  for (const FieldRange& range : kFieldNumbersInUse) {
    for (int n = range.first; n <= range.last; ++n) EXPECT_TRUE(expected.insert(n).second) << n;
  }
  // TextFieldNumbers must list exactly these numbers in ascending order, which is the set's order.
  const std::vector<int> numbers = TextFieldNumbers();
  EXPECT_EQ(std::vector<int>(expected.begin(), expected.end()), numbers);
  // Starting at 0 and running one past kLastTextField also checks that numbers outside the format
  // have no family and an empty label.
  for (int n = 0; n <= kLastTextField + 1; ++n) {
    const TextFieldInfo info = DescribeTextField(n);
    EXPECT_EQ(expected.count(n) == 1, info.family != nullptr) << n;
    if (info.family == nullptr) {
      EXPECT_EQ("", TextFieldLabel(n)) << n;
      continue;
    }
    // A number stands for one member of one family, which gives it back.
    EXPECT_EQ(n, FieldNumber(info.family->id, info.member)) << n;
    EXPECT_FALSE(info.label.empty()) << n;
    EXPECT_FALSE(info.family->holds.empty()) << n;
  }
}

// The meaning of every number, as the compiler and the dialogs read them.
TEST(StepFieldsTest, EachNumberHasItsMeaning) {
  // The expected meaning of one field number: its stored key, the label the dialog shows, the unit
  // of its family, and the dialog that edits it.
  struct Meaning {
    int number;
    std::string key;
    std::string label;
    std::string unit;
    StepDialog dialog;
  };
  // Labels are compared character for character, including spacing that differs between "Level 0
  // +/-" and "Level 10+/-".
  const Meaning meanings[] = {
      {1, "connect_text", "Call from Mobile", "", StepDialog::kText},
      {2, "release_text", "Release from Mobile", "", StepDialog::kText},
      {3, "audio_loop_text", "Audio Loopback", "", StepDialog::kText},
      {4, "call_from_base_text", "Call from Base", "", StepDialog::kText},
      {5, "audio_loop_softkeys", "Audio Loopback softkeys", "", StepDialog::kText},
      {6, "question_text", "Question", "", StepDialog::kText},
      {7, "question_attributes", "Question softkeys", "", StepDialog::kText},
      {8, "input_text", "Input", "", StepDialog::kText},
      {9, "input_attributes", "Input options", "", StepDialog::kText},
      {10, "power_tolerance.0", "Level 0 +/-", "dB", StepDialog::kLimits},
      {20, "power_tolerance.10", "Level 10+/-", "dB", StepDialog::kLimits},
      {21, "power_tolerance.11", "Level 11+/-", "dB", StepDialog::kLimits},
      {29, "power_tolerance.19", "Level 19 +/-", "dB", StepDialog::kLimits},
      {30, "average_count", "Avg. Count", "", StepDialog::kLimits},
      {31, "peak_vector_limit", "Peak Vector", "deg", StepDialog::kLimits},
      {32, "rms_vector_limit", "RMS Vector", "deg", StepDialog::kLimits},
      {33, "frequency_limit", "Frequency", "Hz", StepDialog::kLimits},
      {34, "burst_len_tolerance", "Burst Len +/-", "\xB5s", StepDialog::kLimits},
      {35, "rx_level_tolerance", "Rx-Level +/-", "dB", StepDialog::kLimits},
      {36, "timing_advance_tolerance", "Tim.Adv. +/-", "\xB5s", StepDialog::kLimits},
      {37, "rx_qual_limit", "Rx-Quality <=", "", StepDialog::kLimits},
      {40, "ber_level.1", "RF-Level-1", "dBm", StepDialog::kBerFer},
      {47, "ber_level.8", "RF-Level-8", "dBm", StepDialog::kBerFer},
      {48, "ber_limit.1", "BER-Err-1", "%", StepDialog::kBerFer},
      {55, "ber_limit.8", "BER-Err-8", "%", StepDialog::kBerFer},
      {56, "fer_limit.1", "FER-Err-1", "%", StepDialog::kBerFer},
      {63, "fer_limit.8", "FER-Err-8", "%", StepDialog::kBerFer},
      {64, "power_tolerance.29", "Level 29 +/-", "dB", StepDialog::kLimits},
      {66, "power_tolerance.31", "Level 31 +/-", "dB", StepDialog::kLimits},
      {67, "ber_samples", "Samples", "", StepDialog::kBerFer},
      {68, "bler_blocks", "Blocks", "", StepDialog::kBler},
      {69, "vgcs_base_text", "Call from VGCS Base", "", StepDialog::kText},
      {70, "vgcs_group", "VGCS group", "", StepDialog::kText},
      {71, "vgcs_listener", "Listener:", "", StepDialog::kText},
      {72, "bler_downlink_slots", "DL Slots", "", StepDialog::kBler},
      {73, "gprs_attach_text", "GPRS Attach", "", StepDialog::kText},
      {74, "bler_level.1", "RF-Level-1", "dBm", StepDialog::kBler},
      {82, "bler_usf_limit.1", "BLER-USF-1", "%", StepDialog::kBler},
      {97, "bler_bcs_limit.8", "BLER-BCS-8", "%", StepDialog::kBler},
      {98, "sms_base_text", "SMS Call from Base", "", StepDialog::kText},
      {99, "sms_base_attributes", "SMS softkeys", "", StepDialog::kText},
      {100, "sms_mobile_text", "SMS Call from Mobile", "", StepDialog::kText},
  };
  // Keys must be unique across every field in use, not only across those listed below.
  std::set<std::string> keys;
  for (int n : TextFieldNumbers()) EXPECT_TRUE(keys.insert(DescribeTextField(n).key).second) << n;
  for (const Meaning& m : meanings) {
    SCOPED_TRACE(m.number);
    const TextFieldInfo info = DescribeTextField(m.number);
    ASSERT_NE(nullptr, info.family);
    EXPECT_EQ(m.key, info.key);
    EXPECT_EQ(m.label, info.label);
    EXPECT_EQ(m.unit, info.family->unit);
    EXPECT_EQ(m.dialog, info.family->dialog);
  }
  // Power levels 0 to 19 map to fields 10 to 29, and levels 29 to 31 map to 64 to 66, so level 30
  // gives 64 + 1 = 65. Levels 20 to 28 and negative levels give 0, meaning no field.
  EXPECT_EQ(15, PowerToleranceField(5));
  EXPECT_EQ(65, PowerToleranceField(30));
  EXPECT_EQ(0, PowerToleranceField(20));
  EXPECT_EQ(0, PowerToleranceField(-1));
  // Each loop family takes kLoopLevelCount consecutive fields: BER levels from 40, BER limits from
  // 48, FER from 56, BLER levels from 74, USF limits from 82 and BCS limits from 90.
  for (int k = 0; k < kLoopLevelCount; ++k) {
    EXPECT_EQ(40 + k, BerLevelField(k));
    EXPECT_EQ(48 + k, BerLimitField(k));
    EXPECT_EQ(56 + k, FerLimitField(k));
    EXPECT_EQ(74 + k, BlerLevelField(k));
    EXPECT_EQ(82 + k, BlerUsfLimitField(k));
    EXPECT_EQ(90 + k, BlerBcsLimitField(k));
  }
}

// Each dialog box edits the field the record format gives it.
TEST(StepFieldsTest, DialogBoxesFindTheirFields) {
  // The box index counts on across both power tolerance ranges. Indexes 0 to 19 give fields 10 to
  // 29, 20 to 22 give 64 to 66, and 23 has no field.
  EXPECT_EQ(10, TextFieldOfBox(StepDialog::kLimits, "PLLimit", 0));
  EXPECT_EQ(29, TextFieldOfBox(StepDialog::kLimits, "PLLimit", 19));
  EXPECT_EQ(64, TextFieldOfBox(StepDialog::kLimits, "PLLimit", 20));
  EXPECT_EQ(66, TextFieldOfBox(StepDialog::kLimits, "PLLimit", 22));
  EXPECT_EQ(0, TextFieldOfBox(StepDialog::kLimits, "PLLimit", 23));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(30 + k, TextFieldOfBox(StepDialog::kLimits, "MSLimit", k));
  // The same box name resolves by dialog. "BERFERsample" index 0 is the BER samples field in the
  // BER/FER dialog but the BLER block count in the BLER one.
  EXPECT_EQ(67, TextFieldOfBox(StepDialog::kBerFer, "BERFERsample", 0));
  EXPECT_EQ(0, TextFieldOfBox(StepDialog::kBerFer, "BERFERsample", 2));
  EXPECT_EQ(68, TextFieldOfBox(StepDialog::kBler, "BERFERsample", 0));
  EXPECT_EQ(0, TextFieldOfBox(StepDialog::kBler, "BERFERsample", 1));
  // In the BLER dialog, index 1 has no field and index 2 is the downlink slots, field 72. There
  // "FERLimit" index 0 is the BCS limit, field 90.
  EXPECT_EQ(72, TextFieldOfBox(StepDialog::kBler, "BERFERsample", 2));
  EXPECT_EQ(90, TextFieldOfBox(StepDialog::kBler, "FERLimit", 0));
  EXPECT_EQ(56, TextFieldOfBox(StepDialog::kBerFer, "FERLimit", 0));
}

// The option flag positions as records store them: position, array, index
// and the caption the window shows.
struct FlagRow {
  // Position of the option's character in the stored flag string, counted from 0.
  int position;
  StepOptionArray array;
  int index;
  std::string caption;
};
// One row for each position from 0 to 38. Captions are compared exactly, trailing blanks included.
const FlagRow kFlagRows[] = {
    {0, StepOptionArray::kCall, 0, "Call from Mobile"},
    {1, StepOptionArray::kCall, 1, "Call from Base "},
    {2, StepOptionArray::kRelease, 0, "Release from Mobile"},
    {3, StepOptionArray::kRelease, 1, "Release from Base"},
    {4, StepOptionArray::kFail, 0, "End of Test"},
    {5, StepOptionArray::kFail, 1, "Next Step"},
    {6, StepOptionArray::kFail, 2, "Continue"},
    {7, StepOptionArray::kMeas, 0, "Audio Loop FR or EFR"},
    {8, StepOptionArray::kMeas, 1, "Power Level"},
    {9, StepOptionArray::kMeas, 2, "RMS Vector"},
    {10, StepOptionArray::kMeas, 3, "Peak Vector"},
    {11, StepOptionArray::kMeas, 4, "Frequency"},
    {12, StepOptionArray::kMeas, 5, "Burst Len"},
    {13, StepOptionArray::kMeas, 6, "Rx Level"},
    {14, StepOptionArray::kMeas, 7, "Rx Qual"},
    {15, StepOptionArray::kMeas, 8, "Power/Time Template"},
    {16, StepOptionArray::kMeas, 9, "BER/FER"},
    {17, StepOptionArray::kMeas, 10, "Question Box"},
    {18, StepOptionArray::kMeas, 11, "Input Box"},
    {19, StepOptionArray::kMeas, 12, "Info"},
    {20, StepOptionArray::kCall, 3, "Location Update"},
    {21, StepOptionArray::kCall, 4, "Data Call from Mobile"},
    {22, StepOptionArray::kMeas, 13, "Audio Loop FR"},
    {23, StepOptionArray::kMeas, 14, "Audio Loop EFR"},
    {24, StepOptionArray::kMeas, 15, "Timing Advance"},
    {25, StepOptionArray::kCall, 2, "GPRS Attach"},
    {26, StepOptionArray::kRelease, 2, "GPRS Detach"},
    {27, StepOptionArray::kULSlot, 1, "2 TX-Slots"},
    {28, StepOptionArray::kBcch, 0, "GSM 900"},
    {29, StepOptionArray::kBcch, 1, "1800/1900"},
    {30, StepOptionArray::kBcch, 2, "850 / 1900"},
    {31, StepOptionArray::kCall, 5, "VGCS Call from Mobile"},
    {32, StepOptionArray::kCall, 6, "VGCS Call from Base "},
    {33, StepOptionArray::kMeas, 16, "BLER USF"},
    {34, StepOptionArray::kMeas, 17, "BLER BCS"},
    {35, StepOptionArray::kBcch, 3, "GSM 1900"},
    {36, StepOptionArray::kCall, 7, "Data Call from Base"},
    {37, StepOptionArray::kCall, 8, "SMS Call from Mobile"},
    {38, StepOptionArray::kCall, 9, "SMS Call from Base"},
};

TEST(StepFieldsTest, EveryFlagPositionHasItsOption) {
  // The table must cover every flag position, so a position added without a row here fails at
  // once.
  ASSERT_EQ(static_cast<std::size_t>(kFlagPositionCount), std::size(kFlagRows));
  for (const FlagRow& row : kFlagRows) {
    SCOPED_TRACE(row.position);
    const FlagOwner owner = FlagPositionOwner(row.position);
    ASSERT_NE(nullptr, owner.option);
    EXPECT_EQ(row.array, owner.array);
    EXPECT_EQ(row.index, owner.option->index);
    EXPECT_EQ(row.caption, owner.option->caption);
  }
  // Positions outside 0 to kFlagPositionCount - 1 have no owner.
  EXPECT_EQ(nullptr, FlagPositionOwner(-1).option);
  EXPECT_EQ(nullptr, FlagPositionOwner(kFlagPositionCount).option);
  // Every option of the tables: one position each (none for "1 TX-Slot"),
  // a key of its own, the frame the window puts it in.
  std::set<std::string_view> keys;
  std::set<int> positions;
  // Walks every option of every array. Keys must be unique across arrays, and each flag position
  // may belong to only one option. With the count check below, every position is used exactly
  // once.
  for (StepOptionArray array : kStepOptionArrays) {
    for (const OptionField& option : OptionsOf(array)) {
      EXPECT_TRUE(keys.insert(option.key).second) << option.key;
      if (option.flag_position != kNoFlag) {
        EXPECT_TRUE(positions.insert(option.flag_position).second) << option.key;
      }
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(kFlagPositionCount), positions.size());
  // Two TX slots is the single flag at position 27, and one slot is that flag being clear, so "1
  // TX-Slot" has no position of its own.
  EXPECT_EQ(kNoFlag, kSlotOptions[kOneTxSlot].flag_position);
  EXPECT_EQ("1 TX-Slot", kSlotOptions[kOneTxSlot].caption);
  EXPECT_EQ(kFrameUserQueries, kMeasOptions[kInfo].frame);
  EXPECT_EQ(kFrameMeasurements, kMeasOptions[kBlerBcs].frame);
  EXPECT_EQ("On Fail Goto", kFrameCaptions[kFailOptions[kFailNextStep].frame]);
}

// The tester models that lack an option: the 7150 the data and SMS calls,
// GPRS, VGCS and the timing advance; the 7250 GPRS and VGCS; the 7250R GPRS;
// the 7252 VGCS.
TEST(StepFieldsTest, EachModelLacksItsOptions) {
  // What one model lacks: the call indexes it is not offered, and whether GPRS Detach and the
  // timing advance measurement are missing.
  struct Lacks {
    int model;
    std::vector<int> calls;
    bool detach;
    bool timing_advance;
  };
  // Call indexes follow the flag table: 2 is GPRS Attach, 4 and 7 are the data calls, 5 and 6 are
  // VGCS, and 8 and 9 are SMS.
  const Lacks lacks[] = {
      {kModel7150, {2, 4, 5, 6, 7, 8, 9}, true, true},
      {kModel7250, {2, 5, 6}, true, false},
      {kModel7250R, {2}, true, false},
      {kModel7252GprsGoNoGo, {5, 6}, false, false},
      {kModel7252GprsMeas, {5, 6}, false, false},
  };
  for (const Lacks& l : lacks) {
    SCOPED_TRACE(l.model);
    // Every call option is checked both ways, so an option wrongly offered fails just as one
    // wrongly withheld does.
    for (int i = 0; i < kCallCount; ++i) {
      const bool lacked = std::find(l.calls.begin(), l.calls.end(), i) != l.calls.end();
      EXPECT_EQ(!lacked, ModelOffers(kCallOptions[static_cast<std::size_t>(i)].models, l.model));
    }
    EXPECT_EQ(!l.detach, ModelOffers(kReleaseOptions[kGprsDetach].models, l.model));
    EXPECT_EQ(!l.timing_advance, ModelOffers(kMeasOptions[kTimingAdvance].models, l.model));
    // Apart from the timing advance, every measurement option is offered on every model listed.
    for (int i = 0; i < kMeasCount; ++i) {
      if (i == kTimingAdvance) continue;
      EXPECT_TRUE(ModelOffers(kMeasOptions[static_cast<std::size_t>(i)].models, l.model)) << i;
    }
  }
  // Model numbers outside 0 to kTesterModelCount - 1 are offered nothing, even with kEveryModel.
  EXPECT_FALSE(ModelOffers(kEveryModel, kTesterModelCount));
  EXPECT_FALSE(ModelOffers(kEveryModel, -1));
}

TEST(StepFieldsTest, OptionFlagsAreComposedAndDecodedByPosition) {
  // Each option alone sets its own position and no other.
  for (const FlagRow& row : kFlagRows) {
    SCOPED_TRACE(row.position);
    // Builds a list holding only this row's option. The kULSlot row maps to the two_tx_slots
    // switch rather than to an index.
    StepOptionList list;
    switch (row.array) {
      case StepOptionArray::kCall:
        list.calls = {row.index};
        break;
      case StepOptionArray::kRelease:
        list.releases = {row.index};
        break;
      case StepOptionArray::kFail:
        list.fail = row.index;
        break;
      case StepOptionArray::kMeas:
        list.meas = {row.index};
        break;
      case StepOptionArray::kBcch:
        list.bcch = {row.index};
        break;
      case StepOptionArray::kULSlot:
        list.two_tx_slots = true;
        break;
    }
    // The composed string ends at the last set position, so one option at position p gives p zeros
    // followed by a 1. Decoding that string and composing it again must give the same string.
    const std::string flags = ComposeOptionFlags(OptionFlagsOf(list));
    EXPECT_EQ(std::string(static_cast<std::size_t>(row.position), '0') + "1", flags);
    EXPECT_EQ(flags, ComposeOptionFlags(DecodeOptionFlags(flags)));
  }
  // A list of several, in any order, with indexes outside their arrays left out.
  const StepOptionFlags options =
      OptionFlagsOf({.calls = {1, 40}, .releases = {-1}, .meas = {8, 1}, .bcch = {3}, .fail = 5});
  // Call 40, release -1 and fail index 5 fall outside their arrays and are dropped. The rest set
  // positions 1 (call 1), 8 and 15 (measurements 1 and 8) and 35 (BCCH index 3), 36 characters in
  // all.
  EXPECT_EQ("010000001000000100000000000000000001", ComposeOptionFlags(options));
  EXPECT_EQ("", ComposeOptionFlags(DecodeOptionFlags("")));
  // Position 1 is Call from Base and position 9 is RMS Vector. The string stops before position
  // 27, so two_tx_slots reads as clear.
  const StepOptionFlags read = DecodeOptionFlags("0100000001");
  EXPECT_TRUE(read.call[kCallFromBase]);
  EXPECT_TRUE(read.meas[kRmsVector]);
  EXPECT_FALSE(read.two_tx_slots);
}

// The settings as the window names, shows and checks them.
TEST(StepFieldsTest, SettingsHaveTheirNamesUnitsAndRanges) {
  // One expected setting: its index into kSettingFields, its name, window caption, unit, number
  // format and range limits.
  struct Row {
    int index;
    std::string name;
    std::string caption;
    std::string unit;
    std::string format;
    float low;
    float high;
  };
  // Ranges are taken for kModel7150 with true. For the RF level that gives -110 to -45, the limits
  // RfLevelMin and RfLevelMax give model 0 with true.
  const Row rows[] = {
      {kRfLevel, "RF Level", "&RF Level", "dBm", "###0.0", -110, -45},
      {kSpareSetting1, "Setting 1", "", "", "", 0, 0},
      {kBcchPowerLevel, "BCCH Pow.Lev.", "BCCH Pow.Lev.", "", "0", 0, 19},
      {kTchChannels, "TCH Channels", "TCH Channels", "", "", 0, 0},
      {kTchPowerLevels, "TCH Power Levels", "TCH Power Levels", "", "", 0, 0},
      {kTimingAdvanceBits, "Timing Advance", "", "Bits", "0", 0, 63},
      {kSpareSetting6, "Setting 6", "", "", "", 0, 0},
      {kRepeatFactor, "Repeat Factor", "Repeat Factor:", "", "0", 0, 255},
      {kWaitTime, "Wait", "Wait", "sec", "0", 0, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const SettingField& s = kSettingFields[static_cast<std::size_t>(r.index)];
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.caption, s.caption);
    EXPECT_EQ(r.unit, s.unit);
    const NumberRange range = RangeFor(s.range, s.model_limits, kModel7150, true);
    EXPECT_EQ(r.format, range.format);
    EXPECT_EQ(r.low, range.low);
    EXPECT_EQ(r.high, range.high);
    // A setting is storage-only exactly when it has no tooltip, or when it is one of the two TCH
    // settings, whatever their tooltip.
    EXPECT_EQ(IsStorageOnlySetting(r.index),
              s.tooltip.empty() || r.index == kTchChannels || r.index == kTchPowerLevels);
  }
  // The BCCH power level also carries an alternative range of 29 to 31 beside its 0 to 19.
  EXPECT_EQ(29, kSettingFields[kBcchPowerLevel].alternative.low);
  EXPECT_EQ(31, kSettingFields[kBcchPowerLevel].alternative.high);
  // The RF level's range follows the model and system; the loops' levels
  // start at -117 on every model.
  const NumberRange rf = RangeFor(kSettingFields[kRfLevel].range,
                                  kSettingFields[kRfLevel].model_limits, kModel7250, false);
  // For model 7250 with false, the RF level spans -117 to -44, the same as RfLevelMin and
  // RfLevelMax for models 1 to 4.
  EXPECT_EQ(-117, rf.low);
  EXPECT_EQ(-44, rf.high);
  const TextFieldFamily& ber = *DescribeTextField(BerLevelField(0)).family;
  // A BER loop level on model 7150 starts at -117, while that model's RF level starts at -110, so
  // the loop levels carry limits of their own.
  const NumberRange level = RangeFor(ber.range, ber.model_limits, kModel7150, false);
  EXPECT_EQ(-117, level.low);
  EXPECT_EQ(-50, level.high);
}

// The unit goes in parentheses only when one is given. An empty step name reads as "an unnamed
// step" instead of empty quotes.
TEST(StepFieldsTest, MessagesNameTheBoxItsUnitAndTheStep) {
  EXPECT_EQ("RF Level (dBm) of step \"Call from Mobile\"",
            BoxOfStep("RF Level", "dBm", "Call from Mobile"));
  EXPECT_EQ("Repeat Factor of an unnamed step", BoxOfStep("Repeat Factor", "", ""));
}

}  // namespace
}  // namespace t7366
