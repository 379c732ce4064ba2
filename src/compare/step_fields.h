// The fields of a step record as a comparison sees them: which fields of two
// records differ, and which fields of one record hold something. A field is
// named here only by its place in the record (a flag position, a setting
// index, a text field number); step_field_names.h says how the window names
// it and what its value reads.
//
// Records are read through the model's own split (DecodeStepRecord). A
// record that split does not account for byte by byte is damaged: it is
// compared, and shown, as its raw text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace t7366 {

enum class FieldKind : std::uint8_t {
  kName,          // the step name
  kOption,        // a check box or a flag nobody uses: index is its flag position
  kOptionChoice,  // a group of option buttons: index is an OptionGroup
  kFlags,         // the option flags as stored, when they differ in no position
  kSetting,       // a TxtSetting: index 0..8
  kText,          // a step text field: index is its number from 1, part its part
  kTextTail,      // step text after the last field terminator
  kRecord,        // the whole record, when either side is damaged
};

// The option button groups, each kept in the flags as one choice.
enum OptionGroup : int { kGroupOnFail = 0, kGroupUplinkSlots = 1 };

struct FieldRef {
  FieldKind kind = FieldKind::kRecord;
  int index = 0;
  // kText: the part of the field its dialog edits in a box of its own (from
  // 1, see TextFieldParts), 0 for the whole field.
  int part = 0;
  friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

// The parts of step text field `number` as its dialog shows them: an
// operator text is its subject and its text (no "|": all of it is the
// text), an attribute field its "|"-separated parts (the last takes the
// rest), in the order of the field table's part names. A number, or a
// field number no table row describes, has no parts (count 0).
struct TextParts {
  std::array<std::string_view, 4> parts;
  int count = 0;
};
TextParts TextFieldParts(int number, std::string_view field);

// Whether the model's split of the record accounts for every byte of it: a
// name before five TABs and a middle dot, option flags of "0" and "1" up to
// a bullet, then either the nine settings each ended by a middle dot and a
// bullet, or (the new step record) no settings at all; the step texts are
// the rest.
bool IsWholeRecord(std::string_view record);

// The fields in which two step records differ, in the order the window
// shows them: the name, the options frame by frame, the settings, the step
// texts. Empty for equal records; never empty for records that differ (a
// difference no field explains is the whole record's).
std::vector<FieldRef> ChangedFields(std::string_view old_record, std::string_view new_record);

// Calls `field` for each field of a record that holds something, in the same
// order: the checked options, each option group's choice, the settings and
// the parts of the text fields that are not empty (a field that holds only
// separators, whole). A damaged record gives kRecord alone.
void ForEachSetField(std::string_view record, const std::function<void(FieldRef)>& field);

// Option group membership and choice: the index of the button of `group`
// that the flags select (several set: the first), -1 for none. The uplink
// slots always have a choice: flag off is "1 TX-Slot".
int OptionChoice(std::string_view flags, int group);
// Whether flag `position` belongs to an option group, and to which.
int OptionGroupOfPosition(int position);  // -1 for none

// What follows the last middle dot of the step texts.
std::string_view StepTextTail(std::string_view texts);

// How many of a record's parts (option flags, the nine settings, the step
// texts) differ from another's: how far apart two steps are, apart from
// their names.
int DifferingParts(std::string_view a, std::string_view b);

}  // namespace t7366
