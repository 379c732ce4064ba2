// Drives a transfer to its end without an event loop and without a person:
// a command line's loop. It ticks the transfer at a steady pace, drops what
// the tester sends meanwhile, and cancels on a stall (nobody is there to
// answer Wait) or when asked to stop (Ctrl-C).
#pragma once

#include <chrono>
#include <functional>

#include "download/byte_link.h"
#include "download/transfer.h"

namespace t7366 {

inline constexpr std::chrono::milliseconds kUnattendedTick{20};

struct UnattendedHooks {
  // Called when bytes moved, and once at the end.
  std::function<void(const TransferProgress&)> progressed;
  // Asked before every tick; true cancels the transfer.
  std::function<bool()> interrupted;
  // The clock and the pause between ticks (tests play both).
  std::function<Transfer::Clock::time_point()> now = [] { return Transfer::Clock::now(); };
  std::function<void()> pause;  // default: sleeps kUnattendedTick
};

// The link must be the transfer's. Returns the transfer's result.
TransferResult RunUnattended(Transfer& transfer, ByteLink& link, const UnattendedHooks& hooks);

}  // namespace t7366
