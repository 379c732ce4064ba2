// Every field of a step record that is not an option flag, named in the
// window's words: the nine settings (TxtSetting) and the numbered step text
// fields (CurrentStepTexts), with what each holds, the frame or dialog and
// box that edit it, its unit, format and range. The option flags are in
// model/step_options.h. The window, the dialogs, the compiler and the
// messages that name a box read these tables; the field numbers are binding
// (records store the texts by number), so a field's number never changes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/numbers.h"
#include "model/step_options.h"

namespace t7366 {

// Where a range's limits come from: fixed, or the RF level range of the
// tester model and GSM system (RfLevelMin and RfLevelMax), or only its high
// limit (the BER and BLER levels go down to -117 dBm on every model).
enum class ModelLimits { kNone, kRfLevel, kRfLevelHigh };

// A range with the limits of a model and system put in.
NumberRange RangeFor(const NumberRange& range, ModelLimits limits, int model_row, bool system_one);

// One of the nine settings of a step.
struct SettingField {
  int index;                 // TxtSetting index: the enumerator of StepSetting
  std::string_view key;      // a stable identifier
  std::string_view name;     // in the window's words, for messages
  std::string_view caption;  // the label beside its box or list as shown, empty: none
  std::string_view unit;     // the unit label beside its box, empty: none
  FrameIndex frame;          // where its box (or list) sits
  NumberRange range;         // the check on leaving the box; no format: none
  ModelLimits model_limits;  // where the range's limits come from
  NumberRange alternative;   // a second range the value may lie in instead
  std::string_view message;  // the failure message when not the range message
  std::string_view tooltip;  // Windows-1252; empty for the settings nothing shows
};

namespace field_table {
void EverySettingNeedsItsRowInIndexOrder();
void EverySettingNeedsAKeyNameAndTooltip();
void FamiliesMustFollowEachOtherInOrder();
void EveryFieldNeedsAKeyAndName();
}  // namespace field_table

template <std::size_t M>
consteval std::array<SettingField, kSettingCount> SettingTable(const SettingField (&rows)[M]) {
  static_assert(M == kSettingCount, "the settings table needs one row per setting");
  std::array<SettingField, kSettingCount> table{};
  for (std::size_t i = 0; i < M; ++i) {
    const SettingField& row = rows[i];
    if (row.index != static_cast<int>(i)) field_table::EverySettingNeedsItsRowInIndexOrder();
    const bool shown = row.index != kSpareSetting1 && row.index != kSpareSetting6;
    if (row.key.empty() || row.name.empty() || (shown && row.tooltip.empty())) {
      field_table::EverySettingNeedsAKeyNameAndTooltip();
    }
    table[i] = row;
  }
  return table;
}

// clang-format off
inline constexpr std::array<SettingField, kSettingCount> kSettingFields = SettingTable({
    {kRfLevel, "rf_level", "RF Level", "&RF Level", "dBm", kFrameSettings,
     {"###0.0", -117, -38}, ModelLimits::kRfLevel, {}, "",
     "RF level the tester sends the phone"},
    {kSpareSetting1, "setting_1", "Setting 1", "", "", kFrameSettings,
     {}, ModelLimits::kNone, {}, "", ""},
    {kBcchPowerLevel, "bcch_power_level", "BCCH Pow.Lev.", "BCCH Pow.Lev.", "", kFrameSettings,
     {"0", 0, 19}, ModelLimits::kNone, {"0", 29, 31},
     "Insert value between 0 and 19 or 29 and 31",
     "Power control level given to the phone on the BCCH: 0 to 19 or 29 to 31 (valid ones depend "
     "on the band)"},
    {kTchChannels, "tch_channels", "TCH Channels", "TCH Channels", "", kFrameSettings,
     {}, ModelLimits::kNone, {}, "",
     "Traffic channels the step uses in turn, with a handover to each; the measurements repeat "
     "on each"},
    {kTchPowerLevels, "tch_power_levels", "TCH Power Levels", "TCH Power Levels", "",
     kFrameSettings, {}, ModelLimits::kNone, {}, "",
     "TCH power levels the phone is ordered to in turn; the measurements repeat at each"},
    {kTimingAdvanceBits, "timing_advance", "Timing Advance", "", "Bits", kFrameMeasurements,
     {"0", 0, 63}, ModelLimits::kNone, {}, "",
     "Timing advance the tester orders the phone to use: 0 to 63 bits"},
    {kSpareSetting6, "setting_6", "Setting 6", "", "", kFrameSettings,
     {}, ModelLimits::kNone, {}, "", ""},
    {kRepeatFactor, "repeat_factor", "Repeat Factor", "Repeat Factor:", "", kFrameSettings,
     {"0", 0, 255}, ModelLimits::kNone, {}, "",
     "How often the tester repeats the step when it fails: 0 to 255 (0: never)"},
    {kWaitTime, "wait_time", "Wait", "Wait", "sec", kFrameSettings,
     {"0", 0, 10}, ModelLimits::kNone, {}, "",
     "Seconds the tester waits before each measurement: 0 to 10"},
});
// clang-format on

// The dialogs that edit step text fields, by their titles.
enum class StepDialog { kText, kLimits, kBerFer, kBler };
// "Text", "Limits", "BER/FER", "BLER-USF / BLER-BCS".
std::string_view StepDialogTitle(StepDialog dialog);

// What a text field holds: a number in one box, an operator text ("subject|
// text", the text's line breaks stored as "|" and a line feed), or
// "|"-separated parts that several boxes edit.
enum class TextFieldShape { kNumber, kText, kParts };

// The step text fields, as families of consecutive field numbers; a single
// field is a family of one. In field number order.
enum class TextFieldId : int {
  kConnectText,             // 1
  kReleaseText,             // 2
  kAudioLoopText,           // 3
  kCallFromBaseText,        // 4
  kAudioLoopSoftkeys,       // 5
  kQuestionText,            // 6
  kQuestionAttributes,      // 7
  kInputText,               // 8
  kInputAttributes,         // 9
  kPowerTolerance,          // 10..29: power control levels 0..19
  kAverageCount,            // 30
  kPeakVectorLimit,         // 31
  kRmsVectorLimit,          // 32
  kFrequencyLimit,          // 33
  kBurstLenTolerance,       // 34
  kRxLevelTolerance,        // 35
  kTimingAdvanceTolerance,  // 36
  kRxQualLimit,             // 37
  kBerLevel,                // 40..47
  kBerLimit,                // 48..55
  kFerLimit,                // 56..63
  kPowerToleranceHigh,      // 64..66: power control levels 29..31
  kBerSamples,              // 67
  kBlerBlocks,              // 68
  kVgcsBaseText,            // 69
  kVgcsGroup,               // 70
  kVgcsListener,            // 71
  kBlerDownlinkSlots,       // 72
  kGprsAttachText,          // 73
  kBlerLevel,               // 74..81
  kBlerUsfLimit,            // 82..89
  kBlerBcsLimit,            // 90..97
  kSmsBaseText,             // 98
  kSmsBaseAttributes,       // 99
  kSmsMobileText,           // 100
};
inline constexpr int kTextFieldFamilyCount = static_cast<int>(TextFieldId::kSmsMobileText) + 1;

// A family of step text fields.
struct TextFieldFamily {
  TextFieldId id;
  int first;             // the field number of member 0
  int count;             // members: 1 for a single field
  int first_member;      // what member 0 stands for: a power control level, a loop level from 1
  std::string_view key;  // a stable identifier; a member's is key.member
  // In the window's words: the label of its box (a family's members append
  // their number, see TextFieldLabel), or the procedure a text belongs to.
  std::string_view name;
  std::string_view label_suffix;  // after a member's number ("Level 5 +/-")
  std::string_view holds;         // what it holds
  StepDialog dialog;              // the dialog that edits it
  std::string_view box;           // that dialog's box array
  int first_box;                  // the box of member 0 (of the first part)
  TextFieldShape shape;
  NumberRange range;  // format and range of a number; no format: none
  ModelLimits model_limits;
  std::string_view unit;  // Windows-1252 ("\xB5s"), empty: none
  // The parts of a text or of "|"-separated parts, in the dialog's words,
  // in the order they are stored.
  std::array<std::string_view, 4> parts;
};

template <std::size_t M>
consteval std::array<TextFieldFamily, kTextFieldFamilyCount> TextFieldTable(
    const TextFieldFamily (&rows)[M]) {
  static_assert(M == kTextFieldFamilyCount, "the text field table needs one row per family");
  std::array<TextFieldFamily, kTextFieldFamilyCount> table{};
  int next_free = 1;
  for (std::size_t i = 0; i < M; ++i) {
    const TextFieldFamily& row = rows[i];
    if (static_cast<std::size_t>(row.id) != i || row.first < next_free || row.count < 1) {
      field_table::FamiliesMustFollowEachOtherInOrder();
    }
    if (row.key.empty() || row.name.empty() || row.holds.empty()) {
      field_table::EveryFieldNeedsAKeyAndName();
    }
    next_free = row.first + row.count;
    table[i] = row;
  }
  return table;
}

// clang-format off
inline constexpr std::string_view kNoUnit;
inline constexpr std::array<std::string_view, 4> kSubjectAndText = {"Subject", "Text"};
inline constexpr std::array<TextFieldFamily, kTextFieldFamilyCount> kTextFields = TextFieldTable({
    {TextFieldId::kConnectText, 1, 1, 0, "connect_text", "Call from Mobile", "",
     "operator text of a call from mobile, a data call from mobile or base and a VGCS call from "
     "mobile, with the dial number between single quotes", StepDialog::kText, "Tbox", 0,
     TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kReleaseText, 2, 1, 0, "release_text", "Release from Mobile", "",
     "operator text of a release from mobile", StepDialog::kText, "Tbox", 0,
     TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kAudioLoopText, 3, 1, 0, "audio_loop_text", "Audio Loopback", "",
     "operator text of the audio loop", StepDialog::kText, "Tbox", 0, TextFieldShape::kText, {},
     ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kCallFromBaseText, 4, 1, 0, "call_from_base_text", "Call from Base", "",
     "operator text of a call from base (a data call from base reads it too)", StepDialog::kText,
     "Tbox", 0, TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kAudioLoopSoftkeys, 5, 1, 0, "audio_loop_softkeys", "Audio Loopback softkeys",
     "", "the audio loop's softkey texts", StepDialog::kText, "Tbox", 2, TextFieldShape::kParts,
     {}, ModelLimits::kNone, kNoUnit, {"F1", "F3"}},
    {TextFieldId::kQuestionText, 6, 1, 0, "question_text", "Question", "",
     "the question of the Question Box", StepDialog::kText, "Tbox", 0, TextFieldShape::kText, {},
     ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kQuestionAttributes, 7, 1, 0, "question_attributes", "Question softkeys", "",
     "the question's softkey texts, ID and print text", StepDialog::kText, "Tbox", 2,
     TextFieldShape::kParts, {}, ModelLimits::kNone, kNoUnit, {"F1", "F3", "ID", "Print Text"}},
    {TextFieldId::kInputText, 8, 1, 0, "input_text", "Input", "",
     "the prompt of the Input Box", StepDialog::kText, "Tbox", 0, TextFieldShape::kText, {},
     ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kInputAttributes, 9, 1, 0, "input_attributes", "Input options", "",
     "the input's kind (True: text, False: numeric), ID and print text", StepDialog::kText,
     "Tbox", 4, TextFieldShape::kParts, {}, ModelLimits::kNone, kNoUnit,
     {"Text input", "", "ID", "Print Text"}},
    {TextFieldId::kPowerTolerance, 10, 20, 0, "power_tolerance", "Level ", " +/-",
     "power level tolerance of power control levels 0 to 19", StepDialog::kLimits, "PLLimit", 0,
     TextFieldShape::kNumber, {"0.0", 0, 6}, ModelLimits::kNone, "dB", {}},
    {TextFieldId::kAverageCount, 30, 1, 0, "average_count", "Avg. Count", "",
     "burst measurement average count", StepDialog::kLimits, "MSLimit", 0,
     TextFieldShape::kNumber, {"0", 1, 10}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kPeakVectorLimit, 31, 1, 0, "peak_vector_limit", "Peak Vector", "",
     "peak phase error limit", StepDialog::kLimits, "MSLimit", 1, TextFieldShape::kNumber,
     {"##0.0", 0, 100}, ModelLimits::kNone, "deg", {}},
    {TextFieldId::kRmsVectorLimit, 32, 1, 0, "rms_vector_limit", "RMS Vector", "",
     "RMS phase error limit", StepDialog::kLimits, "MSLimit", 2, TextFieldShape::kNumber,
     {"#0.0", 0, 25}, ModelLimits::kNone, "deg", {}},
    {TextFieldId::kFrequencyLimit, 33, 1, 0, "frequency_limit", "Frequency", "",
     "frequency error limit", StepDialog::kLimits, "MSLimit", 3, TextFieldShape::kNumber,
     {"#####0", 0, 200000}, ModelLimits::kNone, "Hz", {}},
    {TextFieldId::kBurstLenTolerance, 34, 1, 0, "burst_len_tolerance", "Burst Len +/-", "",
     "burst length tolerance", StepDialog::kLimits, "MSLimit", 4, TextFieldShape::kNumber,
     {"0", 0, 20}, ModelLimits::kNone, "\xB5s", {}},
    {TextFieldId::kRxLevelTolerance, 35, 1, 0, "rx_level_tolerance", "Rx-Level +/-", "",
     "Rx level tolerance", StepDialog::kLimits, "MSLimit", 5, TextFieldShape::kNumber,
     {"0", 0, 10}, ModelLimits::kNone, "dB", {}},
    {TextFieldId::kTimingAdvanceTolerance, 36, 1, 0, "timing_advance_tolerance", "Tim.Adv. +/-",
     "", "timing advance tolerance", StepDialog::kLimits, "MSLimit", 6, TextFieldShape::kNumber,
     {"0.00", 0, 20}, ModelLimits::kNone, "\xB5s", {}},
    {TextFieldId::kRxQualLimit, 37, 1, 0, "rx_qual_limit", "Rx-Quality <=", "",
     "Rx quality limit", StepDialog::kLimits, "MSLimit", 7, TextFieldShape::kNumber,
     {"0", 0, 7}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kBerLevel, 40, 8, 1, "ber_level", "RF-Level-", "",
     "RF levels of the BER/FER loop", StepDialog::kBerFer, "BERLevel", 0,
     TextFieldShape::kNumber, {"###0.0", -117, -38}, ModelLimits::kRfLevelHigh, "dBm", {}},
    {TextFieldId::kBerLimit, 48, 8, 1, "ber_limit", "BER-Err-", "",
     "BER limits of the BER/FER loop's levels", StepDialog::kBerFer, "BERLimit", 0,
     TextFieldShape::kNumber, {"0.00", 0, 99.99f}, ModelLimits::kNone, "%", {}},
    {TextFieldId::kFerLimit, 56, 8, 1, "fer_limit", "FER-Err-", "",
     "FER limits of the BER/FER loop's levels", StepDialog::kBerFer, "FERLimit", 0,
     TextFieldShape::kNumber, {"0.00", 0, 99.99f}, ModelLimits::kNone, "%", {}},
    {TextFieldId::kPowerToleranceHigh, 64, 3, 29, "power_tolerance", "Level ", " +/-",
     "power level tolerance of power control levels 29 to 31", StepDialog::kLimits, "PLLimit",
     20, TextFieldShape::kNumber, {"0.0", 0, 6}, ModelLimits::kNone, "dB", {}},
    {TextFieldId::kBerSamples, 67, 1, 0, "ber_samples", "Samples", "",
     "samples of the BER/FER loop", StepDialog::kBerFer, "BERFERsample", 0,
     TextFieldShape::kNumber, {"0", 500, 100000}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kBlerBlocks, 68, 1, 0, "bler_blocks", "Blocks", "",
     "block count of the BLER loops", StepDialog::kBler, "BERFERsample", 0,
     TextFieldShape::kNumber, {"0", 100, 5000}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kVgcsBaseText, 69, 1, 0, "vgcs_base_text", "Call from VGCS Base", "",
     "operator text of a VGCS call from base", StepDialog::kText, "Tbox", 0,
     TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kVgcsGroup, 70, 1, 0, "vgcs_group", "VGCS group", "",
     "group ID (0 to 10000) and call priority (0 to 4, A or B) of a VGCS call from base",
     StepDialog::kText, "Tbox", 2, TextFieldShape::kParts, {}, ModelLimits::kNone, kNoUnit,
     {"Group ID", "Call Prio."}},
    {TextFieldId::kVgcsListener, 71, 1, 0, "vgcs_listener", "Listener:", "",
     "listener of a VGCS call from base, kept apart from the call priority, which the compiler "
     "reads to the end of its field", StepDialog::kText, "Tbox", 4, TextFieldShape::kNumber,
     {"0", 0, 65535}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kBlerDownlinkSlots, 72, 1, 0, "bler_downlink_slots", "DL Slots", "",
     "downlink slots of the BLER BCS loop", StepDialog::kBler, "BERFERsample", 2,
     TextFieldShape::kNumber, {"0", 1, 4}, ModelLimits::kNone, kNoUnit, {}},
    {TextFieldId::kGprsAttachText, 73, 1, 0, "gprs_attach_text", "GPRS Attach", "",
     "operator text of a GPRS attach", StepDialog::kText, "Tbox", 0, TextFieldShape::kText, {},
     ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kBlerLevel, 74, 8, 1, "bler_level", "RF-Level-", "",
     "RF levels of the BLER loops", StepDialog::kBler, "BERLevel", 0, TextFieldShape::kNumber,
     {"###0.0", -117, -38}, ModelLimits::kRfLevelHigh, "dBm", {}},
    {TextFieldId::kBlerUsfLimit, 82, 8, 1, "bler_usf_limit", "BLER-USF-", "",
     "BLER limits of the USF loop's levels", StepDialog::kBler, "BERLimit", 0,
     TextFieldShape::kNumber, {"0.00", 0, 99.99f}, ModelLimits::kNone, "%", {}},
    {TextFieldId::kBlerBcsLimit, 90, 8, 1, "bler_bcs_limit", "BLER-BCS-", "",
     "BLER limits of the BCS loop's levels", StepDialog::kBler, "FERLimit", 0,
     TextFieldShape::kNumber, {"0.00", 0, 99.99f}, ModelLimits::kNone, "%", {}},
    {TextFieldId::kSmsBaseText, 98, 1, 0, "sms_base_text", "SMS Call from Base", "",
     "SMS sent from the base, the message between single quotes", StepDialog::kText, "Tbox", 0,
     TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
    {TextFieldId::kSmsBaseAttributes, 99, 1, 0, "sms_base_attributes", "SMS softkeys", "",
     "softkey texts and message class (0 to 3) of an SMS from the base", StepDialog::kText,
     "Tbox", 2, TextFieldShape::kParts, {}, ModelLimits::kNone, kNoUnit, {"F1", "F3", "Class"}},
    {TextFieldId::kSmsMobileText, 100, 1, 0, "sms_mobile_text", "SMS Call from Mobile", "",
     "SMS expected from the mobile, the message between single quotes", StepDialog::kText,
     "Tbox", 0, TextFieldShape::kText, {}, ModelLimits::kNone, kNoUnit, kSubjectAndText},
});
// clang-format on

// The field number of a single field, or of member `member` of a family
// (counted from its first_member: a power control level, a loop level 1..8).
constexpr int FieldNumber(TextFieldId id, int member = 0) {
  const TextFieldFamily& family = kTextFields[static_cast<std::size_t>(id)];
  return family.first + member - family.first_member;
}

// No field: the attribute field of a text that has none.
inline constexpr int kNoTextField = 0;

// The single fields by name.
inline constexpr int kConnectTextField = FieldNumber(TextFieldId::kConnectText);
inline constexpr int kReleaseTextField = FieldNumber(TextFieldId::kReleaseText);
inline constexpr int kAudioLoopTextField = FieldNumber(TextFieldId::kAudioLoopText);
inline constexpr int kCallFromBaseTextField = FieldNumber(TextFieldId::kCallFromBaseText);
inline constexpr int kAudioLoopSoftkeysField = FieldNumber(TextFieldId::kAudioLoopSoftkeys);
inline constexpr int kQuestionTextField = FieldNumber(TextFieldId::kQuestionText);
inline constexpr int kQuestionAttributesField = FieldNumber(TextFieldId::kQuestionAttributes);
inline constexpr int kInputTextField = FieldNumber(TextFieldId::kInputText);
inline constexpr int kInputAttributesField = FieldNumber(TextFieldId::kInputAttributes);
inline constexpr int kAverageCountField = FieldNumber(TextFieldId::kAverageCount);
inline constexpr int kPeakVectorLimitField = FieldNumber(TextFieldId::kPeakVectorLimit);
inline constexpr int kRmsVectorLimitField = FieldNumber(TextFieldId::kRmsVectorLimit);
inline constexpr int kFrequencyLimitField = FieldNumber(TextFieldId::kFrequencyLimit);
inline constexpr int kBurstLenToleranceField = FieldNumber(TextFieldId::kBurstLenTolerance);
inline constexpr int kRxLevelToleranceField = FieldNumber(TextFieldId::kRxLevelTolerance);
inline constexpr int kTimingAdvanceToleranceField =
    FieldNumber(TextFieldId::kTimingAdvanceTolerance);
inline constexpr int kRxQualLimitField = FieldNumber(TextFieldId::kRxQualLimit);
inline constexpr int kBerSamplesField = FieldNumber(TextFieldId::kBerSamples);
inline constexpr int kBlerBlocksField = FieldNumber(TextFieldId::kBlerBlocks);
inline constexpr int kVgcsBaseTextField = FieldNumber(TextFieldId::kVgcsBaseText);
inline constexpr int kVgcsGroupField = FieldNumber(TextFieldId::kVgcsGroup);
inline constexpr int kVgcsListenerField = FieldNumber(TextFieldId::kVgcsListener);
inline constexpr int kBlerDownlinkSlotsField = FieldNumber(TextFieldId::kBlerDownlinkSlots);
inline constexpr int kGprsAttachTextField = FieldNumber(TextFieldId::kGprsAttachText);
inline constexpr int kSmsBaseTextField = FieldNumber(TextFieldId::kSmsBaseText);
inline constexpr int kSmsBaseAttributesField = FieldNumber(TextFieldId::kSmsBaseAttributes);
inline constexpr int kSmsMobileTextField = FieldNumber(TextFieldId::kSmsMobileText);

// The numbered families. The limits box of power control level `level`
// (0..19 or 29..31); 0 for a level that has none.
constexpr int PowerToleranceField(int level) {
  if (level >= 0 && level <= 19) return FieldNumber(TextFieldId::kPowerTolerance, level);
  if (level >= 29 && level <= 31) return FieldNumber(TextFieldId::kPowerToleranceHigh, level);
  return 0;
}
// The loops' levels k = 0..7 (the dialogs' "RF-Level-1" to "RF-Level-8").
inline constexpr int kLoopLevelCount = 8;
constexpr int BerLevelField(int k) {
  return FieldNumber(TextFieldId::kBerLevel, k + 1);
}
constexpr int BerLimitField(int k) {
  return FieldNumber(TextFieldId::kBerLimit, k + 1);
}
constexpr int FerLimitField(int k) {
  return FieldNumber(TextFieldId::kFerLimit, k + 1);
}
constexpr int BlerLevelField(int k) {
  return FieldNumber(TextFieldId::kBlerLevel, k + 1);
}
constexpr int BlerUsfLimitField(int k) {
  return FieldNumber(TextFieldId::kBlerUsfLimit, k + 1);
}
constexpr int BlerBcsLimitField(int k) {
  return FieldNumber(TextFieldId::kBlerBcsLimit, k + 1);
}

// The highest field number in use.
inline constexpr int kLastTextField = kSmsMobileTextField;

// A step text field with everything the table says about it.
struct TextFieldInfo {
  int number = 0;
  const TextFieldFamily* family = nullptr;  // null: a number no field uses
  int member = 0;                           // what the number stands for in its family
  std::string key;                          // "rx_level_tolerance", "power_tolerance.29"
  std::string label;                        // "Rx-Level +/-", "Level 29 +/-", "RF-Level-3"
  int box = -1;                             // the index in the dialog's box array
};

// The field of a number; an unused number gives no family.
TextFieldInfo DescribeTextField(int number);

// The label of a field's box in its dialog (without an access key); empty
// for a number no field uses.
std::string TextFieldLabel(int number);

// The field a dialog's box edits: box `index` of the box array `box` ("PLLimit",
// "BERLevel", "BERFERsample", ...) of `dialog`; 0 when the box edits no field.
// For a text or parts field, index is the box of its first part.
int TextFieldOfBox(StepDialog dialog, std::string_view box, int index);

// Every field number in use, ascending.
std::vector<int> TextFieldNumbers();

// What a message says about the box a value belongs to: its name, its unit
// in brackets and the step, "RF Level (dBm) of step "Call from Mobile"", "Rx
// Qual of an unnamed step".
std::string BoxOfStep(std::string_view name, std::string_view unit, std::string_view step_name);

}  // namespace t7366
