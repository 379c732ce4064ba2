// Runs a piece of a test in a child process: as an unprivileged user (file
// permissions do not bind root, and CI runs as root), in a mount namespace of
// its own, or under a time limit for code that could block. The child
// reports back through a pipe as text.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace t7366::test {

// The user a test switches to for permission checks when it runs as root.
inline constexpr uid_t kOtherUser = 65534;

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

struct ChildOutcome {
  bool finished = false;  // false: killed at the time limit
  std::string text;       // what the body returned
};

struct ChildOptions {
  bool as_other_user = false;  // switch to kOtherUser (only when root)
  int seconds = 30;
};

// Runs `body` in a forked child and returns its text. The body must not use
// the test framework's assertions; it says what went wrong in its text.
inline ChildOutcome RunInChild(const std::function<std::string()>& body,
                               const ChildOptions& options = {}) {
  int fds[2];
  if (::pipe(fds) != 0) return {true, "pipe failed"};
  const pid_t pid = ::fork();
  if (pid < 0) return {true, "fork failed"};
  if (pid == 0) {
    ::close(fds[0]);
    std::string text;
    if (options.as_other_user && RunningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) {
      text = "cannot switch to user " + std::to_string(kOtherUser);
    } else {
      text = body();
    }
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildOutcome outcome;
  outcome.finished = true;
  pollfd wait{fds[0], POLLIN, 0};
  char buffer[4096];
  for (;;) {
    const int ready = ::poll(&wait, 1, options.seconds * 1000);
    if (ready == 0) {
      outcome.finished = false;
      ::kill(pid, SIGKILL);
      break;
    }
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ready < 0 ? -1 : ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return outcome;
}

// In a child: a small tmpfs of `bytes` over `folder`, in a mount namespace
// of the child's own so that nothing outside sees it. "" on success, else why
// it cannot be had here.
inline std::string MountSmallDisk(const std::string& folder, std::size_t bytes) {
  if (!RunningAsRoot()) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("no user namespace: ") + std::strerror(errno);
    }
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return std::string("no mount namespace: ") + std::strerror(errno);
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make mounts private: ") + std::strerror(errno);
  }
  const std::string data = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, data.c_str()) != 0) {
    return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace t7366::test
