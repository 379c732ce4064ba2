// One open serial port at a time, shared by the communication window and the
// download. The window holds the port while it is shown; a download to the
// same device with the same settings joins it instead of failing as busy,
// and while the download holds the port only the download writes. The port
// closes when its last user leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"

namespace t7366 {

enum class PortUser : std::uint8_t { kCommWindow, kDownload };

struct [[nodiscard]] PortOpenResult {
  std::optional<LinkError> error;
  std::string message;  // for the user when the port cannot be had
  bool ok() const { return !error.has_value(); }
};

class PortShare {
 public:
  explicit PortShare(ByteLink& link) : link_(link) {}
  ~PortShare();
  PortShare(const PortShare&) = delete;
  PortShare& operator=(const PortShare&) = delete;

  // Opens the port for `user`, or lets the user join the port that is open
  // on the same device with the same settings. A port that failed since is
  // opened again.
  PortOpenResult Acquire(PortUser user, const SerialPortId& port, const LinkSettings& settings);
  // The user leaves; the port closes when nobody is left.
  void Release(PortUser user);

  bool Holds(PortUser user) const;
  // While a download holds the port, nobody else writes to it.
  bool MayWrite(PortUser user) const;
  // The port that is open, when one is.
  std::optional<SerialPortId> OpenPort() const;
  const LinkSettings& settings() const { return settings_; }
  ByteLink& link() { return link_; }

 private:
  ByteLink& link_;
  bool comm_window_ = false;
  bool download_ = false;
  SerialPortId port_;
  LinkSettings settings_;
};

}  // namespace t7366
