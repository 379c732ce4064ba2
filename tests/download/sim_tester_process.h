// Starts the simulated tester (a fresh line per test) and waits until its
// line is up, reads what it received, and takes it down again.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace t7366::test {

class SimTester {
 public:
  // Starts `SIM_TESTER_PATH --dir <fresh dir> args...` and waits for READY.
  explicit SimTester(const std::vector<std::string>& args = {}) {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("t7366-line-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::vector<std::string> argv_text = {SIM_TESTER_PATH, "--dir", dir_.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line tells where the port is.
    std::string text;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      pollfd in{out[0], POLLIN, 0};
      if (::poll(&in, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (text.starts_with("READY ") && text.find('\n') != std::string::npos) {
      port_ = text.substr(6, text.find('\n') - 6);
    }
  }
  ~SimTester() {
    Stop();
    std::filesystem::remove_all(dir_);
  }
  SimTester(const SimTester&) = delete;
  SimTester& operator=(const SimTester&) = delete;

  bool ready() const { return !port_.empty(); }
  // The device the program under test opens.
  const std::string& port() const { return port_; }
  std::string dir() const { return dir_.string(); }

  std::string Received() const {
    std::ifstream in(dir_ / "received", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Waits until the tester received `size` bytes (or the time is up).
  std::string WaitForReceived(std::size_t size, std::chrono::milliseconds limit) const {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    std::string received = Received();
    while (received.size() < size && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      received = Received();
    }
    return received;
  }
  // Whether the tester ended by itself (after an unplug).
  bool Exited() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    return pid_ <= 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  std::filesystem::path dir_;
  std::string port_;
  pid_t pid_ = -1;
};

}  // namespace t7366::test
