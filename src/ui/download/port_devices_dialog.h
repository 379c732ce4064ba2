// "Port Devices": which device each of COM1..COM4 stands for and where that
// comes from, a device picked from the serial ports the system has (a USB
// adapter by its stable /dev/serial/by-id name) or typed, and the flow
// control of each port. OK keeps the choices in the user's settings.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "download/flow_control.h"
#include "download/serial_port_id.h"

class QComboBox;
class QLabel;

namespace t7366::ui {

class SerialPorts;

inline constexpr char kPortDevicesTitle[] = "Port Devices";

// A serial port the system has, as the list offers it.
struct FoundPort {
  std::string device;       // the path to store
  std::string description;  // the adapter's own words, the system name
  friend bool operator==(const FoundPort&, const FoundPort&) = default;
};

// The ports as the list offers them: a device with a stable link in
// `by_id_directory` by that link, so that the choice survives re-plugging;
// sorted by device.
std::vector<FoundPort> ListedPorts(std::vector<FoundPort> system_ports,
                                   const std::string& by_id_directory = "/dev/serial/by-id");

// The serial ports the system has now.
std::vector<FoundPort> FindSerialPorts();

class PortDevicesDialog final : public QDialog {
  Q_OBJECT

 public:
  // `kind`: the scripts this program sends, which decides whether software
  // flow control is offered.
  PortDevicesDialog(SerialPorts& ports, ScriptKind kind, const std::vector<FoundPort>& found,
                    QWidget* parent = nullptr);

  QComboBox* Device(int com) const { return devices_.at(Slot(com)); }
  QComboBox* Flow(int com) const { return flows_.at(Slot(com)); }
  QLabel* Source(int com) const { return sources_.at(Slot(com)); }

 public slots:
  // Stores the choices; the dialog stays open when they cannot be saved.
  void accept() override;

 private:
  static std::size_t Slot(int com) { return static_cast<std::size_t>(com - kFirstComPort); }
  static constexpr std::size_t kPorts = kLastComPort - kFirstComPort + 1;

  SerialPorts& ports_;
  std::array<QComboBox*, kPorts> devices_{};
  std::array<QComboBox*, kPorts> flows_{};
  std::array<QLabel*, kPorts> sources_{};
};

// Opens the dialog over `parent` with the ports the system has.
void ShowPortDevicesDialog(QWidget* parent, SerialPorts& ports, ScriptKind kind);

// "None", "Hardware (RTS/CTS)", "Software (XON/XOFF)".
QString FlowControlCaption(FlowControl flow);

}  // namespace t7366::ui
