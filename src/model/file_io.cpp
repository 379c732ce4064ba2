#include "model/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>

namespace t7366 {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now; false (errno set) when closing reported an error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Chunks of at most this many bytes are written at a time.
constexpr std::size_t kChunk = std::size_t{1} << 20;

ReadResult ReadFailed(ReadFailure failure, int error) {
  ReadResult result;
  result.failure = failure;
  result.error = error;
  return result;
}

ReadFailure ReadFailureOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ReadFailure::kNotFound;
    case EACCES:
    case EPERM:
      return ReadFailure::kNoPermission;
    case EISDIR:
      return ReadFailure::kFolder;
    case ENOMEM:
      return ReadFailure::kOutOfMemory;
    default:
      return ReadFailure::kReadError;
  }
}

// Refuses what is not a regular file of at most `limit` bytes.
std::optional<ReadFailure> CheckReadable(const struct stat& info, std::size_t limit) {
  if (S_ISDIR(info.st_mode)) return ReadFailure::kFolder;
  if (!S_ISREG(info.st_mode)) return ReadFailure::kNotRegular;
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) {
    return ReadFailure::kTooLarge;
  }
  return std::nullopt;
}

std::string SpecialFileKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string Megabytes(unsigned long long bytes) {
  return std::to_string((bytes + (1ULL << 20) - 1) >> 20) + " MB";
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names, symbolic links followed one by one, so that the
// temporary file can be put beside it. A chain that ends in a missing file
// gives that file, to be created.
std::string ResolveLinks(const std::string& path, int& error) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    target.resize(static_cast<std::size_t>(n));
    if (target.empty()) {
      error = ENOENT;
      return {};
    }
    current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
  }
  error = ELOOP;
  return {};
}

// Writes `bytes` at offset `base` on (or at the descriptor's position when
// not positional). Returns 0 or the errno; a limiter that allows fewer bytes
// than wanted makes it ENOSPC.
int WriteAll(int fd, std::string_view bytes, const WriteLimiter& limiter, bool positional,
             std::size_t base = 0) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t wanted = std::min(bytes.size() - done, kChunk);
    const std::size_t allowed = limiter ? std::min(limiter(base + done, wanted), wanted) : wanted;
    if (allowed > 0) {
      const ssize_t n =
          positional ? ::pwrite(fd, bytes.data() + done, allowed, static_cast<off_t>(base + done))
                     : ::write(fd, bytes.data() + done, allowed);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return ENOSPC;
      done += static_cast<std::size_t>(n);
    }
    if (allowed < wanted) return ENOSPC;
  }
  return 0;
}

// Copies the first `size` bytes of one file to the same offsets of another.
int CopyContent(int from, int to, std::size_t size, const WriteLimiter& limiter) {
  std::string buffer;
  try {
    buffer.resize(std::min(size, kChunk));
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  std::size_t done = 0;
  while (done < size) {
    const std::size_t wanted = std::min(buffer.size(), size - done);
    const ssize_t n = ::pread(from, buffer.data(), wanted, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;  // the file shrank while it was copied
    const std::size_t got = static_cast<std::size_t>(n);
    if (const int error = WriteAll(to, std::string_view(buffer.data(), got), limiter, true, done)) {
      return error;
    }
    done += got;
  }
  return 0;
}

unsigned long long RandomBits() {
  unsigned long long value = 0;
  if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
  std::random_device device;
  return (static_cast<unsigned long long>(device()) << 32) ^ device();
}

constexpr std::string_view kTemporaryMark = ".~t7366-";

// A fresh name beside `name`: as much of the name as fits, then the mark,
// 16 random hex digits and the extension, within the folder's name limit.
std::string TemporaryName(std::string_view name, std::string_view extension, long name_max) {
  char random[17];
  std::snprintf(random, sizeof random, "%016llx", RandomBits());
  std::string suffix(kTemporaryMark);
  suffix += random;
  suffix += '.';
  suffix += extension;
  const std::size_t limit = static_cast<std::size_t>(std::max(name_max, 0L));
  const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
  return std::string(name.substr(0, room)) + suffix;
}

bool FolderRefused(int error) {
  return error == EACCES || error == EPERM;
}

// The file to be written, found beside its folder.
struct Target {
  std::string path;  // links followed
  std::string name;  // within its folder
  Fd dir;
  long name_max = 255;
  bool exists = false;
  struct stat info {};
};

struct Temporary {
  Fd fd;
  std::string name;  // empty while the file has no name
};

int CreateNamed(const Target& target, std::string_view extension, mode_t mode, int access,
                Temporary& out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = TemporaryName(target.name, extension, target.name_max);
    const int fd = ::openat(target.dir.get(), name.c_str(),
                            access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      out.fd.reset(fd);
      out.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

bool UnnamedFilesUsable() {
  // Naming an unnamed file goes through its /proc/self/fd link.
  return ::access("/proc/self/fd", X_OK) == 0;
}

int CreateTemporary(const Target& target, const WriteOptions& options, mode_t mode, Temporary& temp,
                    bool& taken) {
  const int dir = target.dir.get();
  if (!options.temporary_name.empty()) {
    const std::string name(options.temporary_name);
    struct stat info {};
    if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      // A stale file of an interrupted save goes; anything else stays.
      if (!S_ISREG(info.st_mode)) {
        taken = true;
        return EEXIST;
      }
      if (::unlinkat(dir, name.c_str(), 0) != 0) {
        const int error = errno;
        taken = !FolderRefused(error);
        return error;
      }
    }
    const int fd =
        ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      taken = errno == EEXIST;
      return errno;
    }
    temp.fd.reset(fd);
    temp.name = name;
    return 0;
  }
  if (options.unnamed_temporary && UnnamedFilesUsable()) {
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      temp.fd.reset(fd);
      return 0;
    }
    // Kernels and file systems without unnamed files say so in these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  return CreateNamed(target, "tmp", mode, O_WRONLY, temp);
}

// Gives the new file the old one's owner, group and mode; false when the
// process may not.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After the owner: a change of owner clears the set-id bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Puts the written temporary file in the target's place. A name given to an
// unnamed file on the way is left in `temp.name` for the caller to remove.
int Publish(const Target& target, Temporary& temp) {
  const int dir = target.dir.get();
  if (!temp.name.empty()) {
    if (!temp.fd.Close()) return errno;
    return ::renameat(dir, temp.name.c_str(), dir, target.name.c_str()) == 0 ? 0 : errno;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
  if (!target.exists) {
    if (::linkat(AT_FDCWD, self.c_str(), dir, target.name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  // A link never replaces a name: the file gets a temporary name first and
  // that is renamed over the old file.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = TemporaryName(target.name, "tmp", target.name_max);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(name);
      return ::renameat(dir, temp.name.c_str(), dir, target.name.c_str()) == 0 ? 0 : errno;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void SyncFolder(const Target& target) {
  (void)::fsync(target.dir.get());
}

// Removes temporary files of earlier saves into this folder that were killed
// before they finished: our own regular files of the temporary pattern, older
// than a day (a save in progress elsewhere is never that old).
void RemoveStaleTemporaries(const Target& target) {
  const int fd = ::openat(target.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  const time_t day_ago = ::time(nullptr) - 24 * 60 * 60;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporarySaveName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(target.dir.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= day_ago) continue;
    (void)::unlinkat(target.dir.get(), entry->d_name, 0);
  }
  ::closedir(dir);
}

WriteResult Failed(WriteResult result, WriteFailure failure, int error) {
  result.failure = failure;
  result.error = error;
  return result;
}

// Keeps SIGPIPE from ending the program while writing into a pipe whose
// reader goes away; the write then fails with EPIPE instead.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~SigpipeBlocked() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    if (!sigismember(&old_, SIGPIPE) && sigpending(&pending) == 0 &&
        sigismember(&pending, SIGPIPE)) {
      const timespec now{};
      (void)sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t old_;
};

// A device, named pipe or other special file takes the bytes as they are:
// replacing it would put a regular file in its place.
WriteResult WriteStraightInto(const std::string& path, std::string_view bytes,
                              const WriteOptions& options, WriteResult result) {
  // Without O_NONBLOCK, opening a pipe that nobody reads would wait forever.
  Fd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }
  // Swapped for a regular file since it was looked at: writing into it would
  // bypass every safety of a regular save.
  if (S_ISREG(info.st_mode)) return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }
  int error = 0;
  {
    const SigpipeBlocked guard;
    error = WriteAll(fd.get(), bytes, options.limiter, false);
  }
  // Pipes and character devices cannot be flushed (EINVAL); that is no failure.
  if (error == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL) error = errno;
  if (error == 0 && !fd.Close()) error = errno;
  if (error != 0) return Failed(std::move(result), WriteFailure::kWriteError, error);
  return result;
}

// Writes a regular file in its place, keeping its inode and so its links,
// owner, group and mode. The old content is kept first: in a backup copy
// beside the file where the folder allows one, else in memory; when the new
// content cannot be written whole, the old one is put back.
WriteResult WriteInPlace(const Target& target, std::string_view bytes, const WriteOptions& options,
                         WriteResult result) {
  bool readable = true;
  Fd file(::open(target.path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0 && errno == EACCES) {
    readable = false;
    file.reset(::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  }
  if (file.get() < 0) return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }
  if (!S_ISREG(info.st_mode)) return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  const auto old_size = static_cast<std::size_t>(info.st_size);

  Temporary backup;
  std::string kept;
  bool have_old = false;
  if (readable) {
    const int error = CreateNamed(target, "bak", info.st_mode & 0666, O_RDWR, backup);
    if (error == 0) {
      // The owner of the file can read its backup.
      (void)::fchown(backup.fd.get(), info.st_uid, info.st_gid);
      int copy_error = CopyContent(file.get(), backup.fd.get(), old_size, {});
      if (copy_error == 0 && ::fsync(backup.fd.get()) != 0) copy_error = errno;
      if (copy_error != 0) {
        // Nothing was changed yet: give up rather than write without a copy.
        (void)::unlinkat(target.dir.get(), backup.name.c_str(), 0);
        return Failed(std::move(result), WriteFailure::kWriteError, copy_error);
      }
      have_old = true;
    } else if (FolderRefused(error) || error == EROFS) {
      if (old_size <= kMaxFileBytes) {
        try {
          kept.resize(old_size);
          std::size_t done = 0;
          while (done < old_size) {
            const ssize_t n =
                ::pread(file.get(), kept.data() + done, old_size - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
          }
          have_old = done == old_size;
        } catch (const std::bad_alloc&) {
          kept = std::string();
        }
      }
    } else {
      return Failed(std::move(result), WriteFailure::kWriteError, error);
    }
  }

  int error = WriteAll(file.get(), bytes, options.limiter, true);
  if (error == 0 && ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (error == 0 && !file.Close()) error = errno;
  if (error == 0) {
    if (!backup.name.empty()) {
      (void)::unlinkat(target.dir.get(), backup.name.c_str(), 0);
      SyncFolder(target);
      RemoveStaleTemporaries(target);
    }
    return result;
  }

  result = Failed(std::move(result), WriteFailure::kWriteError, error);
  bool restored = false;
  if (have_old && file.get() >= 0) {
    const int undo = backup.fd.get() >= 0
                         ? CopyContent(backup.fd.get(), file.get(), old_size, options.undo_limiter)
                         : WriteAll(file.get(), kept, options.undo_limiter, true);
    restored = undo == 0 && ::ftruncate(file.get(), static_cast<off_t>(old_size)) == 0 &&
               ::fsync(file.get()) == 0;
  }
  if (restored) {
    if (!backup.name.empty()) (void)::unlinkat(target.dir.get(), backup.name.c_str(), 0);
  } else if (!backup.name.empty()) {
    result.old_content = OldContent::kInBackup;
    result.backup_path = DirectoryOf(target.path) + "/" + backup.name;
  } else {
    result.old_content = OldContent::kDamaged;
  }
  return result;
}

// A temporary file beside the target, renamed over it once it is written
// and flushed; the in-place write where that cannot keep the file as it was.
WriteResult Replace(const Target& target, std::string_view bytes, const WriteOptions& options,
                    WriteResult result) {
  const mode_t mode = target.exists ? (target.info.st_mode & 07777) : 0666;
  Temporary temp;
  bool taken = false;
  int error = CreateTemporary(target, options, mode, temp, taken);
  if (error != 0) {
    if (target.exists && FolderRefused(error) && !taken) {
      return WriteInPlace(target, bytes, options, std::move(result));
    }
    if (taken) {
      result.temporary_in_the_way =
          DirectoryOf(target.path) + "/" + std::string(options.temporary_name);
    }
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  const auto discard = [&] {
    temp.fd.Close();
    if (!temp.name.empty()) (void)::unlinkat(target.dir.get(), temp.name.c_str(), 0);
  };
  if (target.exists && !KeepOwnerAndMode(temp.fd.get(), target.info)) {
    discard();
    return WriteInPlace(target, bytes, options, std::move(result));
  }
  error = WriteAll(temp.fd.get(), bytes, options.limiter, true);
  if (error == 0 && ::fsync(temp.fd.get()) != 0) error = errno;
  if (error != 0) {
    discard();
    return Failed(std::move(result), WriteFailure::kWriteError, error);
  }
  error = Publish(target, temp);
  if (error != 0) {
    discard();
    // A sticky folder refuses to replace another user's file.
    if (target.exists && FolderRefused(error)) {
      return WriteInPlace(target, bytes, options, std::move(result));
    }
    return Failed(std::move(result), WriteFailure::kWriteError, error);
  }
  temp.fd.Close();
  SyncFolder(target);
  RemoveStaleTemporaries(target);
  return result;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t limit) {
  // Looked at before it is opened: opening a named pipe waits for a writer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ReadFailed(ReadFailureOf(errno), errno);
  if (const std::optional<ReadFailure> refused = CheckReadable(info, limit)) {
    ReadResult result = ReadFailed(*refused, *refused == ReadFailure::kTooLarge ? EFBIG : 0);
    result.mode = info.st_mode;
    result.size = static_cast<unsigned long long>(info.st_size);
    return result;
  }
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return ReadFailed(ReadFailureOf(errno), errno);
  // What was opened is what is read, whatever took the path's place meanwhile.
  if (::fstat(fd.get(), &info) != 0) return ReadFailed(ReadFailure::kReadError, errno);
  if (const std::optional<ReadFailure> refused = CheckReadable(info, limit)) {
    ReadResult result = ReadFailed(*refused, *refused == ReadFailure::kTooLarge ? EFBIG : 0);
    result.mode = info.st_mode;
    result.size = static_cast<unsigned long long>(info.st_size);
    return result;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return ReadFailed(ReadFailure::kReadError, errno);
  }

  ReadResult result;
  result.mode = info.st_mode;
  result.size = static_cast<unsigned long long>(info.st_size);
  try {
    // One byte more than the size shows a file that grew since; it may grow
    // up to the limit.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == result.bytes.size()) {
        if (done > limit) break;
        result.bytes.resize(std::min(std::max(done * 2, std::size_t{1} << 16), limit + 1));
      }
      const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return ReadFailed(ReadFailure::kReadError, errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done > limit) {
      ReadResult large = ReadFailed(ReadFailure::kTooLarge, EFBIG);
      large.mode = info.st_mode;
      large.size = done;
      return large;
    }
    result.bytes.resize(done);
    result.size = done;
  } catch (const std::bad_alloc&) {
    return ReadFailed(ReadFailure::kOutOfMemory, ENOMEM);
  }
  return result;
}

std::string DescribeReadFailure(const std::string& path, const ReadResult& result,
                                std::string_view kind) {
  const std::string what = std::string(kind);
  switch (result.failure.value_or(ReadFailure::kReadError)) {
    case ReadFailure::kFolder:
      return path + " is a folder, not a " + what;
    case ReadFailure::kNotRegular:
      return path + " is " + SpecialFileKind(result.mode) + ", not a " + what;
    case ReadFailure::kTooLarge:
      return path + " is too large for a " + what + ": " + Megabytes(result.size) +
             " (the limit is " + Megabytes(kMaxFileBytes) + ")";
    case ReadFailure::kOutOfMemory:
      return "Not enough memory to read " + path;
    case ReadFailure::kNotFound:
    case ReadFailure::kNoPermission:
    case ReadFailure::kReadError:
      break;
  }
  return "Cannot read " + path + ": " + ErrorText(result.error);
}

std::string ErrorText(int error) {
  // The program's messages are English; the system's texts follow the locale.
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  if (c_locale != locale_t{}) return ::strerror_l(error, c_locale);
  return "error " + std::to_string(error);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool WriteResult::WriteProtected() const {
  return failure.has_value() && target_existed &&
         (error == EACCES || error == EPERM || error == EROFS);
}

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                            const WriteOptions& options) {
  WriteResult result;
  if (path.empty()) return Failed(std::move(result), WriteFailure::kCannotCreate, ENOENT);
  if (path.back() == '/') return Failed(std::move(result), WriteFailure::kCannotCreate, EISDIR);

  // What opening the path would meet, links followed by the system (which
  // also knows links such as /dev/stdout that name an open file).
  struct stat followed {};
  if (::stat(path.c_str(), &followed) == 0) {
    result.target_existed = true;
    if (S_ISDIR(followed.st_mode)) {
      return Failed(std::move(result), WriteFailure::kCannotCreate, EISDIR);
    }
    if (!S_ISREG(followed.st_mode)) {
      return WriteStraightInto(path, bytes, options, std::move(result));
    }
  } else if (errno != ENOENT) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }

  int error = 0;
  Target target;
  target.path = ResolveLinks(path, error);
  if (error != 0) return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  target.exists = ::lstat(target.path.c_str(), &target.info) == 0;
  if (!target.exists && errno != ENOENT) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }
  result.target_existed = target.exists;
  if (target.exists && !S_ISREG(target.info.st_mode)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  }
  // Refused as opening it for writing would be.
  if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  }
  target.dir.reset(::open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (target.dir.get() < 0) return Failed(std::move(result), WriteFailure::kCannotCreate, errno);
  target.name = BaseName(target.path);
  const long name_max = ::fpathconf(target.dir.get(), _PC_NAME_MAX);
  if (name_max > 0) target.name_max = name_max;
  if (static_cast<long>(target.name.size()) > target.name_max) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, ENAMETOOLONG);
  }

  // Replacing would split the links.
  if (target.exists && target.info.st_nlink > 1) {
    return WriteInPlace(target, bytes, options, std::move(result));
  }
  return Replace(target, bytes, options, std::move(result));
}

std::string OldContentNote(const WriteResult& result) {
  switch (result.old_content) {
    case OldContent::kInBackup:
      return " (its previous content is kept in " + result.backup_path + ")";
    case OldContent::kDamaged:
      return " (the file may now be incomplete)";
    case OldContent::kIntact:
      break;
  }
  return {};
}

std::string DescribeWriteFailure(const std::string& path, const WriteResult& result) {
  return "Cannot write " + path + ": " + ErrorText(result.error) + OldContentNote(result);
}

bool IsTemporarySaveName(std::string_view name) {
  constexpr std::string_view kExtension = ".tmp";
  if (!name.ends_with(kExtension)) return false;
  name.remove_suffix(kExtension.size());
  const auto hex_tail = [&](std::size_t digits) {
    if (name.size() < digits) return false;
    return std::all_of(name.end() - static_cast<std::ptrdiff_t>(digits), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  };
  // This version's names, and those of versions that named them
  // NAME.~<12 hex digits>.tmp.
  if (hex_tail(16) && name.substr(0, name.size() - 16).ends_with(kTemporaryMark)) return true;
  return hex_tail(12) && name.substr(0, name.size() - 12).ends_with(".~");
}

}  // namespace t7366
