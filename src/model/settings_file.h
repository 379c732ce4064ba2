// The settings file "ZA7V50.INI": start values of the serial port, baud rate,
// GSM system, tester model and network codes in a test-set style header line,
// and up to 21 step templates ("&Add Test" and the "&Standard Tests" menu).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cfg_file.h"
#include "model/file_io.h"

namespace t7366 {

inline constexpr std::string_view kSettingsFileName = "ZA7V50.INI";
// The new settings are written here in full before they replace the file.
inline constexpr std::string_view kSettingsTempName = "Standard.$$$";
inline constexpr int kStandardTestCount = 21;

// What a settings file holds. A header field that was not read (a missing
// digit, or a failure before it) is unset and the caller keeps its value.
struct SettingsData {
  std::optional<int> com_port;         // 1..4
  std::optional<int> baud_rate_index;  // 0..3
  std::optional<int> system;           // 1..8 (a stored 0 reads as 1)
  std::optional<int> model;            // 0..4
  std::optional<int> mcc;
  std::optional<int> mnc;
  // StandardTests(0..): step records with their five TABs.
  std::vector<std::string> templates;
  // Captions of mnuStandard(1..): the step names of templates 1 and up.
  std::vector<std::string> menu_captions;
};

struct SettingsReadResult {
  SettingsData data;                 // what was read before any failure
  std::optional<std::string> error;  // the user's message on failure
};

// The settings file path in a directory.
std::string SettingsFilePath(const std::string& directory);

// Parses the bytes of a settings file. A header without ": " reads the port,
// baud rate and system digits only (model 0, MCC and MNC 1). A header
// without a magic, a port digit outside 1..4, a baud digit outside 0..3, a system digit
// of 9, a model digit above 4, a template line without a middle dot and a
// 22nd template make the file damaged ("File ZA7V50.INI is destroyed"); what
// was read before the fault is kept.
SettingsReadResult ParseSettingsBytes(std::string_view bytes);

// Reads the settings file of a directory.
SettingsReadResult ReadSettingsFile(const std::string& directory);

// The settings file with a new header (the current port, baud rate, system,
// model, MCC and MNC of `values`), the old header's free text and the old
// template lines, written so that it reads as the old file did.
std::string RewriteSettingsBytes(std::string_view old_bytes, const TestSetState& values);

// Rewrites the settings file (RewriteSettingsBytes). The new file is written
// in full to "Standard.$$$" beside it and then renamed over it, so a failure
// at any point leaves the old file as it was. Returns the user's warning on
// failure.
FileResult WriteSettingsFile(const std::string& directory, const TestSetState& values,
                             const WriteLimiter& limiter = {});

}  // namespace t7366
