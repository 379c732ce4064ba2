/*
 * Reads and writes test set files. A file starts with a header line: a magic, single-digit port,
 * baud, system and model fields, three MCC and two MNC digits, then ": " and the name. One quoted
 * value per row follows. In memory a step row holds five TABs before its first middle dot; on file
 * those TABs are dropped, and group headers become one letter. Saving goes from SerializeTestSet
 * to WriteFileSafely. Loading goes through ReadTestSetFile, which applies the size and row limits,
 * then LoadTestSetBytes, which parses with QuotedReader and ParseHeaderLine. ReadTestSet wraps
 * both on a copy of the set.
 */
#include "model/cfg_file.h"

#include <new>

#include "model/numbers.h"
#include "model/quoted_file.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

std::optional<int> DigitAt(std::string_view line, std::size_t index) {
  if (index >= line.size()) return std::nullopt;
  const char c = line[index];
  if (c < '0' || c > '9') return std::nullopt;
  return c - '0';
}

// Any non-digit makes the whole field nullopt; for example, "012" gives 12.
std::optional<int> DigitsAt(std::string_view line, std::size_t index, std::size_t count) {
  if (index + count > line.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<int> digit = DigitAt(line, index + i);
    if (!digit) return std::nullopt;
    value = value * 10 + *digit;
  }
  return value;
}

// Indexed by GroupHeaderKind minus 1, so kinds 1..3 map to 'C', 'A', 'P'; FileLineToRow maps them
// back with k + 1.
constexpr char kGroupMarkers[] = {'C', 'A', 'P'};

}  // namespace

std::optional<HeaderFields> ParseHeaderLine(std::string_view line, bool require_colon) {
  // Both magics have the same length, so the fields sit at kMagicLength after either one.
  if (!line.starts_with(kFileMagic) && !line.starts_with(kLegacyFileMagic)) return std::nullopt;
  const std::size_t colon = line.find(": ");
  const bool has_colon = colon != std::string_view::npos;
  if (!has_colon && require_colon) return std::nullopt;
  constexpr std::size_t L = kMagicLength;
  HeaderFields fields;
  fields.port = DigitAt(line, L);
  fields.baud = DigitAt(line, L + 1);
  fields.system = DigitAt(line, L + 2);
  if (!has_colon) return fields;  // the fields before ": " that need it stay unread
  // A field is read only when its last digit lies before ": ". Model is at L+3, MCC at L+4..L+6
  // and MNC at L+7..L+8, so a line from BuildHeaderLine, whose colon is at L+9, yields all of
  // them.
  if (L + 3 < colon) fields.model = DigitAt(line, L + 3);
  if (L + 6 < colon) fields.mcc = DigitsAt(line, L + 4, 3);
  if (L + 8 < colon) fields.mnc = DigitsAt(line, L + 7, 2);
  fields.text_after_colon = line.substr(colon + 2);
  return fields;
}

// The field order and widths match the fixed offsets that ParseHeaderLine reads.
std::string BuildHeaderLine(const TestSetState& set) {
  std::string line(kFileMagic);
  line += std::to_string(set.com_port);
  line += std::to_string(set.baud_rate_index);
  line += std::to_string(set.system);
  line += std::to_string(set.model);
  line += ZeroPadded(set.mcc, 3);
  line += ZeroPadded(set.mnc, 2);
  line += ": ";
  return line;
}

std::string RowToFileLine(std::string_view row) {
  const int kind = GroupHeaderKind(row);
  if (kind != 0) return std::string(1, kGroupMarkers[kind - 1]);
  std::string line(row);
  const std::size_t dot = line.find(kMiddleDot);
  // The TABs are removed only when they directly precede the first middle dot; otherwise the row
  // is written unchanged.
  if (dot != std::string::npos && dot >= kFiveTabs.size() &&
      std::string_view(line).substr(dot - kFiveTabs.size(), kFiveTabs.size()) == kFiveTabs) {
    line.erase(dot - kFiveTabs.size(), kFiveTabs.size());
  }
  ReplaceDoubleQuotes(line);  // a quote would end the value early on reading
  return line;
}

std::string SerializeTestSet(const TestSetState& set) {
  // 64 bytes for the header, plus 4 per row for the two quotes and CRLF.
  std::size_t size = 64 + set.name.size();
  for (const auto& row : set.rows) size += row.size() + 4;
  std::string out;
  out.reserve(size);
  std::string name = set.name;
  ReplaceDoubleQuotes(name);
  AppendQuotedLine(out, BuildHeaderLine(set) + name);
  for (const auto& row : set.rows) {
    const int kind = GroupHeaderKind(row);
    if (kind != 0) {
      AppendQuotedLine(out, std::string_view(&kGroupMarkers[kind - 1], 1));
      continue;
    }
    const std::size_t dot = row.find(kMiddleDot);
    const bool has_tabs =
        dot != std::string::npos && dot >= kFiveTabs.size() &&
        std::string_view(row).substr(dot - kFiveTabs.size(), kFiveTabs.size()) == kFiveTabs;
    const bool has_quote = row.find('"') != std::string::npos;
    // A row with a quote takes the slow path so that ReplaceDoubleQuotes can rewrite it.
    if (has_tabs && !has_quote) {
      // Fast path: the common case writes the two halves straight out.
      out += '"';
      out.append(row, 0, dot - kFiveTabs.size());
      out.append(row, dot);
      out += "\"\r\n";
    } else {
      AppendQuotedLine(out, RowToFileLine(row));
    }
  }
  return out;
}

FileResult SaveTestSetFile(TestSetState& set, const std::string& path,
                           const WriteLimiter& limiter) {
  WriteOptions options;
  options.limiter = limiter;
  const WriteResult result = WriteFileSafely(path, SerializeTestSet(set), options);
  if (!result.ok()) {
    return (result.failure == WriteFailure::kCannotCreate ? "Cannot create File " + path
                                                          : "File " + path + " saving error") +
           OldContentNote(result);
  }
  // `modified` is cleared only after a successful write.
  set.modified = false;
  return std::nullopt;
}

std::optional<std::string> StepLineToRecord(std::string_view value) {
  const std::size_t dot = value.find(kMiddleDot);
  if (dot == std::string_view::npos) return std::nullopt;
  // The inverse of RowToFileLine: the five TABs go back before the first middle dot.
  std::string record;
  record.reserve(value.size() + kFiveTabs.size());
  record.append(value.substr(0, dot));
  record.append(kFiveTabs);
  record.append(value.substr(dot));
  // Only an unquoted line can hold a double quote; records never do.
  ReplaceDoubleQuotes(record);
  return record;
}

std::optional<std::string> FileLineToRow(std::string_view value) {
  // Only a one-character value can be a group marker; any other one-character value is rejected.
  if (value.size() != 1) return StepLineToRecord(value);
  for (int k = 0; k < 3; ++k) {
    if (value[0] == kGroupMarkers[k]) return NewStepRecord(k + 1);
  }
  return std::nullopt;
}

FileResult LoadTestSetBytes(TestSetState& set, bool add, const std::string& path,
                            std::string_view bytes) {
  auto finish = [&](std::optional<std::string> error) {
    // Every return, failures included, leaves `modified` equal to `add`.
    set.modified = add;
    return error;
  };

  QuotedReader reader(bytes);
  const std::string_view line1 = reader.Next();
  const std::optional<HeaderFields> header = ParseHeaderLine(line1);
  if (!header) return finish(path + " is not a config file");

  const int model = header->model.value_or(0);
  // An out-of-range model falls back to kModel7150, and a missing MCC or MNC becomes 1.
  set.model = (model >= 0 && model < kTesterModelCount) ? model : kModel7150;
  set.mcc = header->mcc.value_or(1);
  set.mnc = header->mnc.value_or(1);

  // Room for every row at once: growing the list row by row would hold it
  // twice over while it moves.
  const std::size_t values = CountValues(bytes);
  // Minus one for the header line, which is not a row.
  set.rows.reserve(set.rows.size() + (values > 0 ? values - 1 : 0));

  const std::string loading_error = "File " + path + " loading error";
  if (!add) {
    int system = header->system.value_or(0);
    // A missing or zero system digit means kSystem850_900. Above kLastGsmSystem the load fails,
    // after model, MCC and MNC were already taken.
    if (system == 0) system = kSystem850_900;
    if (system > kLastGsmSystem) return finish(loading_error);
    set.system = system;
    set.name = std::string(header->text_after_colon);
    ReplaceDoubleQuotes(set.name);
  }

  while (!reader.AtEnd()) {
    const std::string_view value = reader.Next();
    if (value.size() != 1) {
      std::optional<std::string> record = StepLineToRecord(value);
      if (!record) return finish(loading_error);
      set.rows.push_back(std::move(*record));
      continue;
    }
    // An add skips one-character values without checking them.
    if (add) continue;
    std::optional<std::string> header = FileLineToRow(value);
    if (!header) return finish(loading_error);
    set.rows.push_back(std::move(*header));
  }
  return finish(std::nullopt);
}

TestSetFileBytes ReadTestSetFile(const std::string& path) {
  TestSetFileBytes result;
  ReadResult file = ReadWholeFile(path);
  if (!file.ok()) {
    // Only size and memory failures refuse; not-found and open failures return a message with
    // `refused` false.
    result.refused =
        file.failure == ReadFailure::kTooLarge || file.failure == ReadFailure::kOutOfMemory;
    result.error = file.failure == ReadFailure::kNotFound
                       ? "File " + path + " not found"
                       : DescribeReadFailure(path, file, "test set file");
    return result;
  }
  // The header line and one line per row.
  if (CountValues(file.bytes) > kMaxTestSetRows + 1) {
    result.refused = true;
    result.error = path + " holds more than " + std::to_string(kMaxTestSetRows) +
                   " rows, more than a test set may have";
    return result;
  }
  result.bytes = std::move(file.bytes);
  return result;
}

FileResult LoadTestSetFile(TestSetState& set, bool add, const std::string& path) {
  const TestSetFileBytes file = ReadTestSetFile(path);
  if (file.refused) return file.error;
  // Rows are cleared and the new file name is set before the readability check, so an unreadable
  // file leaves an empty list under the new name.
  if (!add) {
    set.rows.clear();
    set.file_name = path;
  }
  if (!file.ok()) {
    set.modified = add;
    return file.error;
  }
  return LoadTestSetBytes(set, add, path, file.bytes);
}

// Works on a copy passed by value, so a failure leaves the caller's set untouched.
TestSetRead ReadTestSet(const std::string& path, TestSetState set, bool add) {
  TestSetRead read;
  try {
    TestSetFileBytes file = ReadTestSetFile(path);
    read.refused = file.refused;
    read.error = std::move(file.error);
    if (read.refused) return read;
    read.set = std::move(set);
    if (read.ok()) read.error = LoadTestSetBytes(read.set, add, path, file.bytes).error;
    file.bytes = std::string();  // the rows hold the steps now
    // Runs over every row, even after a load error.
    for (std::string& row : read.set.rows) RepairStepName(row);
  } catch (const std::bad_alloc&) {
    // Discards any partial result and reports a refusal.
    read = TestSetRead();
    read.refused = true;
    read.error = "Not enough memory to load " + path;
  }
  return read;
}

}  // namespace t7366
