// The user's choice of device and flow control for each COM number on
// Windows, read from where the editor's Port Devices keeps them (the
// desktop settings of the user, in the registry under
// HKEY_CURRENT_USER\Software\Tarnvik\Tarnvik 7366 Utility Software\SerialPorts),
// so that the command-line compiler uses the same ports without Qt.
#pragma once

#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"

namespace t7366 {

class RegistryPortStore final : public DeviceStore {
 public:
  std::optional<std::string> StoredDevice(int com) const override;
  std::optional<FlowControl> StoredFlowControl(int com) const;
};

}  // namespace t7366
