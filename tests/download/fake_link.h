// A byte link in memory for tests of the transfer logic: the test plays the
// line (how many bytes it sends, whether the drain ends, when it fails) and
// reads back what the transfer did.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "download/byte_link.h"

namespace t7366::test {

class FakeLink : public ByteLink {
 public:
  // The line.
  std::size_t room = std::numeric_limits<std::size_t>::max();  // queue capacity
  bool drain_held = false;  // the last bytes never leave (CTS held low)
  std::optional<LinkError> open_error;
  std::optional<LinkError> next_write_error;
  std::optional<LinkError> drain_error;

  // What happened.
  bool open = false;
  std::size_t queued = 0;
  std::string written;
  std::vector<std::size_t> write_sizes;
  std::size_t max_queued = 0;
  int open_calls = 0;
  int close_calls = 0;
  int discard_calls = 0;
  int writes_after_fault = 0;
  std::string device;
  LinkSettings settings;
  std::string incoming;
  std::optional<LinkError> fault;

  // The line sends up to n queued bytes.
  void Send(std::size_t n) { queued -= std::min(n, queued); }
  // The device fails (an adapter pulled out): the port closes itself, as a
  // real link does.
  void Unplug(std::string detail = "Input/output error") {
    fault = LinkError{LinkFault::kIo, std::move(detail)};
    open = false;
  }

  LinkResult Open(const std::string& path, const LinkSettings& wanted) override {
    ++open_calls;
    LinkResult result;
    if (open_error) {
      result.error = open_error;
      return result;
    }
    open = true;
    fault.reset();
    queued = 0;
    device = path;
    settings = wanted;
    return result;
  }
  bool IsOpen() const override { return open; }
  LinkWriteResult Write(std::string_view bytes) override {
    LinkWriteResult result;
    if (fault) ++writes_after_fault;
    if (next_write_error) {
      result.error = next_write_error;
      fault = next_write_error;
      next_write_error.reset();
      return result;
    }
    const std::size_t accepted = std::min(bytes.size(), room - std::min(room, queued));
    written.append(bytes.substr(0, accepted));
    write_sizes.push_back(accepted);
    queued += accepted;
    max_queued = std::max(max_queued, queued);
    result.accepted = accepted;
    return result;
  }
  std::size_t QueuedBytes() const override { return queued; }
  DrainResult Drain() override {
    DrainResult result;
    if (drain_error) {
      result.error = drain_error;
      return result;
    }
    if (queued == 0 && !drain_held) result.state = DrainState::kDone;
    return result;
  }
  void DiscardOutput() override {
    ++discard_calls;
    queued = 0;
  }
  std::string ReadAvailable() override { return std::exchange(incoming, {}); }
  void Close() override {
    ++close_calls;
    open = false;
  }
  std::optional<LinkError> Fault() const override { return fault; }
};

}  // namespace t7366::test
