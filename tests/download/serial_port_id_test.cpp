/*
 * Tests how a COM number or a port argument becomes a device path. An environment variable named
 * for that COM number comes first, then a device store, then a per-platform default, and each
 * result records which source won. Other tests cover the Windows device-name prefix, the sentences
 * and labels shown to the user, and how a USB adapter's stable link is found in a by-id folder.
 * MapStore and Environment supply each case's store and variables from maps.
 */
#include "download/serial_port_id.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace t7366 {
namespace {

// Answers StoredDevice from the map. A missing COM number gives nullopt, while an empty string is
// returned as is; the cases expect the resolver to treat that empty string as unset.
class MapStore : public DeviceStore {
 public:
  std::map<int, std::string> devices;
  std::optional<std::string> StoredDevice(int com) const override {
    const auto it = devices.find(com);
    if (it == devices.end()) return std::nullopt;
    return it->second;
  }
};

// The map is captured by value, so the lookup stays valid after the argument is gone. A missing
// name gives nullopt.
EnvironmentLookup Environment(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ResolveComPortTest, EnvironmentThenStoredDeviceThenDefault) {
  struct Case {
    const char* what;
    int com;
    std::map<std::string, std::string> environment;
    std::map<int, std::string> stored;
    Platform platform;
    std::string device;
    DeviceSource source;
  };
  using enum DeviceSource;
  // The Linux default is /dev/ttyS followed by the COM number minus one: COM1 gives ttyS0 and COM4
  // gives ttyS3. A stored device for COM3 does not affect COM4, and a variable for another COM
  // number is ignored.
  const Case cases[] = {
      {"environment first",
       2,
       {{"T7366_COM2", "/tmp/line"}},
       {{2, "/dev/ttyUSB0"}},
       Platform::kLinux,
       "/tmp/line",
       kEnvironment},
      {"another COM's variable does not count",
       2,
       {{"T7366_COM1", "/tmp/line"}},
       {{2, "/dev/ttyUSB0"}},
       Platform::kLinux,
       "/dev/ttyUSB0",
       kStored},
      {"an empty variable is not set",
       1,
       {{"T7366_COM1", ""}},
       {{1, "/dev/ttyACM0"}},
       Platform::kLinux,
       "/dev/ttyACM0",
       kStored},
      {"an empty stored device is not set",
       1,
       {},
       {{1, ""}},
       Platform::kLinux,
       "/dev/ttyS0",
       kDefault},
      {"Linux default COM1", 1, {}, {}, Platform::kLinux, "/dev/ttyS0", kDefault},
      {"Linux default COM4",
       4,
       {},
       {{3, "/dev/ttyUSB1"}},
       Platform::kLinux,
       "/dev/ttyS3",
       kDefault},
      {"Windows default COM3", 3, {}, {}, Platform::kWindows, "COM3", kDefault},
      {"Windows stored device", 3, {}, {{3, "COM7"}}, Platform::kWindows, "COM7", kStored},
      {"Windows environment",
       4,
       {{"T7366_COM4", "COM12"}},
       {},
       Platform::kWindows,
       "COM12",
       kEnvironment},
  };
  // Each case gets a fresh store, so no case sees another case's devices.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapStore store;
    store.devices = c.stored;
    const ResolvedPort resolved =
        ResolveComPort(c.com, &store, Environment(c.environment), c.platform);
    EXPECT_EQ(c.com, resolved.port.com);
    EXPECT_EQ(c.device, resolved.port.device);
    EXPECT_EQ(c.source, resolved.source);
  }
  // Without a store or an environment the default is all there is.
  EXPECT_EQ("/dev/ttyS1", ResolveComPort(2, nullptr, {}, Platform::kLinux).port.device);
}

// COM1 and COM3, in either letter case, resolve like ResolveComPort through the store or the
// default. COM0, COM5, COM12 and paths are kept as given with com 0 and source kGiven.
TEST(ResolveComPortTest, PortArgumentIsAComNameOrADevice) {
  MapStore store;
  store.devices[3] = "/dev/ttyUSB2";
  const EnvironmentLookup none = Environment({});
  struct Case {
    std::string argument;
    int com;
    std::string device;
    DeviceSource source;
  };
  const Case cases[] = {
      {"COM3", 3, "/dev/ttyUSB2", DeviceSource::kStored},
      {"com1", 1, "/dev/ttyS0", DeviceSource::kDefault},
      {"/dev/ttyUSB0", 0, "/dev/ttyUSB0", DeviceSource::kGiven},
      {"COM5", 0, "COM5", DeviceSource::kGiven},
      {"COM0", 0, "COM0", DeviceSource::kGiven},
      {"COM12", 0, "COM12", DeviceSource::kGiven},
  };
  for (const Case& c : cases) {
    const ResolvedPort resolved = ResolvePortArgument(c.argument, &store, none, Platform::kLinux);
    EXPECT_EQ(c.com, resolved.port.com) << c.argument;
    EXPECT_EQ(c.device, resolved.port.device) << c.argument;
    EXPECT_EQ(c.source, resolved.source) << c.argument;
  }
}

// Windows reaches COM10 and above only as \\.\COM10; the long form works
// for every port, so every port name is opened so.
TEST(WindowsDeviceNameTest, PortNamesGetTheDevicePrefixAndOtherNamesStay) {
  const std::pair<std::string, std::string> cases[] = {
      {"COM1", "\\\\.\\COM1"},
      {"com4", "\\\\.\\com4"},
      {"COM12", "\\\\.\\COM12"},
      {"COM256", "\\\\.\\COM256"},
      {"\\\\.\\COM12", "\\\\.\\COM12"},
      {"COM0", "COM0"},
      {"COM01", "COM01"},
      {"COM", "COM"},
      {"COM1x", "COM1x"},
      {"XCOM1", "XCOM1"},
      {"C:\\ports\\COM1", "C:\\ports\\COM1"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const auto& [device, name] : cases) EXPECT_EQ(name, WindowsDeviceName(device)) << device;
}

TEST(ResolveComPortTest, TheUserIsToldWhereTheDeviceCameFrom) {
  const std::pair<ResolvedPort, std::string> cases[] = {
      {{{1, "/tmp/a"}, DeviceSource::kEnvironment},
       "COM1 is /tmp/a (from the environment variable T7366_COM1)"},
      {{{2, "/dev/ttyUSB0"}, DeviceSource::kStored},
       "COM2 is /dev/ttyUSB0 (chosen under Port Devices)"},
      {{{3, "/dev/ttyS2"}, DeviceSource::kDefault},
       "COM3 is /dev/ttyS2 (the default; choose another device under Port Devices)"},
      {{{0, "/dev/ttyACM0"}, DeviceSource::kGiven}, "The device /dev/ttyACM0 was given"},
  };
  // PortLabel shows only the device when com is 0. When the device is the same COM name ignoring
  // case, it shows just COMn in capitals; otherwise it shows COMn followed by the device in
  // brackets.
  for (const auto& [resolved, text] : cases) EXPECT_EQ(text, DescribeResolution(resolved));
  EXPECT_EQ("COM1 (/dev/ttyUSB0)", PortLabel({1, "/dev/ttyUSB0"}));
  EXPECT_EQ("/dev/ttyUSB0", PortLabel({0, "/dev/ttyUSB0"}));
  EXPECT_EQ("COM2", PortLabel({2, "COM2"}));
  EXPECT_EQ("COM2", PortLabel({2, "com2"}));
  EXPECT_EQ("COM2 (COM3)", PortLabel({2, "COM3"}));
  EXPECT_EQ("COM12", PortLabel({0, "COM12"}));
}

TEST(StableDeviceLinkTest, AUsbAdapterIsNamedByItsLinkInTheByIdFolder) {
  namespace fs = std::filesystem;
  // The folder is named with the process id, and remove_all first clears a folder left behind by
  // an earlier run with the same id.
  const fs::path root = fs::temp_directory_path() / ("t7366-by-id-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "by-id");
  std::ofstream(root / "ttyUSB0") << "";
  std::ofstream(root / "ttyUSB1") << "";
  std::ofstream(root / "ttyS0") << "";
  // B's link is made before A's, so finding A's link for ttyUSB0 shows the match is by link target
  // and not by creation order.
  fs::create_symlink("../ttyUSB1", root / "by-id" / "usb-Maker_Adapter_B-if00-port0");
  fs::create_symlink("../ttyUSB0", root / "by-id" / "usb-Maker_Adapter_A-if00-port0");
  const std::string by_id = (root / "by-id").string();

  EXPECT_EQ(by_id + "/usb-Maker_Adapter_A-if00-port0",
            StableDeviceLink((root / "ttyUSB0").string(), by_id));
  EXPECT_EQ(by_id + "/usb-Maker_Adapter_B-if00-port0",
            StableDeviceLink((root / "ttyUSB1").string(), by_id));
  // A link already is the stable name.
  EXPECT_EQ(by_id + "/usb-Maker_Adapter_B-if00-port0",
            StableDeviceLink(by_id + "/usb-Maker_Adapter_B-if00-port0", by_id));
  // A device with no link, a device that does not exist and a by-id folder that does not exist all
  // give nullopt.
  EXPECT_EQ(std::nullopt, StableDeviceLink((root / "ttyS0").string(), by_id));
  EXPECT_EQ(std::nullopt, StableDeviceLink((root / "gone").string(), by_id));
  EXPECT_EQ(std::nullopt, StableDeviceLink((root / "ttyUSB0").string(), (root / "none").string()));
  fs::remove_all(root);
}

}  // namespace
}  // namespace t7366
