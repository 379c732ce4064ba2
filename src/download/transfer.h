// The transfer of a script file over an open byte link, as a state machine
// driven by ticks: a Qt event loop, the command line's loop and the tests all
// drive it the same way, calling Tick whenever the port did something and at
// least every few tens of milliseconds.
//
// The bytes go out in chunks of about 1 KB, and only while the port's output
// queue is below a small high-water mark: Cancel is then prompt and the
// progress (bytes that left the queue) is true. The transfer succeeds only
// after the link reports the output drained, never when the last bytes were
// merely queued. When nothing moves for the stall timeout the state becomes
// kStalled: the caller asks Wait (KeepWaiting) or Cancel; the transfer keeps
// going meanwhile and leaves kStalled by itself when bytes move again. On the
// first port error the link is closed at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"

namespace t7366 {

struct TransferConfig {
  int baud_rate = 19200;
  std::chrono::milliseconds stall_timeout{15000};
  std::size_t chunk_size = 1024;
  // A chunk is written only when it fits under this mark, so the queue holds
  // between high_water - chunk_size and high_water bytes while sending.
  std::size_t high_water = 1536;
};

enum class TransferState : std::uint8_t {
  kSending,   // writing chunks
  kDraining,  // everything is queued; waiting until it left the port
  kStalled,   // nothing moved for the stall timeout
  kFinished,  // see the outcome
};

enum class TransferOutcome : std::uint8_t {
  kPending,         // not finished
  kSent,            // every byte left the port
  kCancelled,       // by the user
  kNotAccepted,     // given up after a stall
  kConnectionLost,  // the port failed (an unplugged adapter)
};

// The progress as the person is shown it. The rate and the time left agree:
// the rest takes `time_left` at `bytes_per_second`.
struct TransferProgress {
  std::size_t sent = 0;  // bytes that left the output queue
  std::size_t total = 0;
  // Measured since the start, but never above what the line carries (10
  // bits a byte at the baud rate): the buffers between the program and the
  // line (the driver's, an adapter's) take the first bytes far faster than
  // the tester gets them. 0 until bytes have left.
  double bytes_per_second = 0;
  // Of the rest at that rate; nullopt while there is no rate yet.
  std::optional<std::chrono::milliseconds> time_left;
  std::chrono::milliseconds idle{0};  // since bytes last moved
};

struct [[nodiscard]] TransferResult {
  TransferOutcome outcome = TransferOutcome::kPending;
  std::size_t sent = 0;
  std::size_t total = 0;
  std::string message;  // for the user; empty while pending
  bool ok() const { return outcome == TransferOutcome::kSent; }
};

// The time the line needs for `bytes` at `baud_rate`, 8N1 (10 bits a byte).
std::chrono::milliseconds LineTime(std::size_t bytes, int baud_rate);

// The rate of `sent` bytes in `elapsed`, held to what the line can carry at
// `baud_rate` (no limit for a baud rate of 0); 0 when nothing was sent or no
// time passed.
double MeasuredRate(std::size_t sent, std::chrono::duration<double> elapsed, int baud_rate);

// The time `bytes` take at `bytes_per_second`, rounded up to the
// millisecond; nullopt for a rate of 0 with bytes left.
std::optional<std::chrono::milliseconds> TimeAtRate(std::size_t bytes, double bytes_per_second);

class Transfer {
 public:
  using Clock = std::chrono::steady_clock;

  // The link must be open; the transfer does not own it.
  Transfer(ByteLink& link, SerialPortId port, std::string bytes, const TransferConfig& config,
           Clock::time_point now);

  TransferState Tick(Clock::time_point now);
  // Drops what is still queued and ends the transfer; after a stall the
  // outcome is kNotAccepted, else kCancelled. The link stays open.
  void Cancel(Clock::time_point now);
  // The answer Wait to a stall: the stall timeout starts again.
  void KeepWaiting(Clock::time_point now);

  TransferState state() const { return state_; }
  bool finished() const { return state_ == TransferState::kFinished; }
  TransferProgress Progress(Clock::time_point now) const;
  TransferResult Result() const;
  // The question to ask while the state is kStalled.
  std::string StallQuestion(Clock::time_point now) const;
  const SerialPortId& port() const { return port_; }

 private:
  void Measure(Clock::time_point now);
  void WriteChunks();
  void Fail(const LinkError& error);
  void Finish(TransferOutcome outcome, std::string message);

  ByteLink& link_;
  SerialPortId port_;
  std::string bytes_;
  TransferConfig config_;
  Clock::time_point start_;
  Clock::time_point last_progress_;
  std::size_t written_ = 0;
  std::size_t queued_ = 0;
  std::size_t sent_ = 0;
  bool all_written_ = false;  // phase: sending or draining
  TransferState state_ = TransferState::kSending;
  TransferResult result_;
};

}  // namespace t7366
