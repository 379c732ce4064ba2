// What the indexes of a step's option controls mean, and where each option is
// kept in the record's option flags: one descriptor table per option array
// (its flag position, caption, frame, tooltip and the tester models that
// offer it), which the window, its tooltips, the record and the rules read.
// The indexes are binding: records store option flags by position and the
// window's control arrays keep these indexes, so an enumerator's value never
// changes.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

// ChkCall: the connect options.
enum CallOption : int {
  kCallFromMobile = 0,
  kCallFromBase = 1,
  kGprsAttach = 2,
  kLocationUpdate = 3,
  kDataCallFromMobile = 4,
  kVgcsCallFromMobile = 5,
  kVgcsCallFromBase = 6,
  kDataCallFromBase = 7,
  kSmsCallFromMobile = 8,
  kSmsCallFromBase = 9,
};

// ChkRelease: how the connection ends.
enum ReleaseOption : int {
  kReleaseFromMobile = 0,  // "Emergency Call from Base" under a VGCS call
  kReleaseFromBase = 1,
  kGprsDetach = 2,
};

// OptFail: what the tester does when the step fails.
enum FailOption : int { kFailEndOfTest = 0, kFailNextStep = 1, kFailContinue = 2 };

// OptULSlot: the uplink slots of a GPRS step.
enum SlotOption : int { kOneTxSlot = 0, kTwoTxSlots = 1 };

// ChkMeas: the measurements, queries and texts of a step.
enum MeasOption : int {
  kAudioLoop = 0,  // "Audio Loop FR or EFR"
  kPowerLevel = 1,
  kRmsVector = 2,
  kPeakVector = 3,
  kFrequency = 4,
  kBurstLen = 5,
  kRxLevel = 6,
  kRxQual = 7,
  kPowerTimeTemplate = 8,
  kBerFer = 9,
  kQuestionBox = 10,
  kInputBox = 11,
  kInfo = 12,
  kAudioLoopFr = 13,
  kAudioLoopEfr = 14,
  kTimingAdvance = 15,
  kBlerUsf = 16,
  kBlerBcs = 17,
};

// ChkBCCH: the band of the control channel. The window names the first three
// boxes after the bands of the GSM system (BcchCaption); box 3 always reads
// "GSM 1900" and is offered by system 8 only.
enum BcchOption : int {
  kBcchFirstBand = 0,
  kBcchSecondBand = 1,
  kBcchThirdBand = 2,
  kBcchGsm1900 = 3
};

// The sizes of the control arrays.
inline constexpr int kCallCount = kSmsCallFromBase + 1;
inline constexpr int kReleaseCount = kGprsDetach + 1;
inline constexpr int kFailCount = kFailContinue + 1;
inline constexpr int kSlotCount = kTwoTxSlots + 1;
inline constexpr int kMeasCount = kBlerBcs + 1;
inline constexpr int kBcchCount = kBcchGsm1900 + 1;

// The option arrays of a step, as the window names them.
enum class StepOptionArray { kCall, kRelease, kFail, kMeas, kBcch, kULSlot };
inline constexpr std::array<StepOptionArray, 6> kStepOptionArrays = {
    StepOptionArray::kCall, StepOptionArray::kRelease, StepOptionArray::kFail,
    StepOptionArray::kMeas, StepOptionArray::kBcch,    StepOptionArray::kULSlot};
// "ChkCall", "ChkRelease", "OptFail", "ChkMeas", "ChkBCCH", "OptULSlot".
std::string_view OptionArrayName(StepOptionArray array);

// Frame: the frames of the step's controls and the GSM system.
enum FrameIndex : int {
  kFrameGsmSystem = 0,
  kFrameDisconnect = 1,
  kFrameSettings = 2,
  kFrameMeasurements = 3,
  kFrameOnFail = 4,
  kFrameConnect = 5,
  kFrameUserQueries = 6,
  kFrameSelectBcch = 7,
};
inline constexpr int kFrameCount = kFrameSelectBcch + 1;
inline constexpr std::array<std::string_view, kFrameCount> kFrameCaptions = {
    "GSM System",   "Disconnect", "Settings",     "Measurements",
    "On Fail Goto", "Connect",    "User Queries", "Select BCCH"};

// The TestSet rows: the tester models.
enum TesterModelRow : int {
  kModel7150 = 0,
  kModel7250 = 1,
  kModel7250R = 2,
  kModel7252GprsGoNoGo = 3,
  kModel7252GprsMeas = 4,
};
inline constexpr int kTesterModelCount = kModel7252GprsMeas + 1;

// A set of tester models, one bit per TestSet row.
using TesterModels = unsigned;
constexpr TesterModels ModelBit(int row) {
  return 1u << static_cast<unsigned>(row);
}
inline constexpr TesterModels kEveryModel = (1u << kTesterModelCount) - 1;
inline constexpr TesterModels kAllBut7150 = kEveryModel & ~ModelBit(kModel7150);
inline constexpr TesterModels kOnly7250R = ModelBit(kModel7250R);
inline constexpr TesterModels kOnly7252 =
    ModelBit(kModel7252GprsGoNoGo) | ModelBit(kModel7252GprsMeas);
constexpr bool ModelOffers(TesterModels models, int row) {
  return row >= 0 && row < kTesterModelCount && (models & ModelBit(row)) != 0;
}

// The position of an option that keeps no flag of its own: OptULSlot(0) is
// the flag of OptULSlot(1) being "0".
inline constexpr int kNoFlag = -1;
// Option flag positions 0..38 are in use.
inline constexpr int kFlagPositionCount = 39;

// One option control of a step.
struct OptionField {
  int index;                 // in its control array: the enumerator above
  int flag_position;         // in the record's option flags, or kNoFlag
  std::string_view key;      // a stable identifier, unique over all options
  std::string_view caption;  // as the window shows it at design time
  FrameIndex frame;          // the frame it sits in
  std::string_view tooltip;  // one line, Windows-1252
  TesterModels models;       // the tester models that offer it
};

namespace option_table {
// Where a table falls short, the compile stops in one of these (they are
// never defined as constant expressions).
void EveryControlNeedsItsRowInIndexOrder();
void EveryOptionNeedsAKeyCaptionAndTooltip();
void FlagPositionOutOfRange();
}  // namespace option_table

// A descriptor table with exactly one row per control of an array, in index
// order, every row with its key, caption and tooltip; anything else does not
// compile.
template <std::size_t N, std::size_t M>
consteval std::array<OptionField, N> OptionTable(const OptionField (&rows)[M]) {
  static_assert(M == N, "an option table needs one row per control of its array");
  std::array<OptionField, N> table{};
  for (std::size_t i = 0; i < N; ++i) {
    const OptionField& row = rows[i];
    if (row.index != static_cast<int>(i)) option_table::EveryControlNeedsItsRowInIndexOrder();
    if (row.key.empty() || row.caption.empty() || row.tooltip.empty()) {
      option_table::EveryOptionNeedsAKeyCaptionAndTooltip();
    }
    if (row.flag_position < kNoFlag || row.flag_position >= kFlagPositionCount) {
      option_table::FlagPositionOutOfRange();
    }
    table[i] = row;
  }
  return table;
}

// clang-format off
inline constexpr std::array<OptionField, kCallCount> kCallOptions = OptionTable<kCallCount>({
    {kCallFromMobile, 0, "call_from_mobile", "Call from Mobile", kFrameConnect,
     "Tester waits for a call dialled on the phone (Text: prompt and number)", kEveryModel},
    {kCallFromBase, 1, "call_from_base", "Call from Base ", kFrameConnect,
     "Tester calls the phone and waits for it to answer (Text: prompt)", kEveryModel},
    {kGprsAttach, 25, "gprs_attach", "GPRS Attach", kFrameConnect,
     "Tester waits for the phone to attach to GPRS (7252 only)", kOnly7252},
    {kLocationUpdate, 20, "location_update", "Location Update", kFrameConnect,
     "Tester waits for the phone to register (location update); no call", kEveryModel},
    {kDataCallFromMobile, 21, "data_call_from_mobile", "Data Call from Mobile", kFrameConnect,
     "Tester waits for a data call dialled on the phone (not on the 7150)", kAllBut7150},
    {kVgcsCallFromMobile, 31, "vgcs_call_from_mobile", "VGCS Call from Mobile", kFrameConnect,
     "Tester waits for a VGCS group call from the phone (7250R only)", kOnly7250R},
    {kVgcsCallFromBase, 32, "vgcs_call_from_base", "VGCS Call from Base ", kFrameConnect,
     "Tester calls the phone into a VGCS group; Text: group ID and priority (7250R only)",
     kOnly7250R},
    {kDataCallFromBase, 36, "data_call_from_base", "Data Call from Base", kFrameConnect,
     "Tester makes a data call to the phone (not on the 7150)", kAllBut7150},
    {kSmsCallFromMobile, 37, "sms_call_from_mobile", "SMS Call from Mobile", kFrameConnect,
     "Tester waits for an SMS sent from the phone; Text: the SMS text (not on the 7150)",
     kAllBut7150},
    {kSmsCallFromBase, 38, "sms_call_from_base", "SMS Call from Base", kFrameConnect,
     "Tester sends an SMS to the phone; Text: message, softkeys and class 0 to 3 (not on the "
     "7150)", kAllBut7150},
});

inline constexpr std::array<OptionField, kReleaseCount> kReleaseOptions =
    OptionTable<kReleaseCount>({
    {kReleaseFromMobile, 2, "release_from_mobile", "Release from Mobile", kFrameDisconnect,
     "Tester waits for the call to be ended on the phone (with a VGCS call: emergency release "
     "from the base)", kEveryModel},
    {kReleaseFromBase, 3, "release_from_base", "Release from Base", kFrameDisconnect,
     "Tester ends the call from the base station", kEveryModel},
    {kGprsDetach, 26, "gprs_detach", "GPRS Detach", kFrameDisconnect,
     "Tester waits for the phone to detach from GPRS (7252 only)", kOnly7252},
});

inline constexpr std::array<OptionField, kFailCount> kFailOptions = OptionTable<kFailCount>({
    {kFailEndOfTest, 4, "fail_end_of_test", "End of Test", kFrameOnFail,
     "When the step fails, the tester ends the test", kEveryModel},
    {kFailNextStep, 5, "fail_next_step", "Next Step", kFrameOnFail,
     "When the step fails, the tester goes on with the next step (a failed call set-up: the next "
     "call)", kEveryModel},
    {kFailContinue, 6, "fail_continue", "Continue", kFrameOnFail,
     "When a check fails, the tester goes on with the rest of the step", kEveryModel},
});

// "\xB5" is the micro sign.
inline constexpr std::array<OptionField, kMeasCount> kMeasOptions = OptionTable<kMeasCount>({
    {kAudioLoop, 7, "audio_loop", "Audio Loop FR or EFR", kFrameMeasurements,
     "Loops the phone's speech back for the operator to hear (Text: prompts)", kEveryModel},
    {kPowerLevel, 8, "power_level", "Power Level", kFrameMeasurements,
     "Measures the transmit power against the tolerance of its level (Limits, 0 to 6 dB)",
     kEveryModel},
    {kRmsVector, 9, "rms_vector", "RMS Vector", kFrameMeasurements,
     "Measures the RMS phase error against its limit (Limits, 0 to 25 deg)", kEveryModel},
    {kPeakVector, 10, "peak_vector", "Peak Vector", kFrameMeasurements,
     "Measures the peak phase error against its limit (Limits, 0 to 100 deg)", kEveryModel},
    {kFrequency, 11, "frequency", "Frequency", kFrameMeasurements,
     "Measures the frequency error against its limit (Limits, 0 to 200000 Hz)", kEveryModel},
    {kBurstLen, 12, "burst_len", "Burst Len", kFrameMeasurements,
     "Measures the burst length against its tolerance (Limits, 0 to 20 \xB5s)", kEveryModel},
    {kRxLevel, 13, "rx_level", "Rx Level", kFrameMeasurements,
     "Checks the Rx level the phone reports: RF level + 110 within the tolerance (Limits, 0 to "
     "10 dB)", kEveryModel},
    {kRxQual, 14, "rx_qual", "Rx Qual", kFrameMeasurements,
     "Checks the Rx quality the phone reports against its limit (Limits, 0 to 7)", kEveryModel},
    {kPowerTimeTemplate, 15, "power_time_template", "Power/Time Template", kFrameMeasurements,
     "Checks the transmitted burst against the power/time template", kEveryModel},
    {kBerFer, 16, "ber_fer", "BER/FER", kFrameMeasurements,
     "Runs a bit and frame error rate loop at up to 8 RF levels (BER: levels and limits)",
     kEveryModel},
    {kQuestionBox, 17, "question_box", "Question Box", kFrameUserQueries,
     "Asks the operator a question answered with softkeys (Text: question)", kEveryModel},
    {kInputBox, 18, "input_box", "Input Box", kFrameUserQueries,
     "Asks the operator to type a number or a text (Text: prompt)", kEveryModel},
    {kInfo, 19, "info", "Info", kFrameUserQueries,
     "Shows the step's name on the tester's display", kEveryModel},
    {kAudioLoopFr, 22, "audio_loop_fr", "Audio Loop FR", kFrameMeasurements,
     "Loops the phone's full-rate speech back for the operator to hear (Text: prompts)",
     kEveryModel},
    {kAudioLoopEfr, 23, "audio_loop_efr", "Audio Loop EFR", kFrameMeasurements,
     "Loops the phone's enhanced full-rate speech back for the operator to hear (Text: prompts)",
     kEveryModel},
    {kTimingAdvance, 24, "timing_advance", "Timing Advance", kFrameMeasurements,
     "Sets the timing advance and measures the phone's timing (Limits, 0 to 20 \xB5s; not on "
     "the 7150)", kAllBut7150},
    {kBlerUsf, 33, "bler_usf", "BLER USF", kFrameMeasurements,
     "Measures the GPRS block error rate with USF at up to 8 RF levels (BLER)", kEveryModel},
    {kBlerBcs, 34, "bler_bcs", "BLER BCS", kFrameMeasurements,
     "Measures the GPRS block error rate with BCS at up to 8 RF levels (BLER)", kEveryModel},
});

// The window renames the first three boxes after the GSM system's bands.
inline constexpr std::array<OptionField, kBcchCount> kBcchOptions = OptionTable<kBcchCount>({
    {kBcchFirstBand, 28, "bcch_first_band", "GSM 900", kFrameSelectBcch,
     "The call's control channel (BCCH) is on this band; one per step, needed with several "
     "bands", kEveryModel},
    {kBcchSecondBand, 29, "bcch_second_band", "1800/1900", kFrameSelectBcch,
     "The call's control channel (BCCH) is on this band; one per step, needed with several "
     "bands", kEveryModel},
    {kBcchThirdBand, 30, "bcch_third_band", "850 / 1900", kFrameSelectBcch,
     "The call's control channel (BCCH) is on this band; one per step, needed with several "
     "bands", kEveryModel},
    {kBcchGsm1900, 35, "bcch_gsm_1900", "GSM 1900", kFrameSelectBcch,
     "The call's control channel (BCCH) is on this band; one per step, needed with several "
     "bands", kEveryModel},
});

inline constexpr std::array<OptionField, kSlotCount> kSlotOptions = OptionTable<kSlotCount>({
    {kOneTxSlot, kNoFlag, "one_tx_slot", "1 TX-Slot", kFrameMeasurements,
     "The GPRS burst measurements run on one uplink slot", kEveryModel},
    {kTwoTxSlots, 27, "two_tx_slots", "2 TX-Slots", kFrameMeasurements,
     "The GPRS burst measurements run on each of two uplink slots", kEveryModel},
});
// clang-format on

// The table of an option array.
constexpr std::span<const OptionField> OptionsOf(StepOptionArray array) {
  switch (array) {
    case StepOptionArray::kCall:
      return kCallOptions;
    case StepOptionArray::kRelease:
      return kReleaseOptions;
    case StepOptionArray::kFail:
      return kFailOptions;
    case StepOptionArray::kMeas:
      return kMeasOptions;
    case StepOptionArray::kBcch:
      return kBcchOptions;
    case StepOptionArray::kULSlot:
      break;
  }
  return kSlotOptions;
}

// The option that keeps its flag at `position`, with its array; null for a
// position nobody uses.
struct FlagOwner {
  StepOptionArray array;
  const OptionField* option;
};
FlagOwner FlagPositionOwner(int position);

// The flag positions of a table, by control index.
template <std::size_t N>
constexpr std::array<int, N> FlagPositions(const std::array<OptionField, N>& table) {
  std::array<int, N> positions{};
  for (std::size_t i = 0; i < N; ++i) positions[i] = table[i].flag_position;
  return positions;
}

// Flag positions of the option control arrays, indexed by control index.
inline constexpr std::array<int, kCallCount> kCallFlagPositions = FlagPositions(kCallOptions);
inline constexpr std::array<int, kReleaseCount> kReleaseFlagPositions =
    FlagPositions(kReleaseOptions);
inline constexpr std::array<int, kFailCount> kFailFlagPositions = FlagPositions(kFailOptions);
inline constexpr std::array<int, kMeasCount> kMeasFlagPositions = FlagPositions(kMeasOptions);
inline constexpr std::array<int, kBcchCount> kBcchFlagPositions = FlagPositions(kBcchOptions);
// OptULSlot(1); "0" means OptULSlot(0).
inline constexpr int kTxSlotFlagPosition = kSlotOptions[kTwoTxSlots].flag_position;

// The options a step has set, one flag per control; the one way to turn them
// into the record's option flags (the flags string is only as long as its
// last "1" needs) and back.
struct StepOptionFlags {
  std::array<bool, kCallCount> call{};
  std::array<bool, kReleaseCount> release{};
  std::array<bool, kFailCount> fail{};
  std::array<bool, kMeasCount> meas{};
  std::array<bool, kBcchCount> bcch{};
  bool two_tx_slots = false;  // OptULSlot(kTwoTxSlots)
};
std::string ComposeOptionFlags(const StepOptionFlags& options);
StepOptionFlags DecodeOptionFlags(std::string_view flags);

// A step's options as lists of control indexes, as the example test sets
// and test fixtures write them; an index outside its array is ignored.
struct StepOptionList {
  std::vector<int> calls = {}, releases = {}, meas = {}, bcch = {};
  int fail = -1;  // the OptFail index, -1 for none
  bool two_tx_slots = false;
};
StepOptionFlags OptionFlagsOf(const StepOptionList& list);

// TxtSetting: the nine settings of a step (model/step_fields.h describes
// them). Settings 1 and 6 mean nothing to any rule and are carried through
// unchanged; 3 and 4 hold the selections of the TCH lists of the same
// indexes.
enum StepSetting : int {
  kRfLevel = 0,
  kSpareSetting1 = 1,
  kBcchPowerLevel = 2,
  kTchChannels = 3,
  kTchPowerLevels = 4,
  kTimingAdvanceBits = 5,
  kSpareSetting6 = 6,
  kRepeatFactor = 7,
  kWaitTime = 8,
};
inline constexpr int kSettingCount = kWaitTime + 1;

// Settings that the window never shows: it keeps them for the record only
// (the TCH lists show 3 and 4).
constexpr bool IsStorageOnlySetting(int i) {
  return i == kSpareSetting1 || i == kTchChannels || i == kTchPowerLevels || i == kSpareSetting6;
}

// The OptSystem buttons 1..8: the GSM systems of a test set (0 is none).
enum GsmSystem : int {
  kSystem850_900 = 1,
  kSystem1800 = 2,
  kSystem1900 = 3,
  kSystem850_900_1800 = 4,
  kSystem850_900_1900 = 5,
  kSystem850_900_1800Plus1900 = 6,
  kSystem850_900_1900Plus1800 = 7,
  kSystem900_1800Plus850_1900 = 8,
};
inline constexpr int kLastGsmSystem = kSystem900_1800Plus850_1900;

}  // namespace t7366
