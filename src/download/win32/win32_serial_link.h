// The byte link over the Windows communications API, without Qt: the port is
// opened by its \\.\COMn name, set to 8N1 with the baud rate and flow
// control, and written with overlapped writes, so that no call waits for
// the line and a tester that stops taking data shows as bytes that do not
// move. The drain is FlushFileBuffers, in a worker thread; a removed adapter
// shows as a failing call and closes the link at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "download/byte_link.h"

namespace t7366 {

class Win32SerialLink final : public ByteLink {
 public:
  Win32SerialLink();
  ~Win32SerialLink() override;
  Win32SerialLink(const Win32SerialLink&) = delete;
  Win32SerialLink& operator=(const Win32SerialLink&) = delete;

  LinkResult Open(const std::string& device, const LinkSettings& settings) override;
  bool IsOpen() const override;
  LinkWriteResult Write(std::string_view bytes) override;
  // Also hands waiting bytes to the driver and notices a write that ended.
  std::size_t QueuedBytes() const override;
  DrainResult Drain() override;
  void DiscardOutput() override;
  std::string ReadAvailable() override;
  void Close() override;
  std::optional<LinkError> Fault() const override;

  struct Port;

 private:
  std::unique_ptr<Port> port_;
};

}  // namespace t7366
