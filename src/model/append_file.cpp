#include "model/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace t7366 {

AppendFile::~AppendFile() {
  Close();
}

std::optional<std::string> AppendFile::Start(const std::string& path) {
  Close();
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return "Cannot write " + path + ": " +
           (S_ISDIR(info.st_mode) ? std::string("it is a folder")
                                  : std::string("it is not a regular file"));
  }
  if (const WriteResult emptied = WriteFileSafely(path, {}); !emptied.ok()) {
    return DescribeWriteFailure(path, emptied);
  }
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return "Cannot write " + path + ": " + ErrorText(errno);
  descriptor_ = descriptor;
  path_ = path;
  size_ = 0;
  unsynced_ = false;
  return std::nullopt;
}

int AppendFile::Append(std::string_view bytes) {
  if (descriptor_ < 0) return EBADF;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t wanted = bytes.size() - done;
    const std::size_t allowed = limiter ? std::min(limiter(size_, wanted), wanted) : wanted;
    if (allowed > 0) {
      const ssize_t n = ::write(descriptor_, bytes.data() + done, allowed);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return ENOSPC;
      done += static_cast<std::size_t>(n);
      size_ += static_cast<unsigned long long>(n);
      unsynced_ = true;
    }
    if (allowed < wanted) return ENOSPC;
  }
  return 0;
}

int AppendFile::Sync() {
  if (descriptor_ < 0 || !unsynced_) return 0;
  if (::fdatasync(descriptor_) != 0) return errno;
  unsynced_ = false;
  return 0;
}

void AppendFile::Close() {
  if (descriptor_ < 0) return;
  (void)Sync();
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace t7366
