/*
 * Builds the Port Devices dialog and the list of serial ports it offers. FindSerialPorts takes
 * Qt's ports through ListedPorts, which swaps each path for its stable link where one exists and
 * sorts the list. The dialog gives each COM number an editable device box filled from that list, a
 * flow control box limited to the script kind, and a greyed line telling where the port's device
 * comes from now. Nothing is stored until OK: accept checks typed paths outside Windows, then
 * writes every row and stays open when the settings cannot be synced.
 */
#include "ui/download/port_devices_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "model/file_io.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

std::string Utf8(const QString& text) {
  return text.toStdString();
}

}  // namespace

QString FlowControlCaption(FlowControl flow) {
  switch (flow) {
    case FlowControl::kHardware:
      return QStringLiteral("Hardware (RTS/CTS)");
    case FlowControl::kSoftware:
      return QStringLiteral("Software (XON/XOFF)");
    case FlowControl::kNone:
      break;
  }
  return QStringLiteral("None");
}

// Takes the ports by value and returns them changed, leaving the caller's list as it was; a port
// keeps its own path when there is no stable link or the link names the same path.
std::vector<FoundPort> ListedPorts(std::vector<FoundPort> system_ports,
                                   const std::string& by_id_directory) {
  for (FoundPort& port : system_ports) {
    if (std::optional<std::string> stable = StableDeviceLink(port.device, by_id_directory)) {
      if (*stable != port.device) {
        // The replaced path stays in the description, which becomes the tooltip: "USB Serial" for
        // /dev/ttyUSB0 turns into "USB Serial, /dev/ttyUSB0", and an empty description becomes
        // just "/dev/ttyUSB0".
        port.description += port.description.empty() ? port.device : ", " + port.device;
        port.device = *stable;
      }
    }
  }
  // Sorting by the path to store keeps the list from following the order Qt reports the ports in.
  std::sort(system_ports.begin(), system_ports.end(),
            [](const FoundPort& a, const FoundPort& b) { return a.device < b.device; });
  return system_ports;
}

std::vector<FoundPort> FindSerialPorts() {
  std::vector<FoundPort> found;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    found.push_back({Utf8(info.systemLocation()), Utf8(info.description())});
  }
  return ListedPorts(std::move(found));
}

PortDevicesDialog::PortDevicesDialog(SerialPorts& ports, ScriptKind kind,
                                     const std::vector<FoundPort>& found, QWidget* parent)
    : QDialog(parent), ports_(ports) {
  setObjectName(QStringLiteral("PortDevices"));
  setWindowTitle(QString::fromLatin1(kPortDevicesTitle));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("The device each COM port stands for. Pick a serial port the system "
                     "found, or type the path of a device; leave it empty for the default."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Device"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Flow control"), this), 0, 2);
  const std::vector<FlowControl> choices = FlowControlChoices(kind);
  for (int com = kFirstComPort; com <= kLastComPort; ++com) {
    // Row 0 holds the column captions and each COM number takes two rows, its controls and then
    // its source line, so the first port sits on row 1 and the second on row 3.
    const int row = 1 + 2 * (com - kFirstComPort);
    const QString name = QStringLiteral("COM%1").arg(com);
    auto* device = new QComboBox(this);
    device->setObjectName(name + QStringLiteral("Device"));
    // Editable so that a path missing from the list can be typed; NoInsert keeps typed text out of
    // the list itself.
    device->setEditable(true);
    device->setInsertPolicy(QComboBox::NoInsert);
    device->setMinimumContentsLength(40);
    device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const FoundPort& port : found) {
      device->addItem(Text(port.device));
      device->setItemData(device->count() - 1, Text(port.description), Qt::ToolTipRole);
    }
    // The placeholder shows what ResolveComPort gives with no store and no environment lookup,
    // which is what an empty box leaves the port with.
    const std::string default_device = ResolveComPort(com, nullptr, nullptr).port.device;
    device->lineEdit()->setPlaceholderText(QStringLiteral("Default: %1").arg(Text(default_device)));
    // Empty when nothing is stored, so that the placeholder shows.
    device->setEditText(Text(ports.store().StoredDevice(com).value_or("")));
    // The ampersand makes the digit a shortcut that focuses the buddy device box.
    auto* label = new QLabel(QStringLiteral("COM&%1").arg(com), this);
    label->setBuddy(device);

    auto* flow = new QComboBox(this);
    flow->setObjectName(name + QStringLiteral("Flow"));
    for (const FlowControl choice : choices) {
      flow->addItem(FlowControlCaption(choice), static_cast<int>(choice));
    }
    const FlowControl stored = ports.store().StoredFlowControl(com).value_or(FlowControl::kNone);
    if (flow->findData(static_cast<int>(stored)) < 0) {
      // Kept as stored rather than changed behind the user's back; the
      // download says why it cannot use it.
      flow->addItem(FlowControlCaption(stored) + QStringLiteral(", plain scripts only"),
                    static_cast<int>(stored));
    }
    // findData cannot miss here, since a stored value absent from the choices was just added.
    flow->setCurrentIndex(flow->findData(static_cast<int>(stored)));

    // Plain text so a path or description is never read as markup; disabled so it reads as a note
    // rather than a control.
    auto* source = new QLabel(Text(DescribeResolution(ports.Resolve(com))), this);
    source->setObjectName(name + QStringLiteral("Source"));
    source->setTextFormat(Qt::PlainText);
    source->setEnabled(false);

    grid->addWidget(label, row, 0);
    grid->addWidget(device, row, 1);
    grid->addWidget(flow, row, 2);
    grid->addWidget(source, row + 1, 1, 1, 2);
    devices_[Slot(com)] = device;
    flows_[Slot(com)] = flow;
    sources_[Slot(com)] = source;
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  if (found.empty()) {
    layout->addWidget(new QLabel(QStringLiteral("No serial ports were found."), this));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PortDevicesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PortDevicesDialog::reject);
  layout->addWidget(buttons);
}

void PortDevicesDialog::accept() {
#if !defined(Q_OS_WIN)
  // A typed name that is no device now is most often a typing error; an
  // adapter that is plugged in later is the exception the user confirms.
  for (int com = kFirstComPort; com <= kLastComPort; ++com) {
    // Stops at the first missing device the user does not keep; a confirmed one lets the loop go
    // on to the next port.
    QComboBox* device = devices_[Slot(com)];
    const QString path = device->currentText().trimmed();
    if (path.isEmpty() || FileExists(Utf8(path))) continue;
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("COM%1: the device %2 was not found. Keep it all the same, "
                                   "for an adapter that is plugged in later?")
                        .arg(com)
                        .arg(path),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // No is the default so that Enter sends the user back to the path.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      device->setFocus(Qt::OtherFocusReason);
      device->lineEdit()->selectAll();
      return;
    }
  }
#endif
  PortSettingsStore& store = ports_.store();
  for (int com = kFirstComPort; com <= kLastComPort; ++com) {
    // Trimmed text is stored, so a box holding only blanks is stored as empty.
    store.SetStoredDevice(com, Utf8(devices_[Slot(com)]->currentText().trimmed()));
    store.SetStoredFlowControl(com,
                               static_cast<FlowControl>(flows_[Slot(com)]->currentData().toInt()));
  }
  // Every port is set before Sync; on failure the error shows and QDialog::accept is not reached,
  // so the dialog stays open.
  if (!store.Sync()) {
    QMessageBox box(QMessageBox::Critical, windowTitle(),
                    QStringLiteral("The port devices could not be saved in the settings."),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  QDialog::accept();
}

void ShowPortDevicesDialog(QWidget* parent, SerialPorts& ports, ScriptKind kind) {
  PortDevicesDialog dialog(ports, kind, FindSerialPorts(), parent);
  dialog.exec();
}

}  // namespace t7366::ui
