/*
 * Keeps one flag per user over a single ByteLink, together with the port and settings it was
 * opened with. Acquire joins an open port, refuses the request or reopens the link. Release clears
 * a flag and closes the link once both flags are clear. MayWrite lets only the download write
 * while it holds the port.
 */
#include "download/port_share.h"

#include "download/download_messages.h"

namespace t7366 {
namespace {

std::string UserName(PortUser user) {
  return user == PortUser::kCommWindow ? "the communication window" : "the download";
}

}  // namespace

PortShare::~PortShare() {
  if (link_.IsOpen()) link_.Close();
}

PortOpenResult PortShare::Acquire(PortUser user, const SerialPortId& port,
                                  const LinkSettings& settings) {
  PortOpenResult result;
  // Tells whether the opposite user holds the port; a differing request is refused only in that
  // case.
  const bool other = user == PortUser::kCommWindow ? download_ : comm_window_;
  const PortUser other_user =
      user == PortUser::kCommWindow ? PortUser::kDownload : PortUser::kCommWindow;
  // Joining needs both the same device and equal settings, meaning the same baud rate and the same
  // flow control.
  if (link_.IsOpen() && port.device == port_.device && settings == settings_) {
    // Already open as wanted: join it.
  } else if (link_.IsOpen() && other) {
    result.error = LinkError{LinkFault::kBusy, ""};
    if (port.device != port_.device) {
      result.message = "The serial port " + PortLabel(port) + " cannot be opened while " +
                       UserName(other_user) + " uses " + PortLabel(port_) + ".";
    } else {
      result.message = "The serial port " + PortLabel(port_) + " is open in " +
                       UserName(other_user) + " with " + LinkSettingsText(settings_) +
                       ", not with " + LinkSettingsText(settings) + ".";
    }
    return result;
  } else {
    // Reached when the link is closed, for example after a fault, or open with nobody else on it;
    // the lone user may then switch device or settings.
    if (link_.IsOpen()) link_.Close();
    const LinkResult open = link_.Open(port.device, settings);
    if (!open.ok()) {
      result.error = open.error;
      result.message = OpenFailureMessage(port, *open.error, settings);
      return result;
    }
    // Recorded only after a successful open, so a failed open leaves the previous port and
    // settings in place.
    port_ = port;
    settings_ = settings;
  }
  // The label keeps the COM number of whoever named it.
  if (port_.com == 0) port_.com = port.com;
  (user == PortUser::kCommWindow ? comm_window_ : download_) = true;
  return result;
}

void PortShare::Release(PortUser user) {
  (user == PortUser::kCommWindow ? comm_window_ : download_) = false;
  if (!comm_window_ && !download_ && link_.IsOpen()) link_.Close();
}

bool PortShare::Holds(PortUser user) const {
  return user == PortUser::kCommWindow ? comm_window_ : download_;
}

bool PortShare::MayWrite(PortUser user) const {
  if (!Holds(user) || !link_.IsOpen()) return false;
  // The window writes only while no download holds the port; the download may always write once it
  // holds an open port.
  return user == PortUser::kDownload || !download_;
}

std::optional<SerialPortId> PortShare::OpenPort() const {
  if (!link_.IsOpen()) return std::nullopt;
  return port_;
}

}  // namespace t7366
