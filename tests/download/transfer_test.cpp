#include "download/transfer.h"

#include <gtest/gtest.h>

#include <string>

#include "download/fake_link.h"

namespace t7366 {
namespace {

using std::chrono::milliseconds;
using test::FakeLink;

const SerialPortId kPort{1, "/dev/ttyUSB0"};

std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// A transfer on a fake line with a clock the test moves.
class TransferTest : public ::testing::Test {
 protected:
  void Start(std::size_t size, TransferConfig config = {}) {
    link_.open = true;
    bytes_ = Bytes(size);
    transfer_.emplace(link_, kPort, bytes_, config, now_);
  }
  TransferState Tick(milliseconds step = milliseconds(20)) {
    now_ += step;
    return transfer_->Tick(now_);
  }
  // Ticks while the line sends `per_tick` bytes each time, until the
  // transfer ends or `limit` ticks passed.
  int RunLine(std::size_t per_tick, int limit = 100000) {
    int ticks = 0;
    while (!transfer_->finished() && ticks < limit) {
      link_.Send(per_tick);
      Tick();
      ++ticks;
    }
    return ticks;
  }

  FakeLink link_;
  std::string bytes_;
  Transfer::Clock::time_point now_{};
  std::optional<Transfer> transfer_;
};

TEST_F(TransferTest, SendsEveryByteInChunksUnderTheHighWaterMark) {
  Start(10000);
  RunLine(300);
  ASSERT_EQ(TransferOutcome::kSent, transfer_->Result().outcome);
  EXPECT_EQ(bytes_, link_.written);
  for (const std::size_t size : link_.write_sizes) EXPECT_LE(size, 1024u);
  EXPECT_LE(link_.max_queued, 1536u);
  EXPECT_EQ(0, link_.close_calls);  // the port belongs to whoever opened it
  const TransferResult result = transfer_->Result();
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(10000u, result.sent);
  EXPECT_EQ("The script was sent to COM1 (/dev/ttyUSB0): 10000 bytes at 19200 baud.",
            result.message);
}

// The queue is refilled before it runs dry: whenever the line has taken a
// chunk's worth, the next chunk goes in at the next tick.
TEST_F(TransferTest, RefillsBeforeTheQueueRunsDry) {
  Start(20000);
  Tick();
  while (!transfer_->finished()) {
    if (link_.written.size() < bytes_.size()) {
      EXPECT_GE(link_.queued, 512u);
    }
    link_.Send(256);
    Tick();
  }
  EXPECT_TRUE(transfer_->Result().ok());
}

TEST_F(TransferTest, AQueueThatTakesLessIsNotOverfilled) {
  link_.room = 700;
  Start(5000);
  RunLine(100);
  EXPECT_TRUE(transfer_->Result().ok());
  EXPECT_EQ(bytes_, link_.written);
  EXPECT_LE(link_.max_queued, 700u);
}

TEST_F(TransferTest, SucceedsOnlyAfterTheOutputDrained) {
  link_.drain_held = true;
  Start(3000);
  RunLine(4000, 50);
  // Every byte left the queue, but the device still holds the last ones.
  EXPECT_EQ(bytes_, link_.written);
  EXPECT_EQ(0u, link_.queued);
  EXPECT_EQ(TransferState::kDraining, transfer_->state());
  EXPECT_EQ(TransferOutcome::kPending, transfer_->Result().outcome);
  link_.drain_held = false;
  Tick();
  EXPECT_EQ(TransferState::kFinished, transfer_->state());
  EXPECT_TRUE(transfer_->Result().ok());
}

TEST_F(TransferTest, NothingMovingForTheStallTimeoutIsAStall) {
  TransferConfig config;
  config.stall_timeout = milliseconds(1000);
  Start(5000, config);
  Tick();
  link_.Send(1024);
  Tick();  // 1024 bytes sent: the stall clock starts here
  EXPECT_EQ(TransferState::kSending, Tick(milliseconds(999)));
  EXPECT_EQ(TransferState::kStalled, Tick(milliseconds(1)));
  EXPECT_EQ(
      "The tester is not accepting data on COM1 (/dev/ttyUSB0): nothing was sent for 1 second "
      "(1024 of 5000 bytes sent). Wait for it, or cancel the download?",
      transfer_->StallQuestion(now_));

  // Wait: another full timeout before the next stall.
  transfer_->KeepWaiting(now_);
  EXPECT_EQ(TransferState::kSending, Tick(milliseconds(999)));
  EXPECT_EQ(TransferState::kStalled, Tick(milliseconds(1)));

  // Bytes move again: the stall is over by itself.
  link_.Send(100);
  EXPECT_EQ(TransferState::kSending, Tick());
  RunLine(500);
  EXPECT_TRUE(transfer_->Result().ok());
}

TEST_F(TransferTest, AHeldLineWhileDrainingIsAStall) {
  TransferConfig config;
  config.stall_timeout = milliseconds(500);
  link_.drain_held = true;
  Start(800, config);
  link_.Send(800);
  Tick();
  link_.Send(800);
  EXPECT_EQ(TransferState::kDraining, Tick());
  EXPECT_EQ(TransferState::kStalled, Tick(milliseconds(500)));
  transfer_->Cancel(now_);
  const TransferResult result = transfer_->Result();
  EXPECT_EQ(TransferOutcome::kNotAccepted, result.outcome);
  EXPECT_EQ(
      "The tester is not accepting data on COM1 (/dev/ttyUSB0): nothing was sent for 0.5 "
      "seconds. The download stopped after 800 of 800 bytes. The tester may hold an incomplete "
      "script.",
      result.message);
}

TEST_F(TransferTest, GivingUpAfterAStallSaysTheTesterDidNotTakeTheData) {
  TransferConfig config;
  config.stall_timeout = milliseconds(2000);
  Start(5000, config);
  Tick();
  link_.Send(300);
  Tick();
  Tick(milliseconds(2000));
  ASSERT_EQ(TransferState::kStalled, transfer_->state());
  transfer_->Cancel(now_);
  EXPECT_EQ(1, link_.discard_calls);
  EXPECT_EQ(
      "The tester is not accepting data on COM1 (/dev/ttyUSB0): nothing was sent for 2 seconds. "
      "The download stopped after 300 of 5000 bytes. The tester now holds an incomplete script.",
      transfer_->Result().message);
}

TEST_F(TransferTest, CancelDropsTheQueueAndSaysHowMuchWasSent) {
  Start(5000);
  Tick();
  link_.Send(700);
  Tick();
  transfer_->Cancel(now_);
  EXPECT_EQ(1, link_.discard_calls);
  EXPECT_EQ(0u, link_.queued);
  EXPECT_EQ(0, link_.close_calls);
  const TransferResult result = transfer_->Result();
  EXPECT_EQ(TransferOutcome::kCancelled, result.outcome);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(700u, result.sent);
  EXPECT_EQ(
      "The download to COM1 (/dev/ttyUSB0) was cancelled after 700 of 5000 bytes. The tester "
      "now holds an incomplete script.",
      result.message);
  // Nothing more happens after the end.
  const std::size_t written = link_.written.size();
  Tick();
  EXPECT_EQ(written, link_.written.size());
}

TEST_F(TransferTest, CancelBeforeAnyByteLeft) {
  Start(5000);
  Tick();
  transfer_->Cancel(now_);
  EXPECT_EQ(
      "The download to COM1 (/dev/ttyUSB0) was cancelled after 0 of 5000 bytes. Nothing was "
      "sent.",
      transfer_->Result().message);
}

// Whichever way the port fails, the transfer ends at once, closes the port
// and touches it no more.
TEST_F(TransferTest, APortErrorEndsTheTransferAndClosesThePort) {
  struct Case {
    const char* what;
    void (*fail)(FakeLink&);
    std::string message;
  };
  const Case cases[] = {
      {"unplugged between ticks", [](FakeLink& link) { link.Unplug(); },
       "The connection to COM1 (/dev/ttyUSB0) was lost during the download (Input/output "
       "error) after 1000 of 6000 bytes. The tester now holds an incomplete script."},
      {"a write fails",
       [](FakeLink& link) {
         link.next_write_error = LinkError{LinkFault::kIo, "No such device"};
       },
       "The connection to COM1 (/dev/ttyUSB0) was lost during the download (No such device) "
       "after 2000 of 6000 bytes. The tester now holds an incomplete script."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    link_ = FakeLink();
    Start(6000);
    Tick();
    link_.Send(1000);
    Tick();
    // Bytes that left after the last look went with the device, unless the
    // failing write showed them gone.
    link_.Send(1000);
    c.fail(link_);
    EXPECT_EQ(TransferState::kFinished, Tick());
    EXPECT_EQ(1, link_.close_calls);
    EXPECT_FALSE(link_.open);
    const TransferResult result = transfer_->Result();
    EXPECT_EQ(TransferOutcome::kConnectionLost, result.outcome);
    EXPECT_EQ(c.message, result.message);
    Tick();
    transfer_->Cancel(now_);
    EXPECT_EQ(0, link_.writes_after_fault);
    EXPECT_EQ(1, link_.close_calls);
    EXPECT_EQ(c.message, transfer_->Result().message);
  }
}

TEST_F(TransferTest, AFailedDrainIsALostConnection) {
  Start(500);
  link_.Send(500);
  Tick();
  link_.Send(500);
  link_.drain_error = LinkError{LinkFault::kIo, "Input/output error"};
  Tick();
  EXPECT_EQ(TransferOutcome::kConnectionLost, transfer_->Result().outcome);
  EXPECT_EQ(1, link_.close_calls);
  EXPECT_EQ(
      "The connection to COM1 (/dev/ttyUSB0) was lost during the download (Input/output error) "
      "after 500 of 500 bytes. The tester may hold an incomplete script.",
      transfer_->Result().message);
}

// The rate shown is measured, held to what the line carries, and the time
// left is the rest at that same rate.
TEST_F(TransferTest, TheRateIsMeasuredNeverAboveTheLineAndTheTimeLeftFollowsIt) {
  struct Case {
    int baud;
    milliseconds elapsed;  // until 1024 bytes left the queue
    double rate;
    long time_left_ms;  // of the other 1920 bytes
  };
  const Case cases[] = {
      // The buffers swallow the first kilobyte at once: the line's rate.
      {19200, milliseconds(20), 1920.0, 1000},
      {4800, milliseconds(100), 480.0, 4000},
      // The tester takes less than the line could carry: the measured rate.
      {38400, milliseconds(1000), 1024.0, 1875},
      {9600, milliseconds(2000), 512.0, 3750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    link_ = FakeLink();
    TransferConfig config;
    config.baud_rate = c.baud;
    Start(2944, config);
    Tick(milliseconds(0));  // the first chunks are queued
    link_.Send(1024);
    Tick(c.elapsed);
    const TransferProgress progress = transfer_->Progress(now_);
    EXPECT_EQ(1024u, progress.sent);
    EXPECT_EQ(2944u, progress.total);
    EXPECT_DOUBLE_EQ(c.rate, progress.bytes_per_second);
    ASSERT_TRUE(progress.time_left.has_value());
    EXPECT_EQ(c.time_left_ms, progress.time_left->count());
  }
}

TEST_F(TransferTest, NoRateAndNoTimeLeftBeforeTheFirstBytesLeave) {
  Start(2944);
  Tick(milliseconds(500));
  const TransferProgress progress = transfer_->Progress(now_);
  EXPECT_EQ(0u, progress.sent);
  EXPECT_EQ(0.0, progress.bytes_per_second);
  EXPECT_FALSE(progress.time_left.has_value());
  RunLine(1000);
  ASSERT_TRUE(transfer_->Result().ok());
  EXPECT_EQ(milliseconds(0), transfer_->Progress(now_).time_left);
}

TEST(TimeAtRateTest, RoundsUpAndKnowsNothingWithoutARate) {
  EXPECT_EQ(milliseconds(0), TimeAtRate(0, 0));
  EXPECT_EQ(milliseconds(1), TimeAtRate(1, 1920));
  EXPECT_EQ(milliseconds(1000), TimeAtRate(1920, 1920));
  EXPECT_EQ(std::nullopt, TimeAtRate(1, 0));
  EXPECT_DOUBLE_EQ(480.0, MeasuredRate(1000, milliseconds(1), 4800));
  EXPECT_DOUBLE_EQ(1e6, MeasuredRate(1000, milliseconds(1), 0));
  EXPECT_EQ(0.0, MeasuredRate(0, milliseconds(10), 4800));
}

TEST(LineTimeTest, TenBitsAByteRoundedUp) {
  EXPECT_EQ(milliseconds(0), LineTime(0, 19200));
  EXPECT_EQ(milliseconds(1), LineTime(1, 38400));
  EXPECT_EQ(milliseconds(2084), LineTime(1000, 4800));
  EXPECT_EQ(milliseconds(0), LineTime(1000, 0));
}

}  // namespace
}  // namespace t7366
