// Which device a COM number means, and how the port is named to the user.
//
// The settings keep the port as COM1..COM4. The device is resolved when the
// port is opened, in this order: the environment variable T7366_COM1..
// T7366_COM4; the device the user chose for that COM number (kept by a
// DeviceStore); the platform's default (/dev/ttyS0../dev/ttyS3 on Linux, the
// name COM1..COM4 itself on Windows). The answer says where it came from,
// so that the device is never picked silently.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace t7366 {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 4;

// A serial port as the user knows it: a COM number (0 when a device path was
// given directly) and the device it stands for.
struct SerialPortId {
  int com = 0;
  std::string device;
  friend bool operator==(const SerialPortId&, const SerialPortId&) = default;
};

// "COM1 (/dev/ttyUSB0)"; the device alone when no COM number is known, and
// the COM name alone when it is its own device (Windows: "COM1").
std::string PortLabel(const SerialPortId& port);

enum class DeviceSource : std::uint8_t {
  kEnvironment,  // T7366_COMn
  kStored,       // chosen by the user for that COM number
  kDefault,      // the platform's usual name of that COM number
  kGiven,        // a device path given directly
};

struct ResolvedPort {
  SerialPortId port;
  DeviceSource source = DeviceSource::kDefault;
};

// Where the user's choices of devices are kept (the desktop's settings).
class DeviceStore {
 public:
  virtual ~DeviceStore() = default;
  virtual std::optional<std::string> StoredDevice(int com) const = 0;
};

// Reads an environment variable; empty when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup ProcessEnvironment();

// "T7366_COM1".."T7366_COM4".
std::string ComEnvironmentVariable(int com);

// The device of COM1..COM4 (com outside 1..4 gives an empty device). An
// empty environment variable or stored device counts as not set.
ResolvedPort ResolveComPort(int com, const DeviceStore* store, const EnvironmentLookup& environment,
                            Platform platform = CurrentPlatform());

// "COM1".."COM4" in any letter case gives 1..4; anything else is a device.
std::optional<int> ParseComName(std::string_view text);

// A device argument of the command line: COM1..COM4 resolved as above, any
// other text taken as the device itself.
ResolvedPort ResolvePortArgument(const std::string& argument, const DeviceStore* store,
                                 const EnvironmentLookup& environment,
                                 Platform platform = CurrentPlatform());

// The name Windows opens a device by: a port name of the form COMn (any
// number, any letter case) as \\.\COMn, the name every port has whatever
// its number (the bare name reaches COM1..COM9 only); any other name, such
// as \\.\COM12 or a path, as it is given.
std::string WindowsDeviceName(std::string_view device);

// Says where the device came from, for the user: "COM1 is /dev/ttyUSB0
// (from the environment variable T7366_COM1)".
std::string DescribeResolution(const ResolvedPort& resolved);

// The stable name of a USB serial adapter, which survives re-plugging and
// the order of adapters: the link in `by_id_directory` that points at
// `device` (the device itself when it is such a link already); nullopt when
// there is none, as for a built-in port.
std::optional<std::string> StableDeviceLink(
    const std::string& device, const std::string& by_id_directory = "/dev/serial/by-id");

}  // namespace t7366
