/*
 * Builds the sentences the download shows the user from port labels, byte counts, stall durations
 * and link errors. Small helpers format seconds and byte counts. WhatTheTesterHolds ends the
 * cancel, stall and lost-connection messages, so that each of them says what the tester is left
 * with.
 */
#include "download/download_messages.h"

#include "platform/platform.h"

namespace t7366 {
namespace {

std::string Seconds(std::chrono::milliseconds duration) {
  // Rounds to the nearest tenth of a second: 1250 ms gives (1250 + 50) / 100 = 13 tenths, shown as
  // "1.3 seconds", and 960 ms gives 10 tenths, shown as "1 second".
  const long long tenths = (duration.count() + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  // Only exactly ten tenths takes the singular, so 0 ms reads "0 seconds" and 1.5 s reads "1.5
  // seconds".
  return text + (tenths == 10 ? " second" : " seconds");
}

std::string BytesOf(std::size_t sent, std::size_t total) {
  return std::to_string(sent) + " of " + std::to_string(total) + " bytes";
}

// What the tester holds after a transfer that did not end well.
std::string WhatTheTesterHolds(std::size_t sent, std::size_t total) {
  // A full count still ends with "may hold", because these messages follow a transfer that did not
  // end well.
  if (sent == 0) return "Nothing was sent.";
  if (sent < total) return "The tester now holds an incomplete script.";
  return "The tester may hold an incomplete script.";
}

}  // namespace

std::string LinkSettingsText(const LinkSettings& settings) {
  std::string text = std::to_string(settings.baud_rate) + " baud 8N1, ";
  switch (settings.flow) {
    case FlowControl::kNone:
      return text + "no flow control";
    case FlowControl::kHardware:
      return text + "hardware flow control (RTS/CTS)";
    case FlowControl::kSoftware:
      return text + "software flow control (XON/XOFF)";
  }
  // Reached only for a FlowControl value outside the three named ones.
  return text;
}

std::string OpenFailureMessage(const SerialPortId& port, const LinkError& error,
                               const LinkSettings& settings) {
  const std::string name = "The serial port " + PortLabel(port);
  // Each fault gets its own advice. kIo breaks out to the general "could not be opened" sentence,
  // which adds the system's detail when there is one.
  switch (error.fault) {
    case LinkFault::kMissing:
      return name + " was not found. Check that the cable or USB adapter is plugged in" +
             (port.com != 0 ? " and that COM" + std::to_string(port.com) + " is the right port."
                            : ".");
    case LinkFault::kBusy:
      return name + " is in use by another program. Close that program and try again.";
    case LinkFault::kPermission:
      // The dialout group advice is given only off Windows; on Windows the message just reports
      // the denial.
      if (CurrentPlatform() == Platform::kWindows) {
        return "Access to the serial port " + PortLabel(port) + " was denied.";
      }
      return "Permission denied for the serial port " + PortLabel(port) +
             ". Add your user to the dialout group (sudo usermod -aG dialout $USER) and log in "
             "again.";
    case LinkFault::kNotSerialPort:
      return PortLabel(port) + " is not a serial port.";
    case LinkFault::kSettings:
      // For example, "... cannot be set to 19200 baud 8N1, no flow control: " followed by the
      // system's detail.
      return name + " cannot be set to " + LinkSettingsText(settings) +
             (error.detail.empty() ? "." : ": " + error.detail + ".");
    case LinkFault::kIo:
      break;
  }
  return name + " could not be opened" + (error.detail.empty() ? "." : ": " + error.detail + ".");
}

std::string SentMessage(const SerialPortId& port, std::size_t total, int baud_rate) {
  return "The script was sent to " + PortLabel(port) + ": " + std::to_string(total) + " bytes at " +
         std::to_string(baud_rate) + " baud.";
}

std::string CancelledMessage(const SerialPortId& port, std::size_t sent, std::size_t total) {
  return "The download to " + PortLabel(port) + " was cancelled after " + BytesOf(sent, total) +
         ". " + WhatTheTesterHolds(sent, total);
}

std::string NotAcceptingQuestion(const SerialPortId& port, std::size_t sent, std::size_t total,
                                 std::chrono::milliseconds stalled_for) {
  // Shares its opening with NotAcceptingMessage; this form asks the user to choose, while the
  // other reports that the download stopped.
  return std::string(kNotAcceptingData) + " on " + PortLabel(port) + ": nothing was sent for " +
         Seconds(stalled_for) + " (" + BytesOf(sent, total) +
         " sent). Wait for it, or cancel the download?";
}

std::string NotAcceptingMessage(const SerialPortId& port, std::size_t sent, std::size_t total,
                                std::chrono::milliseconds stalled_for) {
  return std::string(kNotAcceptingData) + " on " + PortLabel(port) + ": nothing was sent for " +
         Seconds(stalled_for) + ". The download stopped after " + BytesOf(sent, total) + ". " +
         WhatTheTesterHolds(sent, total);
}

std::string ConnectionLostMessage(const SerialPortId& port, const LinkError& error,
                                  std::size_t sent, std::size_t total) {
  // The system's detail appears in parentheses only when it is not empty.
  return "The connection to " + PortLabel(port) + " was lost during the download" +
         (error.detail.empty() ? "" : " (" + error.detail + ")") + " after " +
         BytesOf(sent, total) + ". " + WhatTheTesterHolds(sent, total);
}

}  // namespace t7366
