#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace t7366 {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string TemporarySibling(const std::string& path) {
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".~%012llx.tmp",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFULL));
  return path + suffix;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
  ReadResult result;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.failure = ReadFailure::kNotFound;
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.failure = ReadFailure::kNotRegular;
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < result.bytes.size()) {
    const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.failure = ReadFailure::kReadError;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  result.bytes.resize(done);
  return result;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::optional<WriteFailure> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                                  const WriteLimiter& limiter) {
  struct stat old_info {};
  const bool had_old = ::stat(path.c_str(), &old_info) == 0;
  if (had_old && (S_ISDIR(old_info.st_mode) || ::access(path.c_str(), W_OK) != 0)) {
    return WriteFailure::kCannotCreate;
  }
  if (path.empty() || path.back() == '/') return WriteFailure::kCannotCreate;

  const std::string temp = TemporarySibling(path);
  const mode_t mode = had_old ? (old_info.st_mode & 07777) : 0666;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.get() < 0) return WriteFailure::kCannotCreate;
  // The umask applies at creation; an old file's permissions are kept as they were.
  if (had_old) (void)::fchmod(fd.get(), mode);

  auto fail = [&]() {
    fd.Close();
    ::unlink(temp.c_str());
    return WriteFailure::kWriteError;
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t wanted = bytes.size() - done;
    if (wanted > (1U << 20)) wanted = 1U << 20;
    std::size_t allowed = wanted;
    if (limiter) allowed = limiter(done, wanted);
    if (allowed > 0) {
      const ssize_t n = ::write(fd.get(), bytes.data() + done, allowed);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail();
      done += static_cast<std::size_t>(n);
    }
    if (allowed < wanted) return fail();
  }
  if (::fsync(fd.get()) != 0) return fail();
  if (!fd.Close()) {
    ::unlink(temp.c_str());
    return WriteFailure::kWriteError;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return WriteFailure::kWriteError;
  }
  // Make the rename itself durable.
  Fd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
  return std::nullopt;
}

}  // namespace t7366
