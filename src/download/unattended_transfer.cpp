/*
 * Drives a Transfer to its end in a loop with no person present. On each pass it cancels when
 * interrupted or when the transfer stalls, and otherwise it ticks; then it reads and drops
 * incoming bytes, reports progress and pauses.
 */
#include "download/unattended_transfer.h"

#include <thread>

namespace t7366 {

TransferResult RunUnattended(Transfer& transfer, ByteLink& link, const UnattendedHooks& hooks) {
  std::size_t reported = 0;
  for (;;) {
    const Transfer::Clock::time_point now = hooks.now();
    if (hooks.interrupted && hooks.interrupted()) {
      transfer.Cancel(now);
    } else if (transfer.Tick(now) == TransferState::kStalled) {
      transfer.Cancel(now);
    }
    // Unread input would fill the port's buffer (and, with hardware flow
    // control, stop the tester's side).
    if (link.IsOpen()) (void)link.ReadAvailable();
    const TransferProgress progress = transfer.Progress(now);
    // The report goes out only when the sent count changed, and once more at the end.
    if (hooks.progressed && (progress.sent != reported || transfer.finished())) {
      reported = progress.sent;
      hooks.progressed(progress);
    }
    if (transfer.finished()) return transfer.Result();
    if (hooks.pause) {
      hooks.pause();
    } else {
      std::this_thread::sleep_for(kUnattendedTick);
    }
  }
}

}  // namespace t7366
