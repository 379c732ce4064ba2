// How a field of a step is named in the words of the window, and how its
// value reads: an option by its frame and caption ("Measurements: Rx Qual"),
// a setting by its label and unit ("RF Level", "dBm"), a step text field by
// the dialog and box it is edited in ("Limits: Level 5 +/-", "Text: Call
// from Mobile, Subject"). The names come from the model's tables of the
// step's options and fields (model/step_options.h, model/step_fields.h).
#pragma once

#include <string>
#include <string_view>

#include "compare/step_fields.h"

namespace t7366 {

// What a name can depend on beyond the field: the BCCH boxes take their
// captions from the test set's GSM system, and which dialog edits a text
// field can depend on the step's connect option (its flags).
struct NamingContext {
  int system = 1;
  std::string_view flags;
};

struct FieldName {
  std::string what;    // "Measurements: Rx Qual", "RF Level", "Limits: Level 5 +/-"
  std::string unit;    // "dBm"; empty when none
  bool check = false;  // a check box: its values read "checked", "unchecked"
  bool boxed = false;  // a dialog's box: its value follows its label after a blank
};

FieldName NameOfField(FieldRef field, const NamingContext& context);

// What a field that holds nothing reads as.
inline constexpr std::string_view kEmptyValue = "(empty)";

// The value of a field in a record as a line shows it: "checked", the
// caption of the option chosen, a setting as stored ("-60.0", a TCH list as
// "5 6"), a text in quotes; kEmptyValue for nothing.
std::string FieldValue(FieldRef field, std::string_view record, const NamingContext& context);

// The context of a record: its flags, under the given system.
NamingContext ContextOf(std::string_view record, int system);

// A text with line breaks, TABs and other control characters written as
// escapes (\n, \r, \t, \xNN, and \\ for a backslash), so that it stays on
// one line; Quoted puts it in single quotes.
std::string Escaped(std::string_view text);
std::string Quoted(std::string_view text);

// "Measurements: Rx Qual checked", "RF Level: -60.0 -> -70.0 dBm",
// "Limits: Level 5 +/- 2.0 -> 3.0 dB".
std::string ChangeLine(const FieldName& name, std::string_view old_value,
                       std::string_view new_value);
// "Measurements: Rx Qual", "RF Level: -60.0 dBm", "Text: Question, Text
// 'Is the display lit?'".
std::string ValueLine(const FieldName& name, std::string_view value);

}  // namespace t7366
