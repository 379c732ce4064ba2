/*
 * Keeps a device and a flow control name for each COM number under SerialPorts/COMn/. They live
 * either in the program's native user settings or in an INI file of the store's own. Reads turn an
 * absent, empty or unknown value into nullopt.
 */
#include "download/qt/port_settings_store.h"

#include "download/flow_control.h"

namespace t7366 {
namespace {

QString Key(int com, const char* item) {
  // COM 3 with "Device" gives the key "SerialPorts/COM3/Device".
  return QStringLiteral("SerialPorts/COM%1/%2").arg(com).arg(QLatin1String(item));
}

}  // namespace

PortSettingsStore::PortSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Tarnvik"),
                                            QStringLiteral("Tarnvik 7366 Utility Software"))) {}

PortSettingsStore::PortSettingsStore(const QString& file)
    : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

std::optional<std::string> PortSettingsStore::StoredDevice(int com) const {
  const QString device = settings_->value(Key(com, "Device")).toString();
  // An empty string reads the same as no entry, which matches SetStoredDevice removing the key for
  // an empty device.
  if (device.isEmpty()) return std::nullopt;
  return device.toStdString();
}

void PortSettingsStore::SetStoredDevice(int com, const std::string& device) {
  if (device.empty()) {
    settings_->remove(Key(com, "Device"));
  } else {
    settings_->setValue(Key(com, "Device"), QString::fromStdString(device));
  }
}

std::optional<FlowControl> PortSettingsStore::StoredFlowControl(int com) const {
  const std::string name = settings_->value(Key(com, "FlowControl")).toString().toStdString();
  // A missing or unrecognised name parses to nullopt, so a stray entry reads as no choice.
  return ParseFlowControl(name);
}

void PortSettingsStore::SetStoredFlowControl(int com, FlowControl flow) {
  settings_->setValue(Key(com, "FlowControl"),
                      QString::fromUtf8(FlowControlName(flow).data(),
                                        static_cast<qsizetype>(FlowControlName(flow).size())));
}

bool PortSettingsStore::Sync() {
  // The status after sync reports whether the backing store could be written.
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

}  // namespace t7366
