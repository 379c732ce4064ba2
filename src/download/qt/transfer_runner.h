// Drives a Transfer from the Qt event loop: it ticks whenever the port wrote,
// received or failed, and every 20 ms besides (the driver's queue empties
// without a signal). The window's progress dialog and the command line use it
// alike:
//
//   TransferRunner runner(link, port, bytes, config);
//   connect(&runner, &TransferRunner::progressed, ...);  // runner.Progress()
//   connect(&runner, &TransferRunner::stalled, ...);     // ask Wait or Cancel
//   connect(&runner, &TransferRunner::finished, ...);    // runner.Result()
//   runner.Start();
#pragma once

#include <QObject>
#include <QTimer>
#include <string>

#include "download/qt/qt_serial_link.h"
#include "download/transfer.h"

namespace t7366 {

class TransferRunner final : public QObject {
  Q_OBJECT

 public:
  // The link must be open and outlive the runner.
  TransferRunner(QtSerialLink& link, SerialPortId port, std::string bytes,
                 const TransferConfig& config, QObject* parent = nullptr);
  ~TransferRunner() override;

  void Start();
  void Cancel();
  // The answer Wait to a stall.
  void KeepWaiting();

  // Bytes that arrive while the transfer runs are dropped unless someone
  // else (the communication window) reads them.
  void set_keep_input(bool keep) { keep_input_ = keep; }

  TransferProgress Progress() const;
  TransferResult Result() const { return transfer_.Result(); }
  TransferState state() const { return transfer_.state(); }
  std::string StallQuestion() const;

 signals:
  void progressed();
  void stalled();
  void finished();

 private:
  void Tick();
  void AfterStep(TransferState before);

  QtSerialLink& link_;
  Transfer transfer_;
  QTimer timer_;
  QMetaObject::Connection activity_;
  bool ticking_ = false;
  bool keep_input_ = false;
  std::size_t reported_sent_ = 0;
};

}  // namespace t7366
