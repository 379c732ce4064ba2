// The serial side of the window: the one port the download and the
// communication window share, the user's choice of device and flow control
// for each COM number, and how a COM number becomes a device. One object for
// the whole window, so that "&Download" joins the port the communication
// window holds instead of failing as busy.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "download/port_share.h"
#include "download/qt/port_settings_store.h"
#include "download/qt/qt_serial_link.h"
#include "download/serial_port_id.h"

namespace t7366::ui {

class SerialPorts {
 public:
  // The desktop's settings and the process environment.
  SerialPorts();
  SerialPorts(std::unique_ptr<PortSettingsStore> store, EnvironmentLookup environment);
  ~SerialPorts();
  SerialPorts(const SerialPorts&) = delete;
  SerialPorts& operator=(const SerialPorts&) = delete;

  // The device of COM1..COM4 now, and where it came from.
  ResolvedPort Resolve(int com) const;
  // The line for a COM number at a baud rate: the stored flow control, none
  // when nothing is stored.
  LinkSettings Settings(int com, int baud_rate) const;

  PortSettingsStore& store() { return *store_; }
  QtSerialLink& link() { return *link_; }
  PortShare& share() { return *share_; }

  // How long the tester may take no data before the user is asked.
  std::chrono::milliseconds stall_timeout{15000};

 private:
  std::unique_ptr<PortSettingsStore> store_;
  EnvironmentLookup environment_;
  std::unique_ptr<QtSerialLink> link_;
  std::unique_ptr<PortShare> share_;
};

}  // namespace t7366::ui
