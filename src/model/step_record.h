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

#include "model/step_options.h"

namespace t7366 {

// Group kinds of NewStepRecord: 0 a new step, 1 CABLE, 2 AIR, 3 COUPLER.
enum GroupKind : int { kNewStep = 0, kCable = 1, kAir = 2, kCoupler = 3 };

// The visible caption of a group header (kinds 1..3); empty for other kinds.
std::string_view GroupHeaderCaption(int kind);

// "CABLE", "AIR" or "COUPLER" for a group kind; empty for any other.
std::string_view GroupWord(int kind);

// Kind 0: "New Test", five TABs, a middle dot and three bullets. Kinds 1..3:
// the group header record. Any other kind: an empty string.
std::string NewStepRecord(int kind);

// 1..3 when the row equals the header record of that kind, else 0.
int GroupHeaderKind(std::string_view row);

// A row whose text ends in "$$$" is a header and never holds step data.
bool IsHeaderRow(std::string_view row);

// Field n (from 1) of a middle-dot terminated list; empty when the list has
// fewer than n terminators. StepTextField sees it in place.
std::string GetStepText(std::string_view list, int n);
std::string_view StepTextField(std::string_view list, int n);

// Replaces field n, appending empty fields first when the list is shorter.
void SetStepText(std::string& list, int n, std::string_view value);

// Option flags: one '0' or '1' per position, only as long as needed.
void SetOptionFlag(std::string& flags, int position);
bool GetOptionFlag(std::string_view flags, int position);

// TCH list rows and the numbers stored in the list settings: power level list
// rows 0..19 are levels 0..19, rows 20..22 are levels 29..31. Channel rows
// (at most six) are their own numbers.
inline constexpr int kTchPowerLevelRows = 23;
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

// The parts of a row as the window loads them into its controls, seen in
// place: the name up to the first middle dot (without its five TABs), the
// option flags up to the next bullet, the nine settings each up to its
// middle dot, and the step texts after the bullet that ends the settings.
// The one split of a record that the window and the compiler's view of it
// share. A record of another shape degrades field by field: a section that
// ends early (a bullet where a setting should start) or is cut short leaves
// the fields after it empty, and a record without the bullet before its
// texts takes what follows the last field as its texts. An empty record
// gives empty parts.
StepRecordView DecodeStepRecord(std::string_view record);

// The option flags of a record: the characters after its first middle dot up
// to the next bullet (to the end when there is none). Empty for headers and
// records without a middle dot.
std::string_view RecordFlags(std::string_view record);

// The ChkBCCH index of the first BCCH option set in a row's flags
// (RecordFlags), -1 for none (also for headers).
int RecordBcchOption(std::string_view row);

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
