// The transfer's own cost: a 5 MB script sent over a pseudo terminal through
// the QSerialPort link and the event loop, with the far end read by a peer
// thread at a steady pace. Reported: the sender's CPU time (the goal is under
// 2 s), the wall time, and how often the peer found the line empty before the
// whole script had arrived (a gap between chunks; the goal is none).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <thread>

#include "download/qt/qt_serial_link.h"
#include "download/qt/transfer_runner.h"

namespace t7366 {
namespace {

constexpr std::size_t kScriptSize = 5 * 1024 * 1024;

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Script() {
  std::string bytes(kScriptSize, '\0');
  std::mt19937 random(7366);
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The far end: takes up to `per_read` bytes every `period`, and counts the
// reads that found nothing although more was to come.
struct Peer {
  int master = -1;
  std::size_t expected = 0;
  std::size_t per_read = 0;
  std::chrono::microseconds period{0};
  std::size_t received = 0;
  long reads = 0;
  long empty_reads = 0;
  double cpu_seconds = 0;

  void Run() {
    std::string buffer(per_read, '\0');
    pollfd in{master, POLLIN, 0};
    while (::poll(&in, 1, 10000) == 0) {
    }
    // The pace starts with the first byte.
    auto next = std::chrono::steady_clock::now();
    while (received < expected) {
      if (period.count() == 0 && ::poll(&in, 1, 10000) <= 0) break;
      const ssize_t n = ::read(master, buffer.data(), per_read);
      ++reads;
      if (n > 0) {
        received += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        break;
      } else {
        ++empty_reads;
      }
      if (period.count() > 0) {
        next += period;
        std::this_thread::sleep_until(next);
      }
    }
    cpu_seconds = ThreadCpuSeconds();
  }
};

void BM_SendFiveMegabytesOverAPty(benchmark::State& state) {
  const std::string script = Script();
  const auto per_read = static_cast<std::size_t>(state.range(0));
  const std::chrono::microseconds period(state.range(1));
  for (auto _ : state) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
      state.SkipWithError("no pseudo terminal");
      return;
    }
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, O_NONBLOCK);

    QtSerialLink link;
    if (!link.Open(name, {38400, FlowControl::kNone}).ok()) {
      state.SkipWithError("the link cannot open the pseudo terminal");
      return;
    }
    ::close(slave);

    Peer peer;
    peer.master = master;
    peer.expected = script.size();
    peer.per_read = per_read;
    peer.period = period;
    std::thread reader([&peer] { peer.Run(); });

    const double cpu_before = ProcessCpuSeconds();
    const auto wall_before = std::chrono::steady_clock::now();
    TransferRunner runner(link, {1, name}, script, TransferConfig{});
    QEventLoop loop;
    QObject::connect(&runner, &TransferRunner::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    runner.Start();
    loop.exec();
    reader.join();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    const double sender_cpu = ProcessCpuSeconds() - cpu_before - peer.cpu_seconds;
    link.Close();
    ::close(master);

    if (!runner.Result().ok() || peer.received != script.size()) {
      state.SkipWithError(("the transfer failed: " + runner.Result().message).c_str());
      return;
    }
    state.SetIterationTime(sender_cpu);
    state.counters["sender_cpu_s"] = sender_cpu;
    state.counters["wall_s"] = wall;
    state.counters["MB_per_s"] = static_cast<double>(script.size()) / wall / 1e6;
    state.counters["peer_reads"] = static_cast<double>(peer.reads);
    state.counters["empty_reads"] = static_cast<double>(peer.empty_reads);
    if (sender_cpu > 2.0) state.SkipWithError("the sender needed more than 2 s of CPU");
  }
}
// Peer paces: as fast as the bytes come (the sender's own limit), and a
// steady 4 KB per millisecond (about 4 MB/s, a hundred times the fastest
// serial line).
BENCHMARK(BM_SendFiveMegabytesOverAPty)
    ->Args({65536, 0})
    ->Args({4096, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
