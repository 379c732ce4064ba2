// What the indexes of a step's option controls and settings mean, and where
// each option is kept in the record's option flags. The indexes are binding:
// records store option flags by position and the window's control arrays
// keep these indexes, so an enumerator's value never changes.
#pragma once

#include <array>
#include <cstddef>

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

// TxtSetting: the nine settings of a step. Settings 1 and 6 mean nothing to
// any rule and are carried through unchanged; 3 and 4 hold the selections of
// the TCH lists of the same indexes.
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

// Flag positions of the option control arrays, indexed by control index.
inline constexpr std::array<int, 10> kCallFlagPositions = {0, 1, 25, 20, 21, 31, 32, 36, 37, 38};
inline constexpr std::array<int, 3> kReleaseFlagPositions = {2, 3, 26};
inline constexpr std::array<int, 3> kFailFlagPositions = {4, 5, 6};
inline constexpr std::array<int, 18> kMeasFlagPositions = {7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                           16, 17, 18, 19, 22, 23, 24, 33, 34};
inline constexpr std::array<int, 4> kBcchFlagPositions = {28, 29, 30, 35};
// OptULSlot(1); "0" means OptULSlot(0).
inline constexpr int kTxSlotFlagPosition = 27;

// The sizes of the control arrays.
inline constexpr int kCallCount = static_cast<int>(kCallFlagPositions.size());
inline constexpr int kReleaseCount = static_cast<int>(kReleaseFlagPositions.size());
inline constexpr int kFailCount = static_cast<int>(kFailFlagPositions.size());
inline constexpr int kSlotCount = 2;
inline constexpr int kMeasCount = static_cast<int>(kMeasFlagPositions.size());
inline constexpr int kBcchCount = static_cast<int>(kBcchFlagPositions.size());
inline constexpr int kSettingCount = 9;

static_assert(kSmsCallFromBase + 1 == kCallCount);
static_assert(kGprsDetach + 1 == kReleaseCount);
static_assert(kFailContinue + 1 == kFailCount);
static_assert(kTwoTxSlots + 1 == kSlotCount);
static_assert(kBlerBcs + 1 == kMeasCount);
static_assert(kBcchGsm1900 + 1 == kBcchCount);
static_assert(kWaitTime + 1 == kSettingCount);

// Settings that the window never shows: it keeps them for the record only
// (the TCH lists show 3 and 4).
constexpr bool IsStorageOnlySetting(int i) {
  return i == kSpareSetting1 || i == kTchChannels || i == kTchPowerLevels || i == kSpareSetting6;
}

// The TestSet rows: the tester models.
enum TesterModelRow : int {
  kModel7150 = 0,
  kModel7250 = 1,
  kModel7250R = 2,
  kModel7252GprsGoNoGo = 3,
  kModel7252GprsMeas = 4,
};
inline constexpr int kTesterModelCount = 5;
static_assert(kModel7252GprsMeas + 1 == kTesterModelCount);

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
