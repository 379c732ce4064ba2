#include "model/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "model/quoted_file.h"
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
    if (*header.port < 1 || *header.port > 4) return false;
    data.com_port = header.port;
  }
  if (header.baud) {
    if (*header.baud > 3) return false;
    data.baud_rate_index = header.baud;
  }
  if (header.system) {
    if (*header.system > 8) return false;
    data.system = *header.system == 0 ? 1 : *header.system;
  }
  const int model = header.model.value_or(0);
  if (model > 4) return false;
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
  const std::optional<HeaderFields> header = ParseHeaderLine(reader.Next());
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
  const ReadResult file = ReadWholeFile(SettingsFilePath(directory));
  if (file.failure) {
    SettingsReadResult result;
    result.error = "File " + std::string(kSettingsFileName) + " must be in Directory " + directory;
    return result;
  }
  return ParseSettingsBytes(file.bytes);
}

std::optional<std::string> WriteSettingsFile(const std::string& directory,
                                             const TestSetState& values,
                                             const WriteLimiter& limiter) {
  const std::string path = SettingsFilePath(directory);
  const std::string temp = directory + "/" + std::string(kSettingsTempName);
  const std::string warning = "WARNING: File " + path + " is write protected or not available!";

  const ReadResult old = ReadWholeFile(path);
  struct stat info {};
  if (old.failure || ::stat(path.c_str(), &info) != 0 || ::access(path.c_str(), W_OK) != 0) {
    return warning;
  }

  QuotedReader reader(old.bytes);
  const std::string_view old_header = reader.Next();
  const std::size_t colon = old_header.find(": ");
  // Without ": " the free text starts at the header's second character.
  const std::size_t free_start =
      colon != std::string_view::npos ? colon + 2 : std::min<std::size_t>(1, old_header.size());
  const std::string_view free_text = old_header.substr(free_start);
  std::string bytes;
  bytes.reserve(old.bytes.size() + 64);
  AppendQuotedLine(bytes, BuildHeaderLine(values) + std::string(free_text));
  while (!reader.AtEnd()) AppendQuotedLine(bytes, reader.Next());

  auto fail = [&]() {
    (void)::unlink(temp.c_str());
    return warning;
  };
  if (ReplaceFileAtomically(temp, bytes, limiter)) return fail();
  // The settings file keeps its permissions.
  if (::chmod(temp.c_str(), info.st_mode & 07777) != 0) return fail();
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail();
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

}  // namespace t7366
