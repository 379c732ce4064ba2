// What the download says to the user. Every message names the port as the
// user knows it and the device behind it: "COM1 (/dev/ttyUSB0)".
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "download/byte_link.h"
#include "download/serial_port_id.h"

namespace t7366 {

inline constexpr std::string_view kNotAcceptingData = "The tester is not accepting data";

// "19200 baud 8N1, no flow control".
std::string LinkSettingsText(const LinkSettings& settings);

// The port could not be opened or set up.
std::string OpenFailureMessage(const SerialPortId& port, const LinkError& error,
                               const LinkSettings& settings);

// The whole script left the port.
std::string SentMessage(const SerialPortId& port, std::size_t total, int baud_rate);

// The user cancelled.
std::string CancelledMessage(const SerialPortId& port, std::size_t sent, std::size_t total);

// Nothing moved for the stall timeout; the caller asks Wait or Cancel.
std::string NotAcceptingQuestion(const SerialPortId& port, std::size_t sent, std::size_t total,
                                 std::chrono::milliseconds stalled_for);

// The download was given up because the tester did not take the data.
std::string NotAcceptingMessage(const SerialPortId& port, std::size_t sent, std::size_t total,
                                std::chrono::milliseconds stalled_for);

// The port failed during the transfer (an unplugged adapter).
std::string ConnectionLostMessage(const SerialPortId& port, const LinkError& error,
                                  std::size_t sent, std::size_t total);

}  // namespace t7366
