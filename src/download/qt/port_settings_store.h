// The user's choice of device and flow control for each COM number, kept in
// the desktop's settings (QSettings) and shared by the editor and the
// command-line compiler.
#pragma once

#include <QSettings>
#include <memory>
#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"

namespace t7366 {

class PortSettingsStore final : public DeviceStore {
 public:
  // The program's user settings.
  PortSettingsStore();
  // A settings file of its own (INI format).
  explicit PortSettingsStore(const QString& file);

  std::optional<std::string> StoredDevice(int com) const override;
  // An empty device forgets the choice.
  void SetStoredDevice(int com, const std::string& device);
  std::optional<FlowControl> StoredFlowControl(int com) const;
  void SetStoredFlowControl(int com, FlowControl flow);
  // Writes pending changes; false when the settings cannot be stored.
  bool Sync();

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace t7366
