#include "download/unattended_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/download_messages.h"
#include "download/fake_link.h"

namespace t7366 {
namespace {

using std::chrono::milliseconds;
using test::FakeLink;

const SerialPortId kPort{1, "COM1"};

// The loop on a fake line and a fake clock: each pause is one tick of time,
// in which the line sends `per_tick` bytes (after `stop_after` bytes none)
// and the tester says something.
class UnattendedTest : public ::testing::Test {
 protected:
  TransferResult Run(std::size_t size, const TransferConfig& config = {}) {
    link_.open = true;
    bytes_.assign(size, 'x');
    Transfer transfer(link_, kPort, bytes_, config, now_);
    UnattendedHooks hooks;
    hooks.now = [this] { return now_; };
    hooks.pause = [this] {
      now_ += kUnattendedTick;
      ++pauses_;
      const std::size_t left = stop_after_ > sent_by_line_ ? stop_after_ - sent_by_line_ : 0;
      const std::size_t before = link_.queued;
      link_.Send(std::min(per_tick_, left));
      sent_by_line_ += before - link_.queued;
      link_.incoming += "OK\r\n";
    };
    hooks.progressed = [this](const TransferProgress& progress) { reports_.push_back(progress); };
    hooks.interrupted = [this] { return interrupt_at_ >= 0 && pauses_ >= interrupt_at_; };
    return RunUnattended(transfer, link_, hooks);
  }

  FakeLink link_;
  std::string bytes_;
  Transfer::Clock::time_point now_{};
  std::size_t per_tick_ = 400;
  std::size_t stop_after_ = std::string::npos;
  std::size_t sent_by_line_ = 0;
  int pauses_ = 0;
  int interrupt_at_ = -1;
  std::vector<TransferProgress> reports_;
};

TEST_F(UnattendedTest, SendsEverythingAndReportsTheBytesAsTheyMove) {
  const TransferResult result = Run(10000);
  EXPECT_EQ(TransferOutcome::kSent, result.outcome);
  EXPECT_EQ(bytes_, link_.written);
  // Only when bytes moved, never backwards, and the whole at the end.
  ASSERT_GE(reports_.size(), 2u);
  for (std::size_t i = 1; i < reports_.size(); ++i) {
    EXPECT_GT(reports_[i].sent, reports_[i - 1].sent);
  }
  EXPECT_EQ(10000u, reports_.back().sent);
  // What the tester said was read and dropped, so its buffer never fills.
  EXPECT_EQ("", link_.incoming);
}

// Nobody is there to answer Wait: a stall gives up after the stall timeout.
TEST_F(UnattendedTest, AStallEndsTheTransfer) {
  stop_after_ = 3000;
  TransferConfig config;
  config.stall_timeout = milliseconds(1000);
  const TransferResult result = Run(10000, config);
  EXPECT_EQ(TransferOutcome::kNotAccepted, result.outcome);
  EXPECT_EQ(3000u, result.sent);
  EXPECT_EQ(NotAcceptingMessage(kPort, 3000, 10000, milliseconds(1000)), result.message);
  EXPECT_EQ(1, link_.discard_calls);
}

TEST_F(UnattendedTest, AnInterruptCancels) {
  interrupt_at_ = 3;
  const TransferResult result = Run(10000);
  EXPECT_EQ(TransferOutcome::kCancelled, result.outcome);
  EXPECT_EQ(CancelledMessage(kPort, result.sent, 10000), result.message);
  EXPECT_GT(result.sent, 0u);
  EXPECT_LT(result.sent, 10000u);
  EXPECT_EQ(3, pauses_);
}

TEST_F(UnattendedTest, ALostLineEndsTheTransferAtOnce) {
  per_tick_ = 0;
  link_.next_write_error = LinkError{LinkFault::kIo, "the device was removed"};
  const TransferResult result = Run(10000);
  EXPECT_EQ(TransferOutcome::kConnectionLost, result.outcome);
  EXPECT_EQ(0, pauses_);
  EXPECT_EQ(1u, reports_.size());
}

}  // namespace
}  // namespace t7366
