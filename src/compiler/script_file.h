// The script file: records held in memory while compiling, and the post-pass
// that resolves jumps per group, converts quotes, ends lines with CR LF and
// encodes every byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

// A record is a command line, a group's name line, a label ("[0]".."[3]",
// never written out) or a jump on failure to the next label of a digit at
// least as high in the same group. Jumps are typed, so no user text can ever
// be mistaken for one.
struct ScriptRecord {
  enum class Kind { kCommand, kName, kLabel, kJump };
  Kind kind = Kind::kCommand;
  int digit = 0;     // label digit or jump target
  std::string text;  // command or name line
};

// ScriptEncoding 0 writes bytes plain; 1 rotates every byte right by one bit.
unsigned char EncodeScriptChar(unsigned char c, int encoding);

// Single quotes that delimit strings become double quotes; an apostrophe
// inside a string stays.
std::string ConvertQuotes(std::string_view line);

// The text of every output line, jumps resolved to "AUTotest:FAIL:GOTO n"
// (n counted from the group's name line) or "AUTotest:FAIL:BREak". A label
// with no line after it in its group resolves to the number one past the
// group's last line; labels themselves are not written.
std::vector<std::string> ResolveScriptLines(const std::vector<ScriptRecord>& records);

// The bytes of the script file: quote conversion, CR LF, encoding.
std::string BuildScriptBytes(const std::vector<ScriptRecord>& records, int encoding);

}  // namespace t7366
