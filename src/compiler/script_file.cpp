#include "compiler/script_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "model/text.h"

namespace t7366 {
namespace {

using Jump = ScriptRecords::Jump;

constexpr long kWaiting = -1;  // no label yet
constexpr long kBreak = -2;    // no label in the group

constexpr std::string_view kGotoPrefix = "AUTotest:FAIL:GOTO ";
constexpr std::string_view kBreakLine = "AUTotest:FAIL:BREak";
// Room for the prefix and any line number, then CR LF.
constexpr std::size_t kPlaceholderSize = kJumpLineRoom;
static_assert(kGotoPrefix.size() == 19 && kBreakLine.size() <= kPlaceholderSize - 2);

// Walks the single quotes of a line with an "inside a string" flag: a quote
// becomes a double quote when the flag is off, before a comma or at the end.
void ConvertQuotesInPlace(char* line, std::size_t size) {
  bool inside = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (line[i] != '\'') continue;
    if (!inside || i + 1 == size || line[i + 1] == ',') {
      line[i] = '"';
      inside = !inside;
    }
  }
}

void Trace(const ScriptRecords& records, std::string_view text) {
  if (records.trace != nullptr) records.trace->emplace_back(text);
}

// Ends the line that starts at `start` of the output; `quoted` tells
// whether its text holds a single quote. The line's pieces are searched
// where they come from: reading the bytes just written back would wait for
// the writes.
void EndLine(ScriptRecords& records, std::size_t start, bool quoted) {
  std::string& out = records.done;
  if (quoted) ConvertQuotesInPlace(out.data() + start, out.size() - start);
  out += "\r\n";
  ++records.line;
}

// Writes the final line of a jump at `at`, CR LF included; returns its size,
// which never exceeds the placeholder's.
std::size_t WriteJumpLine(char* at, long target) {
  std::size_t size = 0;
  if (target < 0) {
    std::memcpy(at, kBreakLine.data(), kBreakLine.size());
    size = kBreakLine.size();
  } else {
    std::memcpy(at, kGotoPrefix.data(), kGotoPrefix.size());
    const auto end = std::to_chars(at + kGotoPrefix.size(), at + kPlaceholderSize - 2, target).ptr;
    size = static_cast<std::size_t>(end - at);
  }
  at[size] = '\r';
  at[size + 1] = '\n';
  return size + 2;
}

// Closes up the output from jump `first` on: the jumps whose numbers are
// known get their lines, the others keep their placeholders, and the lines
// between move down. Each such pass starts at a jump that was just resolved;
// a line is moved at most once for each label digit.
void CloseUp(ScriptRecords& records, std::size_t first) {
  // The jumps from `first` on that still wait are listed again below.
  for (auto& list : records.waiting) {
    while (!list.empty() && list.back() >= first) list.pop_back();
  }
  char* const data = records.done.data();
  std::size_t write = records.jumps[first].offset;
  std::size_t read = write;
  std::size_t kept = first;
  for (std::size_t i = first; i < records.jumps.size(); ++i) {
    const Jump jump = records.jumps[i];
    std::memmove(data + write, data + read, jump.offset - read);
    write += jump.offset - read;
    if (jump.target == kWaiting) {
      std::memmove(data + write, data + jump.offset, kPlaceholderSize);
      records.jumps[kept] = {write, kWaiting, jump.digit};
      records.waiting[jump.digit].push_back(kept);
      ++kept;
      write += kPlaceholderSize;
    } else {
      write += WriteJumpLine(data + write, jump.target);
    }
    read = jump.offset + kPlaceholderSize;
  }
  const std::size_t rest = records.done.size() - read;
  std::memmove(data + write, data + read, rest);
  records.done.resize(write + rest);
  records.jumps.resize(kept);
}

int ClampDigit(int digit) {
  return digit < 0 ? 0 : (digit > 9 ? 9 : digit);
}

}  // namespace

void AddCommand(ScriptRecords& records, std::string_view text) {
  Trace(records, text);
  const std::size_t start = records.done.size();
  records.done += text;
  EndLine(records, start, HoldsByte(text, '\''));
}

void AddCommand(ScriptRecords& records, std::initializer_list<std::string_view> pieces) {
  const std::size_t start = records.done.size();
  bool quoted = false;
  for (const std::string_view piece : pieces) {
    quoted = quoted || HoldsByte(piece, '\'');
    records.done += piece;
  }
  Trace(records, std::string_view(records.done).substr(start));
  EndLine(records, start, quoted);
}

void AddName(ScriptRecords& records, std::string_view text) {
  FlushScriptGroup(records);
  records.line = 0;
  AddCommand(records, text);
}

void AddLabel(ScriptRecords& records, int digit) {
  const int d = ClampDigit(digit);
  if (records.trace != nullptr) Trace(records, "[" + std::to_string(d) + "]");
  std::size_t first = records.jumps.size();
  for (int t = 0; t <= d; ++t) {
    std::vector<std::size_t>& list = records.waiting[static_cast<std::size_t>(t)];
    if (list.empty()) continue;
    first = std::min(first, list.front());
    for (const std::size_t i : list) records.jumps[i].target = records.line;
    list.clear();
  }
  if (first < records.jumps.size()) CloseUp(records, first);
}

void AddJump(ScriptRecords& records, int digit) {
  const int d = ClampDigit(digit);
  if (records.trace != nullptr) Trace(records, "GOTO [" + std::to_string(d) + "]");
  records.jumps.push_back({records.done.size(), kWaiting, static_cast<std::uint8_t>(d)});
  records.waiting[static_cast<std::size_t>(d)].push_back(records.jumps.size() - 1);
  records.done.append(kPlaceholderSize - 2, ' ');
  records.done += "\r\n";
  ++records.line;
}

unsigned char EncodeScriptChar(unsigned char c, int encoding) {
  if (encoding == 0) return c;
  return static_cast<unsigned char>((c >> 1) | ((c & 1u) << 7));
}

std::string ConvertQuotes(std::string_view line) {
  std::string out(line);
  ConvertQuotesInPlace(out.data(), out.size());
  return out;
}

void FlushScriptGroup(ScriptRecords& records) {
  if (records.jumps.empty()) return;
  for (auto& list : records.waiting) {
    for (const std::size_t i : list) records.jumps[i].target = kBreak;
    list.clear();
  }
  CloseUp(records, 0);
}

namespace {

// Every byte rotated by one bit: right to encode, left to decode. Plain
// loops over unsigned bytes, which the compiler turns into vector code.
void RotateBytes(std::string& bytes, bool right) {
  auto* const data = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (right) {
    for (std::size_t i = 0; i < size; ++i) data[i] = EncodeScriptChar(data[i], 1);
  } else {
    for (std::size_t i = 0; i < size; ++i) data[i] = DecodeScriptChar(data[i], 1);
  }
}

}  // namespace

std::string TakeScriptBytes(ScriptRecords& records, int encoding) {
  FlushScriptGroup(records);
  std::string bytes = std::move(records.done);
  records.done.clear();
  records.line = 0;
  if (encoding != 0) RotateBytes(bytes, true);
  return bytes;
}

unsigned char DecodeScriptChar(unsigned char c, int encoding) {
  if (encoding == 0) return c;
  return static_cast<unsigned char>((c << 1) | (c >> 7));
}

std::optional<int> ScriptFileEncoding(std::string_view bytes) {
  for (const int encoding : {0, 1}) {
    const unsigned char first[] = {EncodeScriptChar('A', encoding),
                                   EncodeScriptChar('\r', encoding),
                                   EncodeScriptChar('\n', encoding)};
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), first, 3) == 0) return encoding;
  }
  return std::nullopt;
}

std::string DecodeScriptBytes(std::string_view bytes, int encoding) {
  std::string plain(bytes);
  if (encoding != 0) RotateBytes(plain, false);
  return plain;
}

std::string BuildScriptBytes(ScriptRecords records, int encoding) {
  return TakeScriptBytes(records, encoding);
}

std::vector<std::string> ResolveScriptLines(ScriptRecords records) {
  const std::string bytes = TakeScriptBytes(records, 0);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace t7366
