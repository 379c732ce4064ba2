// The byte link over QSerialPort (Qt Core and Serial Port only). It drains
// with tcdrain (FlushFileBuffers on Windows) in a worker thread, so neither
// the event loop nor a stuck line can block the caller, and it closes the
// port on the first error: a dead port is never polled again. For the
// communication window it also works the modem control lines and the break
// condition; a device that has none (a pseudo terminal, some virtual ports)
// refuses them without losing the port.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <memory>
#include <optional>
#include <string>

#include "download/byte_link.h"

namespace t7366 {

class QtSerialLink final : public QObject, public ByteLink {
  Q_OBJECT

 public:
  explicit QtSerialLink(QObject* parent = nullptr);
  ~QtSerialLink() override;

  LinkResult Open(const std::string& device, const LinkSettings& settings) override;
  bool IsOpen() const override;
  LinkWriteResult Write(std::string_view bytes) override;
  std::size_t QueuedBytes() const override;
  DrainResult Drain() override;
  void DiscardOutput() override;
  std::string ReadAvailable() override;
  void Close() override;
  std::optional<LinkError> Fault() const override;

  // The output lines DTR and RTS as the device has them now.
  struct ModemLines {
    bool dtr = false;
    bool rts = false;
  };
  struct [[nodiscard]] ModemLinesResult {
    ModemLines lines;
    std::optional<LinkError> error;  // the device cannot tell (it has no such lines)
    bool ok() const { return !error.has_value(); }
  };
  ModemLinesResult ReadModemLines();
  // Each sets a line or the break condition, or says why the device refused
  // (RTS is the driver's own under hardware flow control).
  LinkResult SetDataTerminalReady(bool on);
  LinkResult SetRequestToSend(bool on);
  LinkResult SetBreak(bool on);

  struct DrainJob;

 signals:
  // The port wrote, received or failed: a good moment to tick a transfer.
  void activity();

 private:
  void OnError(QSerialPort::SerialPortError error);
  void RecordFault(LinkError error);
  // Why nothing can be written or drained now: the first fault, or a port
  // that is not open.
  std::optional<LinkError> CannotUse() const;
  void AbandonDrain();
  // Runs `call` on the open port with its error signal held back: a device
  // that refuses a modem control request is still a working port.
  template <typename Call>
  LinkResult Quietly(Call call);

  QSerialPort port_;
  std::string device_;
  std::optional<LinkError> fault_;
  bool opening_ = false;  // errors while opening are reported by Open
  bool quiet_ = false;    // errors of a modem control request are reported by it
  std::shared_ptr<DrainJob> drain_;
};

}  // namespace t7366
