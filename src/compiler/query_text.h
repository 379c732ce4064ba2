// Argument lists of the tester's operator texts: questions, input boxes,
// prompts with softkeys, SMS texts, dial numbers and VGCS call priorities,
// built from the step's text fields.
#pragma once

#include <string>
#include <string_view>

#include "compiler/compile_run.h"

namespace t7366 {

// The separator inside text fields: subject|text, softkeys|ID|print text.
inline constexpr char kTextSeparator = '|';

// Argument list of a text with softkeys: optional leading ID, subject, text,
// softkeys and print text, each string between single quotes. An empty main
// text is reported with `label`.
std::string BuildQueryText(CompileRun& run, int main_field, std::string_view label, int attr_field);

// Argument list of an SMS: the quoted message is cut out of the display
// text (which keeps "^" in its place) and becomes an argument of its own.
std::string BuildSmsText(const CompileRun& run, int main_field, int attr_field);

// "AUTotest:CALL:NUMBer '<digits>'" for a dial number marked with single
// quotes in the main text; nothing without such a pair or in a listing.
void WriteCallNumberCommand(CompileRun& run, int main_field);

// The tester's code of a VGCS call priority ("4".."0", "B", "A"; else 0).
int CallPriorityCode(std::string_view priority);

}  // namespace t7366
