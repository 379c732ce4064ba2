#include "model/settings_file.h"

#include <cerrno>

#include "model/quoted_file.h"
#include "model/step_options.h"
#include "model/text.h"

namespace t7366 {
namespace {

std::string DestroyedMessage() {
  return "File " + std::string(kSettingsFileName) + " is destroyed";
}

// Reads the header fields in the order the program takes them, stopping at
// the first value that has no place in the program (no menu entry, no system
// option, no model row).
bool TakeHeader(const HeaderFields& header, SettingsData& data) {
  if (header.port) {
    if (*header.port < 1 || *header.port > kComPortCount) return false;
    data.com_port = header.port;
  }
  if (header.baud) {
    if (*header.baud >= kBaudRateCount) return false;
    data.baud_rate_index = header.baud;
  }
  if (header.system) {
    if (*header.system > kLastGsmSystem) return false;
    data.system = *header.system == 0 ? kSystem850_900 : *header.system;
  }
  const int model = header.model.value_or(kModel7150);
  if (model >= kTesterModelCount) return false;
  data.model = model;
  data.mcc = header.mcc.value_or(1);
  data.mnc = header.mnc.value_or(1);
  return true;
}

}  // namespace

std::string SettingsFilePath(const std::string& directory) {
  return directory + "/" + std::string(kSettingsFileName);
}

SettingsReadResult ParseSettingsBytes(std::string_view bytes) {
  SettingsReadResult result;
  QuotedReader reader(bytes);
  // Unlike a test set, the settings header is read without ": " too.
  const std::optional<HeaderFields> header = ParseHeaderLine(reader.Next(), false);
  if (!header || !TakeHeader(*header, result.data)) {
    result.error = DestroyedMessage();
    return result;
  }
  while (!reader.AtEnd()) {
    const std::string_view value = reader.Next();
    if (value.size() < 2) continue;
    std::optional<std::string> record = StepLineToRecord(value);
    if (!record || result.data.templates.size() >= kStandardTestCount) {
      result.error = DestroyedMessage();
      return result;
    }
    if (!result.data.templates.empty()) {
      // The step name, as the record holds it (the five TABs precede the dot).
      result.data.menu_captions.push_back(
          record->substr(0, record->find(kMiddleDot) - kFiveTabs.size()));
    }
    result.data.templates.push_back(std::move(*record));
  }
  return result;
}

SettingsReadResult ReadSettingsFile(const std::string& directory) {
  const std::string path = SettingsFilePath(directory);
  const ReadResult file = ReadWholeFile(path);
  if (!file.ok()) {
    SettingsReadResult result;
    result.error =
        file.failure == ReadFailure::kNotFound
            ? "File " + std::string(kSettingsFileName) + " must be in Directory " + directory
            : DescribeReadFailure(path, file, "settings file");
    return result;
  }
  return ParseSettingsBytes(file.bytes);
}

std::string RewriteSettingsBytes(std::string_view old_bytes, const TestSetState& values) {
  QuotedReader reader(old_bytes);
  const std::string_view old_header = reader.Next();
  const std::size_t colon = old_header.find(": ");
  // The free text after ": "; a header without ": " has none.
  std::string line = BuildHeaderLine(values);
  if (colon != std::string_view::npos) line += old_header.substr(colon + 2);
  // Only an unquoted line can hold a double quote, and written back between
  // quotes it would end the value early; the reader turns it into an
  // apostrophe anyway.
  ReplaceDoubleQuotes(line);
  std::string bytes;
  bytes.reserve(old_bytes.size() + 64);
  AppendQuotedLine(bytes, line);
  while (!reader.AtEnd()) {
    line = reader.Next();
    ReplaceDoubleQuotes(line);
    AppendQuotedLine(bytes, line);
  }
  return bytes;
}

FileResult WriteSettingsFile(const std::string& directory, const TestSetState& values,
                             const WriteLimiter& limiter) {
  const std::string path = SettingsFilePath(directory);
  const std::string warning = "WARNING: File " + path + " is write protected or not available!";

  const ReadResult old = ReadWholeFile(path);
  if (!old.ok()) {
    switch (*old.failure) {
      case ReadFailure::kNotFound:
      case ReadFailure::kNoPermission:
      case ReadFailure::kFolder:
      case ReadFailure::kNotRegular:
        return warning;
      default:
        return "WARNING: " + DescribeReadFailure(path, old, "settings file") + "!";
    }
  }

  WriteOptions options;
  options.limiter = limiter;
  options.temporary_name = kSettingsTempName;
  const WriteResult result =
      WriteFileSafely(path, RewriteSettingsBytes(old.bytes, values), options);
  if (result.ok()) return std::nullopt;
  if (!result.temporary_in_the_way.empty()) {
    return "WARNING: Cannot write " + path + ": " + result.temporary_in_the_way +
           " is in the way and cannot be removed!";
  }
  // Refused before anything was written: the warning says what happened.
  const bool not_available =
      result.error == ENOENT || result.error == ENOTDIR || result.error == EISDIR;
  if (result.WriteProtected() || not_available) return warning;
  return "WARNING: " + DescribeWriteFailure(path, result) + "!";
}

}  // namespace t7366
