/*
 * Runs the command-line download through the Windows serial link and registry port store, without
 * an event loop.
 */
#include "app/cli_serial.h"
#include "download/unattended_transfer.h"
#include "download/win32/registry_port_store.h"
#include "download/win32/win32_serial_link.h"

namespace t7366 {
namespace {

class Win32CliSerial final : public CliSerial {
 public:
  const DeviceStore& Devices() const override { return store_; }
  std::optional<FlowControl> StoredFlowControl(int com) const override {
    return store_.StoredFlowControl(com);
  }
  ByteLink& Link() override { return link_; }
  TransferResult Run(const SerialPortId& port, std::string bytes, const TransferConfig& config,
                     const std::function<void(const TransferProgress&)>& progressed,
                     const std::function<bool()>& interrupted) override {
    // The transfer's timing starts now, when Run is called.
    Transfer transfer(link_, port, std::move(bytes), config, Transfer::Clock::now());
    UnattendedHooks hooks;
    hooks.progressed = progressed;
    hooks.interrupted = interrupted;
    // The unattended loop does the sending and blocks until the transfer ends, calling the two
    // hooks along the way.
    return RunUnattended(transfer, link_, hooks);
  }

 private:
  RegistryPortStore store_;
  Win32SerialLink link_;
};

}  // namespace

std::unique_ptr<CliSerial> MakeCliSerial() {
  return std::make_unique<Win32CliSerial>();
}

}  // namespace t7366
