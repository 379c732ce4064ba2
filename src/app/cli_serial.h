// The serial side of tarnvik-compile --download, one implementation per
// platform, chosen by the build: on Linux the port through Qt Serial Port and
// the user's choices from the desktop settings (cli_serial_qt.cpp); on
// Windows the communications API and the registry, without Qt
// (cli_serial_win32.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"
#include "download/transfer.h"

namespace t7366 {

class CliSerial {
 public:
  virtual ~CliSerial() = default;

  // The devices chosen under Port Devices.
  virtual const DeviceStore& Devices() const = 0;
  // The flow control chosen under Port Devices for a COM number.
  virtual std::optional<FlowControl> StoredFlowControl(int com) const = 0;
  virtual ByteLink& Link() = 0;
  // Sends `bytes` over the open link to the end: `progressed` is told when
  // bytes moved, a stall cancels the transfer (nobody is there to answer
  // Wait), and so does `interrupted` once it says true.
  virtual TransferResult Run(const SerialPortId& port, std::string bytes,
                             const TransferConfig& config,
                             const std::function<void(const TransferProgress&)>& progressed,
                             const std::function<bool()>& interrupted) = 0;
};

std::unique_ptr<CliSerial> MakeCliSerial();

}  // namespace t7366
