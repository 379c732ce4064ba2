// Feeds arbitrary bytes to the settings file reader and checks that what it
// accepts stays within bounds and survives being written by the program and
// read again: from its templates, and as the settings file itself, rewritten
// by the program's writer and read from disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/cfg_file.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "scratch_folder.h"

namespace {

bool SameData(const t7366::SettingsReadResult& again, const t7366::SettingsData& read,
              const t7366::TestSetState& values) {
  return !again.error && again.data.templates == read.templates &&
         again.data.menu_captions == read.menu_captions && again.data.com_port == values.com_port &&
         again.data.baud_rate_index == values.baud_rate_index &&
         again.data.system == values.system && again.data.model == values.model &&
         again.data.mcc == values.mcc && again.data.mnc == values.mnc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const t7366::SettingsReadResult result = t7366::ParseSettingsBytes(bytes);
  const t7366::SettingsData& read = result.data;
  if (read.templates.size() > t7366::kStandardTestCount) std::abort();
  if (!read.templates.empty() && read.menu_captions.size() + 1 != read.templates.size()) {
    std::abort();
  }
  if (read.com_port && (*read.com_port < 1 || *read.com_port > 4)) std::abort();
  if (read.baud_rate_index && (*read.baud_rate_index < 0 || *read.baud_rate_index > 3)) {
    std::abort();
  }
  if (read.system && (*read.system < 1 || *read.system > 8)) std::abort();
  if (read.model && (*read.model < 0 || *read.model > 4)) std::abort();
  if (result.error) return 0;

  t7366::TestSetState values;
  values.com_port = read.com_port.value_or(1);
  values.baud_rate_index = read.baud_rate_index.value_or(1);
  values.system = read.system.value_or(1);
  values.model = read.model.value_or(0);
  values.mcc = read.mcc.value_or(1) % 1000;
  values.mnc = read.mnc.value_or(1) % 100;
  std::string written;
  t7366::AppendQuotedLine(written, t7366::BuildHeaderLine(values) + "free");
  for (const std::string& record : read.templates) {
    t7366::AppendQuotedLine(written, t7366::RowToFileLine(record));
  }
  if (!SameData(t7366::ParseSettingsBytes(written), read, values)) std::abort();

  // The settings file as found, rewritten with the new values by the
  // program's writer: it must read as it did, with the new header values.
  static const t7366::fuzz::ScratchFolder folder("t7366-fuzz-settings");
  if (folder.path().empty()) return 0;
  if (std::FILE* file = std::fopen(t7366::SettingsFilePath(folder.path()).c_str(), "wb")) {
    const bool whole = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !whole) return 0;
  } else {
    return 0;
  }
  if (!t7366::WriteSettingsFile(folder.path(), values).ok()) std::abort();
  if (!SameData(t7366::ReadSettingsFile(folder.path()), read, values)) std::abort();
  return 0;
}
