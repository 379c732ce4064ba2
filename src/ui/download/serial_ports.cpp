/*
 * Owns the port settings store, the environment lookup, the Qt serial link and the share built on
 * that link, and answers how a COM number resolves and which line settings it gets.
 */
#include "ui/download/serial_ports.h"

#include <utility>

namespace t7366::ui {

SerialPorts::SerialPorts()
    : SerialPorts(std::make_unique<PortSettingsStore>(), ProcessEnvironment()) {}

SerialPorts::SerialPorts(std::unique_ptr<PortSettingsStore> store, EnvironmentLookup environment)
    : store_(std::move(store)),
      environment_(std::move(environment)),
      link_(std::make_unique<QtSerialLink>()),
      share_(std::make_unique<PortShare>(*link_)) {}

SerialPorts::~SerialPorts() {
  // The share closes the port through the link: it goes first.
  share_.reset();
  link_.reset();
}

ResolvedPort SerialPorts::Resolve(int com) const {
  return ResolveComPort(com, store_.get(), environment_);
}

LinkSettings SerialPorts::Settings(int com, int baud_rate) const {
  LinkSettings settings;
  settings.baud_rate = baud_rate;
  settings.flow = store_->StoredFlowControl(com).value_or(FlowControl::kNone);
  return settings;
}

}  // namespace t7366::ui
