// The QSerialPort link and the transfer runner against the simulated tester
// on a fresh pair of pseudo terminals per case.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "download/download_messages.h"
#include "download/port_share.h"
#include "download/qt/qt_serial_link.h"
#include "download/qt/transfer_runner.h"
#include "download/sim_tester_process.h"

namespace t7366 {
namespace {

using std::chrono::milliseconds;
using test::SimTester;

// Runs the event loop until `done` or the time is up.
template <typename Done>
bool RunUntil(Done done, milliseconds limit) {
  // Each pass runs a nested event loop for about 5 ms, so queued signals from the link and the
  // runner are delivered between checks of done. A condition that is already true returns at once
  // without running the loop. The limit is checked only between passes, so a wait can run past it
  // by one slice plus the time done() takes.
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// Every byte value, over and over.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  // Worked values: i = 1 gives 131, and i = 2 gives 262 & 0xFF = 6. Because 131 is odd, any 256
  // consecutive i inside one block give all 256 values. Adding i / 256 shifts each block by one,
  // so neighbouring blocks are not identical and a dropped or repeated block shows up in the
  // comparison.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

// Adds the user and system CPU time of the whole process, including its threads. The tests take
// the difference across an idle second, so a loop that keeps waking on a dead port shows up as CPU
// used.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The 15 s default keeps the stall path out of every test except the one that passes 600 ms.
TransferConfig Config(int baud, milliseconds stall = milliseconds(15000)) {
  TransferConfig config;
  config.baud_rate = baud;
  config.stall_timeout = stall;
  return config;
}

// Each rate gets a fresh tester that reads at that pace. The port is taken through PortShare for
// the download user, and the test checks the runner's own message and that the tester's record
// equals the payload byte for byte. Release must leave the link closed.
TEST(SerialLinkTest, TheTesterReceivesTheFileByteForByteAtEachBaudRate) {
  // Small files for slow rates: the tester reads at the line's pace.
  const std::pair<int, std::size_t> cases[] = {
      {38400, 6000}, {19200, 3000}, {9600, 1500}, {4800, 700}};
  // The tester reads 10 bits per byte, so 6000 bytes at 38400 baud take about 1.56 s. Halving the
  // size with the rate keeps every case near that time: 1500 bytes at 9600 baud also take about
  // 1.56 s, and 700 bytes at 4800 baud take about 1.46 s.
  for (const auto& [baud, size] : cases) {
    SCOPED_TRACE(baud);
    SimTester tester({"--baud", std::to_string(baud)});
    ASSERT_TRUE(tester.ready());
    QtSerialLink link;
    PortShare share(link);
    const SerialPortId port{1, tester.port()};
    const PortOpenResult open =
        share.Acquire(PortUser::kDownload, port, {baud, FlowControl::kNone});
    ASSERT_TRUE(open.ok()) << open.message;
    const std::string payload = Payload(size);
    TransferRunner runner(link, port, payload, Config(baud));
    bool finished = false;
    QObject::connect(&runner, &TransferRunner::finished, [&] { finished = true; });
    runner.Start();
    // Waiting for finished covers only the sending side. The tester's record is awaited separately
    // below, with the line time as its budget.
    ASSERT_TRUE(RunUntil([&] { return finished; }, milliseconds(10000)));
    const TransferResult result = runner.Result();
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(SentMessage(port, size, baud), result.message);
    const milliseconds line_time = LineTime(size, baud);
    // WaitForReceived rereads the record file every 10 ms. If it is still short when the limit
    // passes, the shorter content is returned, and its size appears in the failure message below.
    const std::string received = tester.WaitForReceived(size, line_time + milliseconds(5000));
    EXPECT_TRUE(received == payload) << "received " << received.size() << " of " << size;
    // The download user is the only holder, so releasing it is expected to close the link.
    share.Release(PortUser::kDownload);
    EXPECT_FALSE(link.IsOpen());
  }
}

// The tester stops reading after 1000 bytes, so the bytes sent soon stop growing. since_progress
// restarts only when the sent count actually changes, so a progress signal without new bytes does
// not reset it. The stall signal should then arrive about 600 ms after the last real progress.
TEST(SerialLinkTest, ATesterThatStopsReadingIsReportedAfterTheStallTimeout) {
  SimTester tester({"--stop-after", "1000"});
  ASSERT_TRUE(tester.ready());
  QtSerialLink link;
  const SerialPortId port{2, tester.port()};
  ASSERT_TRUE(link.Open(port.device, {19200, FlowControl::kNone}).ok());
  // More than the line's buffers hold.
  const std::size_t size = 256 * 1024;
  // 256 KiB is far more than the pseudo-terminal buffers hold, so writing blocks once the tester
  // hangs.
  TransferRunner runner(link, port, Payload(size), Config(19200, milliseconds(600)));
  QElapsedTimer since_progress;
  bool stalled = false;
  std::size_t last_sent = 0;
  QObject::connect(&runner, &TransferRunner::progressed, [&] {
    if (runner.Progress().sent != last_sent) {
      last_sent = runner.Progress().sent;
      since_progress.start();
    }
  });
  QObject::connect(&runner, &TransferRunner::stalled, [&] { stalled = true; });
  since_progress.start();
  runner.Start();
  ASSERT_TRUE(RunUntil([&] { return stalled; }, milliseconds(10000)));
  const qint64 waited = since_progress.elapsed();
  // The lower bound is 590 rather than 600 to allow for timer granularity between the runner's
  // clock and this one. The upper bound of 3000 caps the lateness.
  EXPECT_GE(waited, 590);
  EXPECT_LT(waited, 3000);
  EXPECT_EQ(TransferState::kStalled, runner.state());
  const std::string question = runner.StallQuestion();
  EXPECT_TRUE(question.starts_with("The tester is not accepting data on COM2 (" + tester.port() +
                                   "): nothing was sent for "))
      << question;
  EXPECT_LT(runner.Progress().sent, size);

  // Cancelling while stalled is expected to report kNotAccepted, not kCancelled, and to leave
  // nothing queued in the link.
  runner.Cancel();
  const TransferResult result = runner.Result();
  EXPECT_EQ(TransferOutcome::kNotAccepted, result.outcome);
  EXPECT_NE(std::string::npos,
            result.message.find("The download stopped after " + std::to_string(result.sent) +
                                " of 262144 bytes. The tester now holds an incomplete script."))
      << result.message;
  EXPECT_EQ(0u, link.QueuedBytes());
}

// An adapter pulled out during the transfer: the message says so, the port
// is closed, and the program does not spin on the dead port afterwards.
TEST(SerialLinkTest, ATesterThatVanishesEndsTheTransferAndThePortGoesQuiet) {
  // After 3000 bytes the tester removes the line and exits. The link must close itself and record
  // a fault, and the runner must report the loss with the device named.
  SimTester tester({"--unplug-after", "3000"});
  ASSERT_TRUE(tester.ready());
  QtSerialLink link;
  const SerialPortId port{3, tester.port()};
  ASSERT_TRUE(link.Open(port.device, {38400, FlowControl::kNone}).ok());
  TransferRunner runner(link, port, Payload(256 * 1024), Config(38400));
  bool finished = false;
  QObject::connect(&runner, &TransferRunner::finished, [&] { finished = true; });
  runner.Start();
  ASSERT_TRUE(RunUntil([&] { return finished; }, milliseconds(10000)));
  const TransferResult result = runner.Result();
  EXPECT_EQ(TransferOutcome::kConnectionLost, result.outcome);
  EXPECT_EQ("The connection to COM3 (" + tester.port() +
                ") was lost during the download (the device was removed) after " +
                std::to_string(result.sent) +
                " of 262144 bytes. The tester now holds an incomplete script.",
            result.message);
  EXPECT_FALSE(link.IsOpen());
  ASSERT_TRUE(link.Fault().has_value());

  // Less than 0.2 CPU seconds over one idle second means the closed port does not keep waking the
  // event loop.
  const double before = ProcessCpuSeconds();
  // The condition is never true, so this just runs the event loop for the whole second. The false
  // return is ignored.
  RunUntil([] { return false; }, milliseconds(1000));
  const double used = ProcessCpuSeconds() - before;
  EXPECT_LT(used, 0.2) << "CPU seconds in one idle second after the unplug";
}

// The same with no transfer running, as in a terminal session: the link
// alone notices the device is gone and closes the port.
TEST(SerialLinkTest, AnIdlePortWhoseDeviceVanishesIsClosed) {
  // "hello" is exactly 5 bytes, so this write alone triggers the unplug, with no runner involved.
  SimTester tester({"--unplug-after", "5"});
  ASSERT_TRUE(tester.ready());
  QtSerialLink link;
  bool signalled = false;
  QObject::connect(&link, &QtSerialLink::activity, [&] { signalled = true; });
  ASSERT_TRUE(link.Open(tester.port(), {19200, FlowControl::kNone}).ok());
  ASSERT_TRUE(link.Write("hello").ok());
  // Exited reaps the tester once it ends by itself after the unplug.
  ASSERT_TRUE(RunUntil([&] { return tester.Exited(); }, milliseconds(5000)));

  const double before = ProcessCpuSeconds();
  RunUntil([] { return false; }, milliseconds(1000));
  const double used = ProcessCpuSeconds() - before;
  EXPECT_LT(used, 0.2) << "CPU seconds in the second after the unplug";
  EXPECT_FALSE(link.IsOpen());
  EXPECT_TRUE(signalled);
  ASSERT_TRUE(link.Fault().has_value());
  // The removal must come out as an I/O fault carrying that exact detail text, and the activity
  // signal must have fired.
  EXPECT_EQ(LinkFault::kIo, link.Fault()->fault);
  EXPECT_EQ("the device was removed", link.Fault()->detail);
}

// Cancel must report the bytes sent, expect nothing left queued in the link, and leave the port
// open with its holder until Release.
TEST(SerialLinkTest, CancelSaysHowManyBytesWereSentAndDropsTheRest) {
  SimTester tester({"--baud", "9600"});
  ASSERT_TRUE(tester.ready());
  QtSerialLink link;
  PortShare share(link);
  const SerialPortId port{1, tester.port()};
  ASSERT_TRUE(share.Acquire(PortUser::kDownload, port, {9600, FlowControl::kNone}).ok());
  const std::size_t size = 256 * 1024;
  TransferRunner runner(link, port, Payload(size), Config(9600));
  runner.Start();
  ASSERT_TRUE(RunUntil([&] { return runner.Progress().sent > 2000; }, milliseconds(10000)));
  runner.Cancel();
  const TransferResult result = runner.Result();
  EXPECT_EQ(TransferOutcome::kCancelled, result.outcome);
  EXPECT_GT(result.sent, 2000u);
  EXPECT_LT(result.sent, size);
  EXPECT_EQ(CancelledMessage(port, result.sent, size), result.message);
  EXPECT_EQ(0u, link.QueuedBytes());
  // The port stays with its holder until released.
  EXPECT_TRUE(link.IsOpen());
  share.Release(PortUser::kDownload);
  EXPECT_FALSE(link.IsOpen());
  // What the tester got is a prefix of the file, no more than was sent.
  const std::string received = tester.Received();
  // sent counts the bytes the link accepted, while the tester reads at its 9600-baud pace. The
  // record may therefore be shorter than sent, but never longer.
  EXPECT_LE(received.size(), result.sent);
  EXPECT_TRUE(Payload(size).starts_with(received));
}

// The tester answers each completed line with OK and CR LF. The loop collects reads until those 4
// bytes have arrived.
TEST(SerialLinkTest, ACommandLineGetsTheTestersAnswerAndNothingIsEchoed) {
  SimTester tester({"--answer", "OK"});
  ASSERT_TRUE(tester.ready());
  QtSerialLink link;
  ASSERT_TRUE(link.Open(tester.port(), {19200, FlowControl::kNone}).ok());
  ASSERT_TRUE(link.Write("*IDN?\r\n").ok());
  std::string answer;
  RunUntil(
      [&] {
        // Reading inside the predicate drains the port between event-loop passes.
        answer += link.ReadAvailable();
        return answer.size() >= 4;
      },
      milliseconds(5000));
  EXPECT_EQ("OK\r\n", answer);
  // The port was made raw: the answer is not echoed back to the tester.
  RunUntil([] { return false; }, milliseconds(200));
  EXPECT_EQ("*IDN?\r\n", tester.Received());
  link.Close();
}

TEST(SerialLinkTest, OpenFailuresAreToldApart) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  // received is a regular file that the tester writes in its own folder. Both it and the folder
  // itself must be refused as not a serial port, while a path that does not exist counts as
  // missing.
  const std::string not_a_port = tester.dir() + "/received";
  struct Case {
    std::string device;
    LinkFault fault;
  };
  const Case cases[] = {
      {tester.dir() + "/no-such-device", LinkFault::kMissing},
      {not_a_port, LinkFault::kNotSerialPort},
      {tester.dir(), LinkFault::kNotSerialPort},
  };
  for (const Case& c : cases) {
    QtSerialLink link;
    const LinkResult open = link.Open(c.device, {19200, FlowControl::kNone});
    ASSERT_FALSE(open.ok()) << c.device;
    EXPECT_EQ(c.fault, open.error->fault) << c.device << ": " << open.error->detail;
    EXPECT_FALSE(link.IsOpen());
  }

  // A port another program holds.
  QtSerialLink holder;
  // The first link holds the port, so the second one, opened through PortShare, must fail as busy
  // with a message naming COM4 and the device. Once the holder closes, the same Acquire succeeds,
  // so a busy result does not linger.
  ASSERT_TRUE(holder.Open(tester.port(), {19200, FlowControl::kNone}).ok());
  QtSerialLink second;
  PortShare share(second);
  const PortOpenResult busy =
      share.Acquire(PortUser::kDownload, {4, tester.port()}, {19200, FlowControl::kNone});
  ASSERT_FALSE(busy.ok());
  EXPECT_EQ(LinkFault::kBusy, busy.error->fault) << busy.error->detail;
  EXPECT_EQ("The serial port COM4 (" + tester.port() +
                ") is in use by another program. Close that program and try again.",
            busy.message);
  holder.Close();
  EXPECT_TRUE(
      share.Acquire(PortUser::kDownload, {4, tester.port()}, {19200, FlowControl::kNone}).ok());
}

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  // The application object lives for the whole run, which the nested QEventLoop and the QTimer
  // calls in RunUntil rely on.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
