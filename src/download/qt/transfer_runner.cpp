/*
 * Drives a Transfer from the Qt event loop. Each step calls Transfer::Tick, from a 20 ms timer and
 * from the link's activity signal once Start has run, and then compares the state before and after
 * the step to decide which signals to emit. Cancel and KeepWaiting pass the user's answer to the
 * Transfer and then go through the same AfterStep. When the transfer finishes, the timer stops and
 * the activity connection is dropped, so nothing ticks it again.
 */
#include "download/qt/transfer_runner.h"

#include <utility>

namespace t7366 {
namespace {

constexpr int kTickMilliseconds = 20;

Transfer::Clock::time_point Now() {
  return Transfer::Clock::now();
}

}  // namespace

TransferRunner::TransferRunner(QtSerialLink& link, SerialPortId port, std::string bytes,
                               const TransferConfig& config, QObject* parent)
    : QObject(parent),
      link_(link),
      transfer_(link, std::move(port), std::move(bytes), config, Now()) {
  timer_.setInterval(kTickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &TransferRunner::Tick);
}

// Disconnecting a connection that was never made, or that AfterStep already dropped, does nothing.
TransferRunner::~TransferRunner() {
  disconnect(activity_);
}

void TransferRunner::Start() {
  // The connection is made here rather than in the constructor, so the link's signals tick nothing
  // before Start.
  activity_ = connect(&link_, &QtSerialLink::activity, this, &TransferRunner::Tick);
  timer_.start();
  // The first step runs at once instead of a timer interval later.
  Tick();
}

void TransferRunner::Cancel() {
  const TransferState before = transfer_.state();
  transfer_.Cancel(Now());
  AfterStep(before);
}

void TransferRunner::KeepWaiting() {
  const TransferState before = transfer_.state();
  transfer_.KeepWaiting(Now());
  AfterStep(before);
}

TransferProgress TransferRunner::Progress() const {
  return transfer_.Progress(Now());
}

std::string TransferRunner::StallQuestion() const {
  return transfer_.StallQuestion(Now());
}

void TransferRunner::Tick() {
  // The link signals from inside its own calls (a write that fails); one
  // step at a time.
  if (ticking_ || transfer_.finished()) return;
  ticking_ = true;
  const TransferState before = transfer_.state();
  transfer_.Tick(Now());
  // Unless someone else reads the input, it is read and thrown away here so that it does not pile
  // up in the port; a closed port is not read.
  if (!keep_input_ && link_.IsOpen()) (void)link_.ReadAvailable();
  ticking_ = false;
  AfterStep(before);
}

void TransferRunner::AfterStep(TransferState before) {
  const TransferState now = transfer_.state();
  // Once finished, progressed comes before finished so the last numbers get drawn, and stalled is
  // never emitted after it.
  if (now == TransferState::kFinished) {
    timer_.stop();
    disconnect(activity_);
    emit progressed();
    emit finished();
    return;
  }
  const std::size_t sent = transfer_.Result().sent;
  // A tick that changes neither the bytes sent (say 512 to 1024) nor the state emits nothing.
  if (sent != reported_sent_ || now != before) {
    reported_sent_ = sent;
    emit progressed();
  }
  // Emitted only on entering the stall, not on every tick that stays stalled.
  if (now == TransferState::kStalled && before != TransferState::kStalled) emit stalled();
}

}  // namespace t7366
