// The script file: records held in memory while compiling, and the post-pass
// that resolves jumps per group, converts quotes, ends lines with CR LF and
// encodes every byte.
#pragma once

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
// so no user text can ever be mistaken for one. Texts are kept back to back
// in one buffer, so that a large plan costs few allocations.
struct ScriptRecords {
  enum class Kind : std::uint8_t { kCommand, kName, kLabel, kJump };
  struct Entry {
    Kind kind = Kind::kCommand;
    std::uint8_t digit = 0;  // label digit or jump target
    std::uint32_t length = 0;
    std::size_t offset = 0;  // of the text in `text`
  };
  std::string text;            // texts of the pending records
  std::vector<Entry> entries;  // pending records (the current group)
  std::string done;            // finished lines: quotes converted, CR LF
};

void AddCommand(ScriptRecords& records, std::string_view text);
void AddCommand(ScriptRecords& records, std::initializer_list<std::string_view> pieces);
void AddName(ScriptRecords& records, std::string_view text);
void AddLabel(ScriptRecords& records, int digit);
void AddJump(ScriptRecords& records, int digit);
std::string_view TextOf(const ScriptRecords& records, const ScriptRecords::Entry& entry);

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

// The post-pass of the pending records into `done`: jumps resolved to
// "AUTotest:FAIL:GOTO n" (n counted from the group's name line, which is
// line 0) or "AUTotest:FAIL:BREak"; quotes converted; CR LF after every
// line. A label with no line after it in its group resolves to the number
// one past the group's last line; labels are not written.
void FlushScriptGroup(ScriptRecords& records);

// The bytes of the script file, every byte encoded; the records are used up.
std::string TakeScriptBytes(ScriptRecords& records, int encoding);
std::string BuildScriptBytes(ScriptRecords records, int encoding);

// The output lines (without CR LF), for inspection.
std::vector<std::string> ResolveScriptLines(ScriptRecords records);

}  // namespace t7366
