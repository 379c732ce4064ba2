#include "compiler/script_file.h"

#include <array>
#include <optional>

namespace t7366 {

unsigned char EncodeScriptChar(unsigned char c, int encoding) {
  if (encoding == 0) return c;
  return static_cast<unsigned char>((c >> 1) | ((c & 1u) << 7));
}

std::string ConvertQuotes(std::string_view line) {
  std::string out(line);
  bool inside = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\'') continue;
    const bool last = i + 1 == out.size();
    if (!inside || last || out[i + 1] == ',') {
      out[i] = '"';
      inside = !inside;
    }
  }
  return out;
}

std::vector<std::string> ResolveScriptLines(const std::vector<ScriptRecord>& records) {
  using Kind = ScriptRecord::Kind;
  const std::size_t count = records.size();
  // Forward: the line number of every record (for a label, the number of the
  // line that follows it) and the name line of the group it lies in.
  std::vector<long> line_of(count);
  std::vector<long> name_of(count);
  long lines = 0;
  long name_line = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (records[i].kind == Kind::kName) name_line = lines;
    line_of[i] = lines;
    name_of[i] = name_line;
    if (records[i].kind != Kind::kLabel) ++lines;
  }
  // Backward: for each jump, the nearest following label of its group whose
  // digit is at least the jump's target.
  std::vector<std::optional<long>> target(count);
  std::array<std::optional<long>, 10> next_label{};
  for (std::size_t i = count; i-- > 0;) {
    const ScriptRecord& r = records[i];
    if (r.kind == Kind::kName) {
      next_label.fill(std::nullopt);
    } else if (r.kind == Kind::kLabel) {
      for (int t = 0; t <= r.digit && t < 10; ++t)
        next_label[static_cast<std::size_t>(t)] = line_of[i];
    } else if (r.kind == Kind::kJump && r.digit >= 0 && r.digit < 10) {
      target[i] = next_label[static_cast<std::size_t>(r.digit)];
    }
  }
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(lines));
  for (std::size_t i = 0; i < count; ++i) {
    const ScriptRecord& r = records[i];
    switch (r.kind) {
      case Kind::kLabel:
        break;
      case Kind::kCommand:
      case Kind::kName:
        out.push_back(r.text);
        break;
      case Kind::kJump:
        out.push_back(target[i] ? "AUTotest:FAIL:GOTO " + std::to_string(*target[i] - name_of[i])
                                : std::string("AUTotest:FAIL:BREak"));
        break;
    }
  }
  return out;
}

std::string BuildScriptBytes(const std::vector<ScriptRecord>& records, int encoding) {
  std::string bytes;
  const std::vector<std::string> lines = ResolveScriptLines(records);
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  bytes.reserve(size);
  for (const auto& line : lines) {
    bytes += ConvertQuotes(line);
    bytes += "\r\n";
  }
  if (encoding != 0) {
    for (char& c : bytes)
      c = static_cast<char>(EncodeScriptChar(static_cast<unsigned char>(c), encoding));
  }
  return bytes;
}

}  // namespace t7366
