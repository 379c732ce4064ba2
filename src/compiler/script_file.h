// The script file: the lines written as the records come, jumps resolved per
// group as their labels come, quotes converted, lines ended with CR LF and
// every byte encoded.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

// The records of a script run. A record is a command line, a group's name
// line, a label ("[0]".."[3]", never written out) or a jump on failure to the
// next label of a digit at least as high in the same group. Jumps are typed,
// so no user text can ever be mistaken for one.
//
// A line is final as soon as it is written, except a jump whose label has not
// come yet: it holds a placeholder of fixed width until then, and the lines
// after it are closed up once its number is known. So the script is held
// once, however long its groups are.
struct ScriptRecords {
  enum class Kind : std::uint8_t { kCommand, kName, kLabel, kJump };
  struct Jump {
    std::size_t offset = 0;  // of its placeholder in `done`
    long target = 0;         // line number; kWaiting or kBreak before closing up
    std::uint8_t digit = 0;
  };
  std::string done;         // the script's lines so far
  std::vector<Jump> jumps;  // jumps in `done` still holding a placeholder, in order
  // Per label digit, the indexes in `jumps` of the jumps that wait for it.
  std::array<std::vector<std::size_t>, 10> waiting;
  long line = 0;  // number of the next line, counted from the group's name line
  // When set, every record is also kept here as written: texts, "[d]" for
  // labels, "GOTO [d]" for jumps.
  std::vector<std::string>* trace = nullptr;
};

// The most bytes a jump takes in the output while its label is not known.
inline constexpr std::size_t kJumpLineRoom = 19 + 20 + 2;

void AddCommand(ScriptRecords& records, std::string_view text);
void AddCommand(ScriptRecords& records, std::initializer_list<std::string_view> pieces);
void AddName(ScriptRecords& records, std::string_view text);
void AddLabel(ScriptRecords& records, int digit);
void AddJump(ScriptRecords& records, int digit);

// ScriptEncoding 0 writes bytes plain; 1 rotates every byte right by one bit.
unsigned char EncodeScriptChar(unsigned char c, int encoding);
// The inverse: 1 rotates every byte left by one bit.
unsigned char DecodeScriptChar(unsigned char c, int encoding);

// The encoding of a script file's bytes, told by its first line "A": 0 when
// it is plain, 1 when it is rotated; nullopt when the bytes are no script.
std::optional<int> ScriptFileEncoding(std::string_view bytes);

// The plain bytes of a script file's bytes of the given encoding.
std::string DecodeScriptBytes(std::string_view bytes, int encoding);

// Single quotes that delimit strings become double quotes; an apostrophe
// inside a string stays.
std::string ConvertQuotes(std::string_view line);

// Ends the current group: a jump still waiting for its label becomes
// "AUTotest:FAIL:BREak". A resolved jump reads "AUTotest:FAIL:GOTO n", n
// counted from the group's name line (line 0); a label with no line after it
// in its group stands for the number one past the group's last line.
void FlushScriptGroup(ScriptRecords& records);

// The bytes of the script file, every byte encoded; the records are used up.
std::string TakeScriptBytes(ScriptRecords& records, int encoding);
std::string BuildScriptBytes(ScriptRecords records, int encoding);

// The output lines (without CR LF), for inspection.
std::vector<std::string> ResolveScriptLines(ScriptRecords records);

}  // namespace t7366
