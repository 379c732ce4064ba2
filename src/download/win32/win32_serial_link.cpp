#include "download/win32/win32_serial_link.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "download/serial_port_id.h"
#include "platform/win32_text.h"

namespace t7366 {

namespace {

// Bytes the link takes ahead of the driver; the transfer keeps the queue
// well below this.
constexpr std::size_t kOutputBuffer = 4096;

struct DrainJob {
  std::thread thread;
  std::atomic<bool> done{false};
  std::atomic<DWORD> error{ERROR_SUCCESS};
};

LinkFault FaultOfOpenError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return LinkFault::kMissing;
    // A port another program holds refuses access: ports are not shared.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return LinkFault::kBusy;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return LinkFault::kNotSerialPort;
    default:
      return LinkFault::kIo;
  }
}

// A port that failed while open: these are the answers of a port whose
// adapter was pulled out.
std::string DetailOfPortError(DWORD error) {
  switch (error) {
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_COMMAND:
    case ERROR_ACCESS_DENIED:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
      return "the device was removed";
    default:
      return WindowsErrorText(error);
  }
}

}  // namespace

struct Win32SerialLink::Port {
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED write{};
  OVERLAPPED read{};
  // The bytes of the write the driver holds, kept until it ends.
  std::string in_flight;
  bool writing = false;
  // Taken by Write, not yet handed to the driver.
  std::string waiting;
  std::optional<LinkError> fault;
  std::shared_ptr<DrainJob> drain;

  Port() {
    write.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    read.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~Port() {
    Close();
    if (write.hEvent != nullptr) ::CloseHandle(write.hEvent);
    if (read.hEvent != nullptr) ::CloseHandle(read.hEvent);
  }
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

  std::optional<LinkError> CannotUse() const {
    if (fault) return fault;
    if (!IsOpen()) return LinkError{LinkFault::kIo, "the port is not open"};
    return std::nullopt;
  }

  // The first fault is kept; the port is closed at once, so a dead port is
  // never polled again.
  void Fail(DWORD error) {
    if (!fault) fault = LinkError{LinkFault::kIo, DetailOfPortError(error)};
    Close();
  }

  // Waits for the write the driver holds to end, after it was cancelled.
  void EndWrite() {
    if (!writing) return;
    DWORD done = 0;
    ::GetOverlappedResult(handle, &write, &done, TRUE);
    writing = false;
    in_flight.clear();
  }

  // Takes the result of a write that ended and hands the waiting bytes to
  // the driver. False when the port failed.
  bool Pump() {
    if (!IsOpen()) return false;
    if (writing) {
      DWORD done = 0;
      if (!::GetOverlappedResult(handle, &write, &done, FALSE)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_INCOMPLETE) return true;
        writing = false;
        Fail(error);
        return false;
      }
      writing = false;
      // A write that ended early (a timeout the driver applied) leaves the
      // rest for the next one.
      in_flight.erase(0, std::min<std::size_t>(done, in_flight.size()));
      waiting.insert(0, in_flight);
      in_flight.clear();
    }
    if (waiting.empty()) return true;
    in_flight.swap(waiting);
    waiting.clear();
    ::ResetEvent(write.hEvent);
    if (!::WriteFile(handle, in_flight.data(), static_cast<DWORD>(in_flight.size()), nullptr,
                     &write)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_IO_PENDING) {
        Fail(error);
        return false;
      }
    }
    // Ended at once or not, the next Pump takes its result.
    writing = true;
    return true;
  }

  // Bytes the driver still has to send, as far as it says.
  std::size_t DriverQueue() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(handle, &errors, &status)) {
      Fail(::GetLastError());
      return 0;
    }
    return status.cbOutQue;
  }

  void AbandonDrain() {
    if (!drain) return;
    if (drain->done) {
      drain->thread.join();
    } else {
      // The output was discarded or the port closed, so the wait ends as
      // soon as the device's own small buffer is out; if the line is held
      // (CTS low), the worker ends later by itself and closes its handle.
      drain->thread.detach();
    }
    drain.reset();
  }

  void Close() {
    AbandonDrain();
    if (!IsOpen()) return;
    ::CancelIoEx(handle, nullptr);
    EndWrite();
    ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    waiting.clear();
  }
};

Win32SerialLink::Win32SerialLink() : port_(std::make_unique<Port>()) {}

Win32SerialLink::~Win32SerialLink() = default;

LinkResult Win32SerialLink::Open(const std::string& device, const LinkSettings& settings) {
  Port& port = *port_;
  port.Close();
  port.fault.reset();
  LinkResult result;
  const std::wstring name = Utf8ToWide(WindowsDeviceName(device));
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    result.error = LinkError{FaultOfOpenError(error), WindowsErrorText(error)};
    return result;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (::GetFileType(handle) != FILE_TYPE_CHAR || !::GetCommState(handle, &dcb)) {
    ::CloseHandle(handle);
    result.error = LinkError{LinkFault::kNotSerialPort, ""};
    return result;
  }
  const bool hardware = settings.flow == FlowControl::kHardware;
  const bool software = settings.flow == FlowControl::kSoftware;
  dcb.BaudRate = static_cast<DWORD>(settings.baud_rate);
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = hardware;
  dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = software;
  dcb.fInX = software;
  dcb.fTXContinueOnXoff = TRUE;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  // Reads return at once with what has arrived; writes have no time limit
  // of their own: the transfer watches whether bytes move.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  if (!::SetCommState(handle, &dcb) || !::SetCommTimeouts(handle, &timeouts)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    result.error = LinkError{LinkFault::kSettings, WindowsErrorText(error)};
    return result;
  }
  ::SetupComm(handle, kOutputBuffer, kOutputBuffer);
  // Whatever the device held from before is not part of this session.
  ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  DWORD errors = 0;
  ::ClearCommError(handle, &errors, nullptr);
  port.handle = handle;
  return result;
}

bool Win32SerialLink::IsOpen() const {
  return port_->IsOpen();
}

LinkWriteResult Win32SerialLink::Write(std::string_view bytes) {
  Port& port = *port_;
  LinkWriteResult result;
  result.error = port.CannotUse();
  if (result.error) return result;
  if (!port.Pump()) {
    result.error = port.fault;
    return result;
  }
  const std::size_t held = port.in_flight.size() + port.waiting.size();
  const std::size_t room = held < kOutputBuffer ? kOutputBuffer - held : 0;
  result.accepted = std::min(room, bytes.size());
  port.waiting.append(bytes.substr(0, result.accepted));
  if (!port.Pump()) result.error = port.fault;
  return result;
}

std::size_t Win32SerialLink::QueuedBytes() const {
  Port& port = *port_;
  if (!port.Pump()) return 0;
  const std::size_t driver = port.DriverQueue();
  if (!port.IsOpen()) return 0;
  std::size_t queued = port.waiting.size();
  if (port.writing) {
    // The driver counts the write it holds; one that says nothing (as a
    // pseudo terminal under Wine) has all of it still to send.
    queued += driver > 0 ? std::min(driver, port.in_flight.size()) : port.in_flight.size();
  } else {
    queued += driver;
  }
  return queued;
}

DrainResult Win32SerialLink::Drain() {
  Port& port = *port_;
  DrainResult result;
  result.error = port.CannotUse();
  if (result.error) return result;
  if (!port.Pump()) {
    result.error = port.fault;
    return result;
  }
  if (port.writing || !port.waiting.empty()) return result;
  if (!port.drain) {
    // The worker waits on its own handle of the port, so that closing the
    // port never waits for the worker.
    HANDLE own = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), port.handle, ::GetCurrentProcess(), &own, 0,
                           FALSE, DUPLICATE_SAME_ACCESS)) {
      port.Fail(::GetLastError());
      result.error = port.fault;
      return result;
    }
    auto job = std::make_shared<DrainJob>();
    job->thread = std::thread([job, own] {
      job->error = ::FlushFileBuffers(own) ? ERROR_SUCCESS : ::GetLastError();
      ::CloseHandle(own);
      job->done = true;
    });
    port.drain = std::move(job);
  }
  if (!port.drain->done) return result;
  port.drain->thread.join();
  const DWORD error = port.drain->error;
  port.drain.reset();
  if (error != ERROR_SUCCESS) {
    port.Fail(error);
    result.error = port.fault;
    return result;
  }
  result.state = DrainState::kDone;
  return result;
}

void Win32SerialLink::DiscardOutput() {
  Port& port = *port_;
  port.waiting.clear();
  if (port.IsOpen()) {
    ::PurgeComm(port.handle, PURGE_TXABORT | PURGE_TXCLEAR);
    if (port.writing) ::CancelIoEx(port.handle, &port.write);
    port.EndWrite();
  }
  port.AbandonDrain();
}

std::string Win32SerialLink::ReadAvailable() {
  Port& port = *port_;
  if (!port.IsOpen()) return {};
  DWORD errors = 0;
  COMSTAT status{};
  if (!::ClearCommError(port.handle, &errors, &status)) {
    port.Fail(::GetLastError());
    return {};
  }
  if (status.cbInQue == 0) return {};
  std::string bytes(status.cbInQue, '\0');
  ::ResetEvent(port.read.hEvent);
  DWORD got = 0;
  // The read timeouts make it return at once with what has arrived.
  if (!::ReadFile(port.handle, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr,
                  &port.read) &&
      ::GetLastError() != ERROR_IO_PENDING) {
    port.Fail(::GetLastError());
    return {};
  }
  if (!::GetOverlappedResult(port.handle, &port.read, &got, TRUE)) {
    port.Fail(::GetLastError());
    return {};
  }
  bytes.resize(std::min<std::size_t>(got, bytes.size()));
  return bytes;
}

void Win32SerialLink::Close() {
  port_->Close();
}

std::optional<LinkError> Win32SerialLink::Fault() const {
  return port_->fault;
}

}  // namespace t7366
