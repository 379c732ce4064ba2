/*
 * Maps COM numbers to device names and names ports for the user. ResolveComPort tries the
 * environment variable, then the DeviceStore, then the platform's default, and records which one
 * answered. ResolvePortArgument sends text of the form COM1..COM4 through ResolveComPort and takes
 * any other text as the device itself. PortLabel and DescribeResolution turn the results into
 * text. StableDeviceLink looks through a directory of symbolic links for one that resolves to the
 * same canonical path as the device.
 */
#include "download/serial_port_id.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace t7366 {
namespace {

// "COM" in any letter case and a number without leading zeros: a port name.
bool IsComName(std::string_view text) {
  // Fewer than four characters rejects "COM" alone; a '0' after the letters rejects "COM0" and
  // "COM01".
  if (text.size() < 4 || text[3] == '0') return false;
  for (std::size_t i = 0; i < 3; ++i) {
    // Case-insensitive: "cOm3" passes.
    if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i]) return false;
  }
  // Everything after the letters must be a digit: "COM12" passes, "COM1a" does not.
  return text.find_first_not_of("0123456789", 3) == std::string_view::npos;
}

}  // namespace

std::string PortLabel(const SerialPortId& port) {
  // A COM number of 0, which is what a device given directly has, or any number outside 1..4 gives
  // the device alone.
  if (port.com < kFirstComPort || port.com > kLastComPort) return port.device;
  const std::string name = "COM" + std::to_string(port.com);
  // Windows: the port is its own device.
  if (ParseComName(port.device) == port.com) return name;
  return name + " (" + port.device + ")";
}

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) { return EnvironmentVariable(name); };
}

std::string ComEnvironmentVariable(int com) {
  return "T7366_COM" + std::to_string(com);
}

ResolvedPort ResolveComPort(int com, const DeviceStore* store, const EnvironmentLookup& environment,
                            Platform platform) {
  ResolvedPort resolved;
  resolved.port.com = com;
  // Out of range: the device stays empty and the source stays kDefault.
  if (com < kFirstComPort || com > kLastComPort) return resolved;
  if (environment) {
    const std::optional<std::string> value = environment(ComEnvironmentVariable(com));
    // An empty value counts as unset and falls through to the store.
    if (value && !value->empty()) {
      resolved.port.device = *value;
      resolved.source = DeviceSource::kEnvironment;
      return resolved;
    }
  }
  if (store != nullptr) {
    const std::optional<std::string> device = store->StoredDevice(com);
    if (device && !device->empty()) {
      resolved.port.device = *device;
      resolved.source = DeviceSource::kStored;
      return resolved;
    }
  }
  resolved.source = DeviceSource::kDefault;
  // On Linux the ttyS devices count from zero: COM3 becomes /dev/ttyS2.
  resolved.port.device = platform == Platform::kWindows ? "COM" + std::to_string(com)
                                                        : "/dev/ttyS" + std::to_string(com - 1);
  return resolved;
}

std::optional<int> ParseComName(std::string_view text) {
  // Only four characters, so only one digit: "COM12" gives nullopt here, and "COM7" passes the
  // format but fails the range check below.
  if (text.size() != 4 || !IsComName(text)) return std::nullopt;
  const int digit = text[3] - '0';
  if (digit < kFirstComPort || digit > kLastComPort) return std::nullopt;
  return digit;
}

ResolvedPort ResolvePortArgument(const std::string& argument, const DeviceStore* store,
                                 const EnvironmentLookup& environment, Platform platform) {
  // "com2" is resolved as COM2; "COM5" or "/dev/ttyUSB0" is taken as the device, with com 0.
  if (const std::optional<int> com = ParseComName(argument)) {
    return ResolveComPort(*com, store, environment, platform);
  }
  ResolvedPort resolved;
  resolved.port.device = argument;
  resolved.source = DeviceSource::kGiven;
  return resolved;
}

std::string WindowsDeviceName(std::string_view device) {
  // "COM12" becomes \\.\COM12; "\\.\COM12" and "/dev/ttyS0" fail IsComName and stay as they are.
  if (!IsComName(device)) return std::string(device);
  return "\\\\.\\" + std::string(device);
}

std::string DescribeResolution(const ResolvedPort& resolved) {
  const SerialPortId& port = resolved.port;
  // A given device has com 0, so it gets no "COMn is" head.
  if (resolved.source == DeviceSource::kGiven) return "The device " + port.device + " was given";
  const std::string head = "COM" + std::to_string(port.com) + " is " + port.device;
  switch (resolved.source) {
    case DeviceSource::kEnvironment:
      return head + " (from the environment variable " + ComEnvironmentVariable(port.com) + ")";
    case DeviceSource::kStored:
      return head + " (chosen under Port Devices)";
    case DeviceSource::kDefault:
    case DeviceSource::kGiven:
      break;
  }
  // kDefault ends up here; kGiven never does, because it returned above.
  return head + " (the default; choose another device under Port Devices)";
}

std::optional<std::string> StableDeviceLink(const std::string& device,
                                            const std::string& by_id_directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  // canonical follows every link; a device that does not exist gives nullopt.
  const fs::path target = fs::canonical(device, error);
  if (error) return std::nullopt;
  // A device that is already a link in that directory is returned as it was given.
  if (fs::path(device).parent_path() == fs::path(by_id_directory) &&
      fs::is_symlink(device, error)) {
    return device;
  }
  std::vector<fs::path> links;
  // Iteration stops at the first error and keeps the links found so far; a missing directory gives
  // no links, and so nullopt.
  for (fs::directory_iterator it(by_id_directory, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_symlink(error)) links.push_back(it->path());
  }
  // Directory order is arbitrary; the same answer every time.
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links) {
    std::error_code link_error;
    // The first link in sorted order whose own target resolves to the device wins; a link whose
    // target cannot be resolved is skipped.
    if (fs::canonical(link, link_error) == target && !link_error) return link.string();
  }
  return std::nullopt;
}

}  // namespace t7366
