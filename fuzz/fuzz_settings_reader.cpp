// Feeds arbitrary bytes to the settings file reader and checks that what it
// accepts stays within bounds and survives being written by the program and
// read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/cfg_file.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"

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
  const t7366::SettingsReadResult again = t7366::ParseSettingsBytes(written);
  if (again.error || again.data.templates != read.templates ||
      again.data.menu_captions != read.menu_captions || again.data.com_port != values.com_port ||
      again.data.baud_rate_index != values.baud_rate_index || again.data.system != values.system ||
      again.data.model != values.model || again.data.mcc != values.mcc ||
      again.data.mnc != values.mnc) {
    std::abort();
  }
  return 0;
}
