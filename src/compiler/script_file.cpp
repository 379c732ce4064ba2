#include "compiler/script_file.h"

#include <array>
#include <charconv>
#include <cstring>

namespace t7366 {
namespace {

using Kind = ScriptRecords::Kind;

void Add(ScriptRecords& records, Kind kind, int digit, std::string_view text) {
  ScriptRecords::Entry entry;
  entry.kind = kind;
  entry.digit = static_cast<std::uint8_t>(digit < 0 ? 0 : (digit > 9 ? 9 : digit));
  entry.offset = records.text.size();
  entry.length = static_cast<std::uint32_t>(text.size());
  records.text += text;
  records.entries.push_back(entry);
}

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

constexpr long kUnresolved = -1;

void AppendLine(std::string& out, std::string_view line) {
  const std::size_t start = out.size();
  out += line;
  if (std::memchr(line.data(), '\'', line.size()) != nullptr) {
    ConvertQuotesInPlace(out.data() + start, line.size());
  }
  out += "\r\n";
}

}  // namespace

void AddCommand(ScriptRecords& records, std::string_view text) {
  Add(records, Kind::kCommand, 0, text);
}

void AddCommand(ScriptRecords& records, std::initializer_list<std::string_view> pieces) {
  ScriptRecords::Entry entry;
  entry.offset = records.text.size();
  for (const std::string_view piece : pieces) records.text += piece;
  entry.length = static_cast<std::uint32_t>(records.text.size() - entry.offset);
  records.entries.push_back(entry);
}

void AddName(ScriptRecords& records, std::string_view text) {
  FlushScriptGroup(records);
  Add(records, Kind::kName, 0, text);
}

void AddLabel(ScriptRecords& records, int digit) {
  Add(records, Kind::kLabel, digit, {});
}
void AddJump(ScriptRecords& records, int digit) {
  Add(records, Kind::kJump, digit, {});
}

std::string_view TextOf(const ScriptRecords& records, const ScriptRecords::Entry& entry) {
  return std::string_view(records.text).substr(entry.offset, entry.length);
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
  // The pending records start with the group's name line (line 0), or with
  // the first line of the file, so line numbers count from the start here.
  // Backward: the line after the nearest following label of each digit.
  std::vector<long> targets;  // of the jumps, last jump first
  long total = 0;
  for (const auto& e : records.entries) total += e.kind != Kind::kLabel ? 1 : 0;
  std::array<long, 10> next_label;
  next_label.fill(kUnresolved);
  long lines_after = 0;
  for (auto it = records.entries.rbegin(); it != records.entries.rend(); ++it) {
    if (it->kind == Kind::kLabel) {
      for (int t = 0; t <= it->digit; ++t) {
        next_label[static_cast<std::size_t>(t)] = total - lines_after;
      }
      continue;
    }
    if (it->kind == Kind::kJump) targets.push_back(next_label[it->digit]);
    ++lines_after;
  }
  // Forward: the lines.
  std::string& out = records.done;
  for (const auto& e : records.entries) {
    if (e.kind == Kind::kLabel) continue;
    if (e.kind != Kind::kJump) {
      AppendLine(out, TextOf(records, e));
      continue;
    }
    const long target = targets.back();
    targets.pop_back();
    if (target == kUnresolved) {
      AppendLine(out, "AUTotest:FAIL:BREak");
    } else {
      char line[40] = "AUTotest:FAIL:GOTO ";
      const std::size_t prefix = std::strlen(line);
      const auto end = std::to_chars(line + prefix, line + sizeof line, target).ptr;
      AppendLine(out, std::string_view(line, static_cast<std::size_t>(end - line)));
    }
  }
  records.entries.clear();
  records.text.clear();
}

namespace {

// Every byte rotated by one bit, eight bytes at a time: right to encode,
// left to decode.
void RotateBytes(std::string& bytes, bool right) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    word = right ? ((word >> 1) & 0x7F7F7F7F7F7F7F7FULL) | ((word << 7) & 0x8080808080808080ULL)
                 : ((word << 1) & 0xFEFEFEFEFEFEFEFEULL) | ((word >> 7) & 0x0101010101010101ULL);
    std::memcpy(bytes.data() + i, &word, 8);
  }
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    bytes[i] = static_cast<char>(right ? EncodeScriptChar(c, 1) : DecodeScriptChar(c, 1));
  }
}

}  // namespace

std::string TakeScriptBytes(ScriptRecords& records, int encoding) {
  FlushScriptGroup(records);
  std::string bytes = std::move(records.done);
  records.done.clear();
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
