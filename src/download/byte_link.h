// The serial port as the transfer sees it: a byte link that opens a device at
// a baud rate (always 8 data bits, no parity, 1 stop bit), takes bytes without
// blocking, tells how much output is still queued, drains, reads what arrived
// and closes. Errors are values; a link remembers the first fault since it
// was opened, so a fault that arrives between calls is never lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

enum class FlowControl : std::uint8_t {
  kNone,
  kHardware,  // RTS/CTS
  kSoftware,  // XON/XOFF: the bytes 0x11 and 0x13 cannot be data
};

struct LinkSettings {
  int baud_rate = 19200;
  FlowControl flow = FlowControl::kNone;
  friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

// Why a port could not be opened or stopped working.
enum class LinkFault : std::uint8_t {
  kMissing,        // no such device (unplugged adapter, wrong name)
  kBusy,           // another program holds the port
  kPermission,     // the user may not open the device
  kNotSerialPort,  // the path is not a serial device
  kSettings,       // the port refused the baud rate or flow control
  kIo,             // an input/output error: on an open port, the device is gone
};

struct LinkError {
  LinkFault fault = LinkFault::kIo;
  std::string detail;  // the system's own words, e.g. "Input/output error"
};

struct [[nodiscard]] LinkResult {
  std::optional<LinkError> error;
  bool ok() const { return !error.has_value(); }
};

struct [[nodiscard]] LinkWriteResult {
  std::size_t accepted = 0;  // bytes taken into the output queue
  std::optional<LinkError> error;
  bool ok() const { return !error.has_value(); }
};

enum class DrainState : std::uint8_t {
  kPending,  // output is still on its way
  kDone,     // the last byte has left the port
};

struct [[nodiscard]] DrainResult {
  DrainState state = DrainState::kPending;
  std::optional<LinkError> error;
  bool ok() const { return !error.has_value(); }
  bool done() const { return ok() && state == DrainState::kDone; }
};

class ByteLink {
 public:
  virtual ~ByteLink() = default;

  virtual LinkResult Open(const std::string& device, const LinkSettings& settings) = 0;
  virtual bool IsOpen() const = 0;
  // Takes as many bytes as the output queue has room for, without waiting
  // for the line.
  virtual LinkWriteResult Write(std::string_view bytes) = 0;
  // Bytes written but not yet sent: the program's buffer and the driver's.
  virtual std::size_t QueuedBytes() const = 0;
  // Non-blocking: the first call starts waiting until every written byte has
  // physically left the port; later calls report whether that happened.
  virtual DrainResult Drain() = 0;
  // Drops the bytes still queued for output (on cancel).
  virtual void DiscardOutput() = 0;
  // The bytes that arrived since the last call.
  virtual std::string ReadAvailable() = 0;
  virtual void Close() = 0;
  // The first fault since Open; the link is closed when there is one.
  virtual std::optional<LinkError> Fault() const = 0;
};

// The fault an operating system error number stands for.
LinkFault FaultOfErrno(int error_number);

}  // namespace t7366
