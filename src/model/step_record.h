// The step record: the text of one test list row, and the field operations on
// it (step text fields, option flags, group headers, TCH list numbers).
//
// A step record reads: name, five TABs, middle dot, option flags, bullet, the
// nine settings each followed by a middle dot, bullet, step texts. A group
// header record is its caption, five TABs and "$$$".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

inline constexpr int kSettingCount = 9;

// Group kinds of NewStepRecord: 0 a new step, 1 CABLE, 2 AIR, 3 COUPLER.
enum GroupKind : int { kNewStep = 0, kCable = 1, kAir = 2, kCoupler = 3 };

// The visible caption of a group header (kinds 1..3); empty for other kinds.
std::string_view GroupHeaderCaption(int kind);

// Kind 0: "New Test", five TABs, a middle dot and three bullets. Kinds 1..3:
// the group header record. Any other kind: an empty string.
std::string NewStepRecord(int kind);

// 1..3 when the row equals the header record of that kind, else 0.
int GroupHeaderKind(std::string_view row);

// A row whose text ends in "$$$" is a header and never holds step data.
bool IsHeaderRow(std::string_view row);

// Field n (from 1) of a middle-dot terminated list; empty when the list has
// fewer than n terminators.
std::string GetStepText(std::string_view list, int n);

// Replaces field n, appending empty fields first when the list is shorter.
void SetStepText(std::string& list, int n, std::string_view value);

// Option flags: one '0' or '1' per position, only as long as needed.
void SetOptionFlag(std::string& flags, int position);
bool GetOptionFlag(std::string_view flags, int position);

// Flag positions of the option control arrays, indexed by control index.
inline constexpr std::array<int, 10> kCallFlagPositions = {0, 1, 25, 20, 21, 31, 32, 36, 37, 38};
inline constexpr std::array<int, 3> kReleaseFlagPositions = {2, 3, 26};
inline constexpr std::array<int, 3> kFailFlagPositions = {4, 5, 6};
inline constexpr std::array<int, 18> kMeasFlagPositions = {7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                           16, 17, 18, 19, 22, 23, 24, 33, 34};
inline constexpr std::array<int, 4> kBcchFlagPositions = {28, 29, 30, 35};
inline constexpr int kTxSlotFlagPosition = 27;

// TCH list rows and the numbers stored in the list settings: power level list
// rows 0..19 are levels 0..19, rows 20..22 are levels 29..31. Channel rows
// (at most six) are their own numbers.
int TchRowToNumber(int row);
// The row of a stored number, or -1 when no row stands for it.
int TchNumberToRow(int number);

// The parts of a full step record, as StoreStep assembles it.
struct StepRecordParts {
  std::string name;
  std::string flags;
  std::array<std::string, kSettingCount> settings;
  std::string texts;
};

// Assembles a full record; every double quote becomes an apostrophe.
std::string ComposeStepRecord(const StepRecordParts& parts);

// The same parts seen in place, for comparing without assembling.
struct StepRecordView {
  std::string_view name;
  std::string_view flags;
  std::array<std::string_view, kSettingCount> settings;
  std::string_view texts;
};

// True when ComposeStepRecord of these parts would give exactly `record`.
bool RecordMatches(std::string_view record, const StepRecordView& parts);

// The option flags of a record: the characters after its first middle dot up
// to the next bullet (to the end when there is none). Empty for headers and
// records without a middle dot.
std::string_view RecordFlags(std::string_view record);

// The visible part of a row: the text before its five TABs.
std::string_view RowCaption(std::string_view row);

// A step record read from a file, with its name made whole: a name that held
// middle dots was cut at the first one when it was read back (its file line
// kept the five TABs in front of the option flags, so the reader put a second
// set in front of that dot), and bullets have no place in a name. The name
// runs to the five TABs and middle dot that option flags follow and loses
// those characters. Records of another shape are left alone. Returns whether
// the record changed.
bool RepairStepName(std::string& record);

}  // namespace t7366
