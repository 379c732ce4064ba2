/*
 * Sends a byte string over a ByteLink as a state machine that the caller ticks, and supplies the
 * line-time, rate and time-left helpers used for its progress. Each Tick first checks the link for
 * a fault. Measure then turns the link's queue count into bytes sent, WriteChunks tops up the
 * queue, and once everything is written Drain is polled until it is done. The counters are shared:
 * sent_ is written_ minus queued_ and never goes down, and last_progress_ moves only when sent_
 * grows, which is what the stall check measures. Every ending goes through Finish, and Tick and
 * Cancel do nothing once the state is kFinished.
 */
#include "download/transfer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "download/download_messages.h"

namespace t7366 {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

}  // namespace

milliseconds LineTime(std::size_t bytes, int baud_rate) {
  if (baud_rate <= 0) return milliseconds(0);
  // Ten bits per byte, rounded up to the whole millisecond: 100 bytes at 19200 baud is 1000 bits,
  // and (1000000 + 19199) / 19200 gives 53 ms.
  const auto bits = static_cast<long long>(bytes) * 10;
  return milliseconds((bits * 1000 + baud_rate - 1) / baud_rate);
}

double MeasuredRate(std::size_t sent, std::chrono::duration<double> elapsed, int baud_rate) {
  if (sent == 0 || elapsed.count() <= 0) return 0;
  const double measured = static_cast<double>(sent) / elapsed.count();
  // At 19200 baud the cap is 1920 bytes/s, so 4096 bytes taken by driver buffers within the first
  // second still show as 1920.
  return baud_rate > 0 ? std::min(measured, static_cast<double>(baud_rate) / 10.0) : measured;
}

std::optional<milliseconds> TimeAtRate(std::size_t bytes, double bytes_per_second) {
  if (bytes == 0) return milliseconds(0);
  // The zero-byte case is checked first, so a finished transfer shows 0 ms left even when it has
  // no rate.
  if (bytes_per_second <= 0) return std::nullopt;
  return milliseconds(
      static_cast<long long>(std::ceil(static_cast<double>(bytes) * 1000.0 / bytes_per_second)));
}

Transfer::Transfer(ByteLink& link, SerialPortId port, std::string bytes,
                   const TransferConfig& config, Clock::time_point now)
    : link_(link),
      port_(std::move(port)),
      bytes_(std::move(bytes)),
      config_(config),
      start_(now),
      last_progress_(now) {
  result_.total = bytes_.size();
  // A zero chunk size would make WriteChunks write empty chunks forever, because an accepted count
  // of 0 never breaks the loop.
  if (config_.chunk_size == 0) config_.chunk_size = 1;
}

void Transfer::Measure(Clock::time_point now) {
  // Clamped to written_ so that written_ - queued_ cannot wrap around.
  queued_ = std::min(link_.QueuedBytes(), written_);
  const std::size_t sent = written_ - queued_;
  // A bigger queue report neither lowers sent_ nor counts as progress.
  if (sent <= sent_) return;
  sent_ = sent;
  last_progress_ = now;
  if (state_ == TransferState::kStalled) {
    // A stall ends by itself as soon as bytes move again, back to the phase the transfer was in.
    state_ = all_written_ ? TransferState::kDraining : TransferState::kSending;
  }
}

void Transfer::WriteChunks() {
  const std::string_view all(bytes_);
  while (written_ < all.size()) {
    const std::size_t size = std::min(config_.chunk_size, all.size() - written_);
    // A chunk may exceed the mark only when the queue is empty. With the defaults of 1024 and
    // 1536, a queue of 600 blocks the next chunk (1624 > 1536), while a queue of 500 lets it in
    // (1524).
    if (queued_ > 0 && queued_ + size > config_.high_water) break;
    const LinkWriteResult write = link_.Write(all.substr(written_, size));
    if (!write.ok()) {
      Fail(*write.error);
      return;
    }
    // A link that reports more than it was given cannot push written_ past the chunk.
    const std::size_t accepted = std::min(write.accepted, size);
    written_ += accepted;
    queued_ += accepted;
    if (accepted < size) break;  // the queue is full for now
  }
  // Not reached after a failed write, so all_written_ stays false on that path.
  all_written_ = written_ == all.size();
}

TransferState Transfer::Tick(Clock::time_point now) {
  if (finished()) return state_;
  if (const std::optional<LinkError> fault = link_.Fault()) {
    Fail(*fault);
    return state_;
  }
  Measure(now);
  if (!all_written_) {
    WriteChunks();
    // WriteChunks may have set all_written_, so draining can start in the same tick.
    if (finished()) return state_;
  }
  if (all_written_) {
    const DrainResult drain = link_.Drain();
    if (!drain.ok()) {
      Fail(*drain.error);
      return state_;
    }
    if (drain.done()) {
      // A finished drain means every byte left the port, even if Measure last saw some still
      // queued.
      sent_ = bytes_.size();
      queued_ = 0;
      Finish(TransferOutcome::kSent, SentMessage(port_, bytes_.size(), config_.baud_rate));
      return state_;
    }
    // Only kSending changes here; a stalled transfer stays kStalled until bytes move or
    // KeepWaiting is called.
    if (state_ == TransferState::kSending) state_ = TransferState::kDraining;
  }
  // Waiting on the drain counts too: with the default 15000 ms timeout, 15 s without new bytes
  // leaving makes the state kStalled in either phase.
  if (state_ != TransferState::kStalled && now - last_progress_ >= config_.stall_timeout) {
    state_ = TransferState::kStalled;
  }
  return state_;
}

void Transfer::Cancel(Clock::time_point now) {
  if (finished()) return;
  if (const std::optional<LinkError> fault = link_.Fault()) {
    Fail(*fault);
    return;
  }
  Measure(now);
  // Queued bytes are dropped before the result is written; the link is not closed.
  link_.DiscardOutput();
  if (state_ == TransferState::kStalled) {
    // Reports how long nothing had moved, measured to the moment of cancelling.
    Finish(TransferOutcome::kNotAccepted,
           NotAcceptingMessage(port_, sent_, bytes_.size(),
                               duration_cast<milliseconds>(now - last_progress_)));
  } else {
    Finish(TransferOutcome::kCancelled, CancelledMessage(port_, sent_, bytes_.size()));
  }
}

void Transfer::KeepWaiting(Clock::time_point now) {
  if (state_ != TransferState::kStalled) return;
  last_progress_ = now;
  state_ = all_written_ ? TransferState::kDraining : TransferState::kSending;
}

void Transfer::Fail(const LinkError& error) {
  // A dead port must not be polled again (some drivers report the same
  // error in a tight loop).
  link_.Close();
  // sent_ is whatever Measure last saw, so the message counts only bytes known to have left.
  Finish(TransferOutcome::kConnectionLost,
         ConnectionLostMessage(port_, error, sent_, bytes_.size()));
}

void Transfer::Finish(TransferOutcome outcome, std::string message) {
  state_ = TransferState::kFinished;
  result_.outcome = outcome;
  result_.sent = sent_;
  result_.message = std::move(message);
}

TransferProgress Transfer::Progress(Clock::time_point now) const {
  TransferProgress progress;
  progress.sent = sent_;
  progress.total = bytes_.size();
  progress.bytes_per_second = MeasuredRate(sent_, now - start_, config_.baud_rate);
  progress.time_left = TimeAtRate(bytes_.size() - sent_, progress.bytes_per_second);
  // Once finished the idle time is 0, so no stall time shows after the end.
  progress.idle = finished() ? milliseconds(0) : duration_cast<milliseconds>(now - last_progress_);
  return progress;
}

TransferResult Transfer::Result() const {
  TransferResult result = result_;
  // result_.sent is filled only by Finish, so before the end the live count is used.
  if (!finished()) result.sent = sent_;
  return result;
}

std::string Transfer::StallQuestion(Clock::time_point now) const {
  return NotAcceptingQuestion(port_, sent_, bytes_.size(),
                              duration_cast<milliseconds>(now - last_progress_));
}

}  // namespace t7366
