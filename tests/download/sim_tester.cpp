// A simulated tester at the far end of a serial line, for tests without
// hardware. It starts its own pair of linked pseudo terminals with socat:
//   DIR/port    the program under test opens this one, as it would a serial
//               port; it is left in the system's default (cooked) mode, so
//               the program must set the line up itself;
//   DIR/tester  the tester's end, raw.
// Every byte that arrives is appended to DIR/received at once. When the pair
// is ready it prints "READY DIR/port" on standard output.
//
// Options:
//   --dir DIR          where the links and the record go (required)
//   --baud N           read no faster than N baud, 10 bits a byte (default:
//                      as fast as the bytes come)
//   --answer TEXT      answer each received line with TEXT and CR LF
//   --stop-after N     stop reading after N bytes (a tester that hangs)
//   --unplug-after N   after N bytes, remove the line (the adapter is pulled
//                      out: the program's end sees the device vanish) and exit
//   --max-seconds S    end after S seconds at the latest (default 120)
// SIGTERM or SIGINT ends it; the line is always taken down on exit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

struct Options {
  std::string dir;
  long baud = 0;
  std::string answer;
  bool answering = false;
  long long stop_after = -1;
  long long unplug_after = -1;
  double max_seconds = 120;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "sim_tester: %s\n", what.c_str());
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) Fail("option " + arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--dir") {
      options.dir = value;
    } else if (arg == "--baud") {
      options.baud = std::stol(value);
    } else if (arg == "--answer") {
      options.answer = value;
      options.answering = true;
    } else if (arg == "--stop-after") {
      options.stop_after = std::stoll(value);
    } else if (arg == "--unplug-after") {
      options.unplug_after = std::stoll(value);
    } else if (arg == "--max-seconds") {
      options.max_seconds = std::stod(value);
    } else {
      Fail("unknown option " + arg);
    }
  }
  if (options.dir.empty()) Fail("--dir is required");
  return options;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;  // follows the link to the terminal
}

pid_t StartLine(const std::string& port, const std::string& tester, const std::string& log) {
  const std::string first = "pty,link=" + port;
  const std::string second = "pty,rawer,echo=0,link=" + tester;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) Fail(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    // The line never outlives the tester.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log_fd >= 0) ::dup2(log_fd, 2);
    ::execlp("socat", "socat", "-d", "-d", first.c_str(), second.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

void TakeDown(pid_t line) {
  if (line <= 0) return;
  ::kill(line, SIGTERM);
  int status = 0;
  while (::waitpid(line, &status, 0) < 0 && errno == EINTR) {
  }
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  const std::string port = options.dir + "/port";
  const std::string tester = options.dir + "/tester";
  const pid_t line = StartLine(port, tester, options.dir + "/socat.log");

  // Wait until both ends exist (socat makes the links before it starts).
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  while (!(Exists(port) && Exists(tester))) {
    int status = 0;
    if (::waitpid(line, &status, WNOHANG) == line) Fail("socat ended before the line was ready");
    if (Clock::now() > give_up || g_stop) {
      TakeDown(line);
      Fail("the line did not come up within 10 s");
    }
    ::usleep(2000);
  }
  const int fd = ::open(tester.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    TakeDown(line);
    Fail("cannot open " + tester + ": " + std::strerror(errno));
  }
  termios raw{};
  if (::tcgetattr(fd, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  const std::string record_path = options.dir + "/received";
  const int record = ::open(record_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (record < 0) {
    TakeDown(line);
    Fail("cannot create " + record_path);
  }
  std::printf("READY %s\n", port.c_str());
  std::fflush(stdout);

  const Clock::time_point start = Clock::now();
  const double bytes_per_second = static_cast<double>(options.baud) / 10.0;
  // A UART holds a few bytes; more than that is not read ahead of the pace.
  const double kMaxCredit = 16;
  double credit = 0;
  Clock::time_point last = start;
  long long received = 0;
  std::string line_text;
  char buffer[65536];
  while (!g_stop) {
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - start).count() > options.max_seconds) break;
    if (options.stop_after >= 0 && received >= options.stop_after) {
      ::usleep(20000);  // hangs: takes nothing more
      continue;
    }
    long long wanted = static_cast<long long>(sizeof buffer);
    if (bytes_per_second > 0) {
      credit = std::min(kMaxCredit, credit + std::chrono::duration<double>(now - last).count() *
                                                 bytes_per_second);
      last = now;
      if (credit < 1) {
        const auto wait_us = static_cast<useconds_t>((1 - credit) / bytes_per_second * 1e6) + 1;
        ::usleep(wait_us);
        continue;
      }
      wanted = static_cast<long long>(credit);
    }
    for (const long long limit : {options.stop_after, options.unplug_after}) {
      if (limit >= 0) wanted = std::min(wanted, limit - received);
    }
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, 20) <= 0) continue;
    const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(wanted));
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      break;  // the line went away
    }
    if (bytes_per_second > 0) credit -= static_cast<double>(n);
    WriteAll(record, buffer, static_cast<std::size_t>(n));
    received += n;
    if (options.answering) {
      for (ssize_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (c != '\r' && c != '\n') {
          line_text += c;
        } else if (!line_text.empty()) {
          const std::string reply = options.answer + "\r\n";
          WriteAll(fd, reply.data(), reply.size());
          line_text.clear();
        }
      }
    }
    if (options.unplug_after >= 0 && received >= options.unplug_after) break;
  }
  ::close(record);
  TakeDown(line);
  ::close(fd);
  return 0;
}
