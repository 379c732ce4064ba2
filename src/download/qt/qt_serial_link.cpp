#include "download/qt/qt_serial_link.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace t7366 {

struct QtSerialLink::DrainJob {
  std::thread thread;
  std::atomic<bool> done{false};
  std::atomic<int> error{0};  // errno (GetLastError on Windows); 0 when drained
};

namespace {

LinkError ErrorOf(LinkFault fault, const QString& detail) {
  return LinkError{fault, detail.toStdString()};
}

std::string SystemText(int error_number) {
  return std::system_category().message(error_number);
}

#if !defined(Q_OS_WIN)
// QSerialPort reports a busy port and a forbidden one alike; the device's
// own state tells them apart, and tells a missing device from a path that
// is no serial port at all.
std::optional<LinkError> CheckDevice(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) {
    const int error = errno;
    return LinkError{FaultOfErrno(error), SystemText(error)};
  }
  if (!S_ISCHR(info.st_mode)) return LinkError{LinkFault::kNotSerialPort, ""};
  if (::access(device.c_str(), R_OK | W_OK) != 0) {
    const int error = errno;
    return LinkError{FaultOfErrno(error), SystemText(error)};
  }
  return std::nullopt;
}

// QSerialPort says "permission error" both for a port another program holds
// (its lock file, or the exclusive mode) and for a device the user may not
// open; the system's own answer tells them apart. The probe opens nothing
// when the answer is an error, and otherwise only while the other program
// has the port open, so it never changes the line.
LinkFault FaultOfRefusedOpen(const std::string& device) {
  const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return errno == EBUSY ? LinkFault::kBusy : FaultOfErrno(errno);
  ::close(descriptor);
  return LinkFault::kBusy;
}
#endif

LinkFault FaultOfOpenError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return LinkFault::kMissing;
    case QSerialPort::PermissionError:
      // On Windows a port another program holds is "access denied".
      return LinkFault::kBusy;
    case QSerialPort::UnsupportedOperationError:
      return LinkFault::kNotSerialPort;
    default:
      return LinkFault::kIo;
  }
}

QSerialPort::FlowControl QtFlow(FlowControl flow) {
  switch (flow) {
    case FlowControl::kHardware:
      return QSerialPort::HardwareControl;
    case FlowControl::kSoftware:
      return QSerialPort::SoftwareControl;
    case FlowControl::kNone:
      break;
  }
  return QSerialPort::NoFlowControl;
}

}  // namespace

QtSerialLink::QtSerialLink(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLink::OnError);
  connect(&port_, &QSerialPort::bytesWritten, this, &QtSerialLink::activity);
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialLink::activity);
}

QtSerialLink::~QtSerialLink() {
  // No signal may reach a half-destroyed link.
  port_.disconnect(this);
  Close();
}

LinkResult QtSerialLink::Open(const std::string& device, const LinkSettings& settings) {
  Close();
  fault_.reset();
  device_ = device;
  LinkResult result;
#if !defined(Q_OS_WIN)
  // The serial library takes a name such as "ttyA" for /dev/ttyA: a path
  // relative to the current folder is made whole, so that the file checked
  // is the file opened.
  std::string path = device;
  if (!path.empty() && path.front() != '/') {
    std::error_code no_folder;
    const std::filesystem::path whole = std::filesystem::absolute(path, no_folder);
    if (!no_folder) path = whole.string();
  }
  if (std::optional<LinkError> error = CheckDevice(path)) {
    result.error = std::move(error);
    return result;
  }
#else
  const std::string& path = device;
#endif
  opening_ = true;
  port_.setPortName(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
  if (!port_.open(QIODevice::ReadWrite)) {
    result.error = ErrorOf(FaultOfOpenError(port_.error()), port_.errorString());
#if !defined(Q_OS_WIN)
    if (port_.error() == QSerialPort::PermissionError)
      result.error->fault = FaultOfRefusedOpen(path);
#endif
    opening_ = false;
    return result;
  }
  const bool configured =
      port_.setBaudRate(settings.baud_rate) && port_.setDataBits(QSerialPort::Data8) &&
      port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
      port_.setFlowControl(QtFlow(settings.flow));
  if (!configured) {
    result.error = ErrorOf(LinkFault::kSettings, port_.errorString());
    port_.close();
    opening_ = false;
    return result;
  }
  // Whatever the device held from before is not part of this session.
  port_.clear(QSerialPort::AllDirections);
  port_.clearError();
  opening_ = false;
  return result;
}

std::optional<LinkError> QtSerialLink::CannotUse() const {
  if (fault_) return fault_;
  if (!port_.isOpen()) return LinkError{LinkFault::kIo, "the port is not open"};
  return std::nullopt;
}

bool QtSerialLink::IsOpen() const {
  return port_.isOpen();
}

LinkWriteResult QtSerialLink::Write(std::string_view bytes) {
  LinkWriteResult result;
  result.error = CannotUse();
  if (result.error) return result;
  const qint64 written = port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (written < 0) {
    RecordFault(ErrorOf(LinkFault::kIo, port_.errorString()));
    result.error = fault_;
    return result;
  }
  result.accepted = static_cast<std::size_t>(written);
  return result;
}

std::size_t QtSerialLink::QueuedBytes() const {
  if (!port_.isOpen()) return 0;
  auto queued = static_cast<std::size_t>(port_.bytesToWrite());
#if defined(Q_OS_LINUX)
  // The driver's own queue; a pseudo terminal reports 0.
  int in_driver = 0;
  if (::ioctl(port_.handle(), TIOCOUTQ, &in_driver) == 0 && in_driver > 0) {
    queued += static_cast<std::size_t>(in_driver);
  }
#endif
  return queued;
}

DrainResult QtSerialLink::Drain() {
  DrainResult result;
  result.error = CannotUse();
  if (result.error) return result;
  // The event loop moves the program's buffer to the driver; only then is
  // there something for the driver to drain.
  if (QueuedBytes() > 0) return result;
  if (!drain_) {
    auto job = std::make_shared<DrainJob>();
    // The worker waits on its own handle of the port, so that closing the
    // port never waits for the worker.
#if defined(Q_OS_WIN)
    HANDLE own = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), port_.handle(), ::GetCurrentProcess(), &own, 0,
                           FALSE, DUPLICATE_SAME_ACCESS)) {
      RecordFault(LinkError{LinkFault::kIo, SystemText(static_cast<int>(::GetLastError()))});
      result.error = fault_;
      return result;
    }
    job->thread = std::thread([job, own] {
      job->error = ::FlushFileBuffers(own) ? 0 : static_cast<int>(::GetLastError());
      ::CloseHandle(own);
      job->done = true;
    });
#else
    const int descriptor = ::fcntl(port_.handle(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
      RecordFault(LinkError{LinkFault::kIo, SystemText(errno)});
      result.error = fault_;
      return result;
    }
    job->thread = std::thread([job, descriptor] {
      int status = 0;
      do {
        status = ::tcdrain(descriptor);
      } while (status != 0 && errno == EINTR);
      job->error = status == 0 ? 0 : errno;
      ::close(descriptor);
      job->done = true;
    });
#endif
    drain_ = std::move(job);
  }
  if (!drain_->done) return result;
  drain_->thread.join();
  const int error = drain_->error;
  drain_.reset();
  if (error != 0) {
    RecordFault(LinkError{LinkFault::kIo, SystemText(error)});
    result.error = fault_;
    return result;
  }
  result.state = DrainState::kDone;
  return result;
}

void QtSerialLink::DiscardOutput() {
  if (port_.isOpen()) port_.clear(QSerialPort::Output);
  AbandonDrain();
}

std::string QtSerialLink::ReadAvailable() {
  if (!port_.isOpen()) return {};
  return port_.readAll().toStdString();
}

void QtSerialLink::Close() {
  AbandonDrain();
  if (port_.isOpen()) port_.close();
}

std::optional<LinkError> QtSerialLink::Fault() const {
  return fault_;
}

template <typename Call>
LinkResult QtSerialLink::Quietly(Call call) {
  LinkResult result;
  result.error = CannotUse();
  if (result.error) return result;
  port_.clearError();
  quiet_ = true;
  const bool done = call();
  quiet_ = false;
  if (!done || port_.error() != QSerialPort::NoError) {
    result.error = ErrorOf(LinkFault::kSettings, port_.errorString());
    port_.clearError();
  }
  return result;
}

QtSerialLink::ModemLinesResult QtSerialLink::ReadModemLines() {
  ModemLinesResult result;
  QSerialPort::PinoutSignals signals_now;
  const LinkResult read = Quietly([&] {
    signals_now = port_.pinoutSignals();
    return true;
  });
  result.error = read.error;
  result.lines.dtr = signals_now.testFlag(QSerialPort::DataTerminalReadySignal);
  result.lines.rts = signals_now.testFlag(QSerialPort::RequestToSendSignal);
  return result;
}

LinkResult QtSerialLink::SetDataTerminalReady(bool on) {
  return Quietly([&] { return port_.setDataTerminalReady(on); });
}

LinkResult QtSerialLink::SetRequestToSend(bool on) {
  return Quietly([&] { return port_.setRequestToSend(on); });
}

LinkResult QtSerialLink::SetBreak(bool on) {
  return Quietly([&] { return port_.setBreakEnabled(on); });
}

void QtSerialLink::AbandonDrain() {
  if (!drain_) return;
  if (drain_->done) {
    drain_->thread.join();
  } else {
    // The output was discarded or the port failed, so the wait ends as soon
    // as the device's own small buffer is out; if the line is held (CTS
    // low), the worker ends later by itself and releases its handle.
    drain_->thread.detach();
  }
  drain_.reset();
}

void QtSerialLink::RecordFault(LinkError error) {
  if (!fault_) {
#if !defined(Q_OS_WIN)
    struct stat info {};
    if (!device_.empty() && ::stat(device_.c_str(), &info) != 0) {
      error.detail = "the device was removed";
    }
#endif
    fault_ = std::move(error);
  }
  // Closed at once: an unplugged device otherwise reports the same error in
  // a tight loop.
  Close();
  emit activity();
}

void QtSerialLink::OnError(QSerialPort::SerialPortError error) {
  if (opening_ || quiet_ || error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
      error == QSerialPort::NotOpenError) {
    return;
  }
  if (!port_.isOpen()) return;
  RecordFault(ErrorOf(LinkFault::kIo, port_.errorString()));
}

}  // namespace t7366
