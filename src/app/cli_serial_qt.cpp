/*
 * Runs the command-line download on a Qt event loop. QtCliSerial owns the application object, the
 * port settings store and the serial link. Run wraps the bytes in a TransferRunner, forwards its
 * progress, cancels it on a stall or when a 50 ms timer finds `interrupted` true, and spins the
 * event loop until the runner's finished signal quits it.
 */
#include <QCoreApplication>
#include <QTimer>

#include "app/cli_serial.h"
#include "download/qt/port_settings_store.h"
#include "download/qt/qt_serial_link.h"
#include "download/qt/transfer_runner.h"

namespace t7366 {
namespace {

// Qt requires argc and argv to stay valid for the whole life of the QCoreApplication, so they are
// file-level statics.
int g_argc = 1;
char g_name[] = "tarnvik-compile";
char* g_argv[] = {g_name, nullptr};

class QtCliSerial final : public CliSerial {
 public:
  const DeviceStore& Devices() const override { return store_; }
  std::optional<FlowControl> StoredFlowControl(int com) const override {
    return store_.StoredFlowControl(com);
  }
  ByteLink& Link() override { return link_; }
  TransferResult Run(const SerialPortId& port, std::string bytes, const TransferConfig& config,
                     const std::function<void(const TransferProgress&)>& progressed,
                     const std::function<bool()>& interrupted) override {
    TransferRunner runner(link_, port, std::move(bytes), config);
    QObject::connect(&runner, &TransferRunner::progressed, [&] { progressed(runner.Progress()); });
    QObject::connect(&runner, &TransferRunner::stalled, [&] { runner.Cancel(); });
    // Queued, so quit is delivered by the running loop rather than inside the finishing call.
    QObject::connect(&runner, &TransferRunner::finished, &app_, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QTimer interrupt_check;
    QObject::connect(&interrupt_check, &QTimer::timeout, [&] {
      if (interrupted()) runner.Cancel();
    });
    // Ctrl-C is polled, so it takes effect at most about 50 ms after it is seen, and only while
    // the loop runs.
    interrupt_check.start(50);
    runner.Start();
    // If Start already ended the transfer, no finished signal would reach a running loop, so exec
    // is skipped.
    if (runner.state() != TransferState::kFinished) QCoreApplication::exec();
    return runner.Result();
  }

 private:
  // The event loop first: the port lives on it.
  QCoreApplication app_{g_argc, g_argv};
  PortSettingsStore store_;
  QtSerialLink link_;
};

}  // namespace

std::unique_ptr<CliSerial> MakeCliSerial() {
  return std::make_unique<QtCliSerial>();
}

}  // namespace t7366
