// The file system calls on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "model/file_platform.h"

namespace t7366::platform {
namespace {

// Returns the descriptor number stored in the handle; no check is made that the handle holds one.
int Fd(const Handle& handle) {
  return static_cast<int>(handle.get());
}

// A failed open (negative fd) returns the errno it left and leaves `handle` as it was; otherwise
// `handle` takes the descriptor by move assignment, which closes whatever it held before.
int Adopt(int fd, Handle& handle) {
  if (fd < 0) return errno;
  handle = Handle(fd);
  return 0;
}

// Character and block devices both become kDevice; any type not matched here becomes kOther.
Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return Kind::kRegular;
  if (S_ISDIR(mode)) return Kind::kFolder;
  if (S_ISLNK(mode)) return Kind::kLink;
  if (S_ISFIFO(mode)) return Kind::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Kind::kDevice;
  if (S_ISSOCK(mode)) return Kind::kSocket;
  return Kind::kOther;
}

// Permissions keep the low twelve mode bits, so set-id and sticky bits survive; a negative size
// becomes 0. `ours` compares the owner with the effective user id, so a file of uid 1000 seen by a
// process with euid 0 is not ours.
Status StatusOf(const struct stat& info) {
  Status status;
  status.kind = KindOf(info.st_mode);
  status.size = info.st_size < 0 ? 0 : static_cast<unsigned long long>(info.st_size);
  status.links = static_cast<unsigned long>(info.st_nlink);
  status.permissions = info.st_mode & 07777;
  status.modified = info.st_mtime;
  status.ours = info.st_uid == ::geteuid();
  status.owner = info.st_uid;
  status.group = info.st_gid;
  return status;
}

// Takes a blocking mode back after an open that must not wait.
int Blocking(int fd) {
  // Only O_NONBLOCK is cleared; the other status flags are written back unchanged. The descriptor
  // stays open either way.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

// One read or write call, made again while a signal interrupts it; `done`
// says how many bytes went.
template <typename Call>
int Retried(Call call, std::size_t& done) {
  // Only EINTR repeats the call. A short count is passed back as it is, so callers loop for the
  // rest; reads give 0 at end of file.
  for (;;) {
    const ssize_t n = call();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
  }
}

}  // namespace

// A close error here is lost; Close() is the way to see it.
Handle::~Handle() {
  if (valid()) ::close(static_cast<int>(value_));
}

// Self-move does nothing; otherwise the old descriptor is closed first and `other` is emptied so
// only one handle ever closes it.
Handle& Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    if (valid()) ::close(static_cast<int>(value_));
    value_ = other.value_;
    other.value_ = kNone;
  }
  return *this;
}

// The handle is emptied before close, so it never closes twice even when close fails; a negative
// value makes no call and gives 0.
int Handle::Close() {
  const auto fd = static_cast<int>(value_);
  value_ = kNone;
  return fd < 0 || ::close(fd) == 0 ? 0 : errno;
}

int StatPath(const std::string& path, bool follow_links, Status& status) {
  struct stat info {};
  // Without following, lstat reports a link itself as kLink.
  if ((follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    return errno;
  }
  status = StatusOf(info);
  return 0;
}

// Each pass follows one link, so a chain of up to 40 links resolves and a 41st gives ELOOP. A path
// that cannot be lstat'ed, such as a dangling target, ends the walk with success and that path.
// Relative targets join the link's own folder without normalising: /a/b/l pointing to ../x gives
// /a/b/../x.
int ResolveLinks(const std::string& path, std::string& resolved) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      resolved = current;
      return 0;
    }
    // readlink does not add a terminator, and a result that fills the whole buffer may have been
    // cut short, so that case is refused.
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<std::size_t>(n));
    if (target.empty()) return ENOENT;
    current = target.front() == '/' ? target : JoinPath(FolderOf(current), target);
  }
  return ELOOP;
}

int CheckWriteAccess(const std::string& path) {
  // AT_EACCESS checks with the effective ids, the ones an open would use.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool MayCreateIn(const std::string& folder) {
  // Adding a name needs both write and search permission on the folder.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Every prefix before a '/' is made with 0777 (less the umask), starting past a leading slash:
// "/a/b/c" makes "/a", "/a/b", then "/a/b/c" with `permissions`. EEXIST is accepted at each step.
// The last folder must then be a real folder (lstat, so a link to one gives ENOTDIR), owned by the
// effective user, and its mode is forced to `permissions`, since mkdir's mode is cut by the umask
// and an existing folder keeps its own.
int CreateFolders(const std::string& path, unsigned permissions) {
  if (path.empty()) return ENOENT;
  std::size_t at = 0;
  while ((at = path.find('/', at + 1)) != std::string::npos) {
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  if (::mkdir(path.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST) {
    return errno;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  if (info.st_uid != ::geteuid()) return EPERM;
  if ((info.st_mode & 07777) != permissions &&
      ::chmod(path.c_str(), static_cast<mode_t>(permissions)) != 0) {
    return errno;
  }
  return 0;
}

// "name" gives ".", "/name" gives "/", "/a/b" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// "/a/b" gives "b"; a trailing slash gives "".
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// No separator is added after an empty folder or one ending in '/'.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Relative values of either variable are skipped; an empty string means no folder could be found.
std::string UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return JoinPath(data, "tarnvik-7366");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return JoinPath(home, ".local/share/tarnvik-7366");
  return {};
}

// The effective uid keeps each user's folder apart: euid 1000 with TMPDIR unset gives
// "/tmp/tarnvik-7366-1000".
std::string UserTemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  return JoinPath(base, "tarnvik-7366-" + std::to_string(::geteuid()));
}

int OpenForReading(const std::string& path, bool follow_links, Handle& file) {
  // O_NONBLOCK lets opening a pipe without a writer return at once; Blocking then restores normal
  // reads. When Blocking fails the descriptor is already in `file`.
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) return errno;
  file = Handle(fd);
  return Blocking(fd);
}

// Read-write is tried first; only EACCES falls back to write-only, with `readable` false so the
// caller knows it cannot read back. O_NOFOLLOW makes a link at `path` fail.
int OpenForWritingInPlace(const std::string& path, bool& readable, Handle& file) {
  readable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  }
  return Adopt(fd, file);
}

int OpenSpecialForWriting(const std::string& path, Handle& file) {
  // Without O_NONBLOCK, opening a pipe that nobody reads would wait forever.
  const int error = Adopt(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), file);
  return error != 0 ? error : Blocking(Fd(file));
}

int StatOpen(const Handle& file, Status& status) {
  struct stat info {};
  if (::fstat(Fd(file), &info) != 0) return errno;
  status = StatusOf(info);
  return 0;
}

int OpenFolder(const std::string& path, Handle& folder) {
  // O_DIRECTORY makes a path that is no folder fail with ENOTDIR.
  return Adopt(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
}

long NameLimit(const Handle& folder) {
  const long limit = ::fpathconf(Fd(folder), _PC_NAME_MAX);
  // fpathconf gives -1 for no limit or an error; 255 is used then.
  return limit > 0 ? limit : 255;
}

int StatIn(const Handle& folder, const std::string& name, Status& status) {
  struct stat info {};
  if (::fstatat(Fd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  status = StatusOf(info);
  return 0;
}

// `opened` owns the descriptor, so every early return closes it; only a checked regular file
// reaches `file`. O_NOFOLLOW makes a link fail with ELOOP, reported like any other entry that is
// no regular file, as EEXIST. Without `exclusive` an existing file is opened untruncated, and
// `permissions` apply only to a new one.
int CreateIn(const Handle& folder, const std::string& name, unsigned permissions, bool exclusive,
             Handle& file) {
  const int fd = ::openat(
      Fd(folder), name.c_str(),
      O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (exclusive ? O_EXCL : 0),
      static_cast<mode_t>(permissions));
  if (fd < 0) return errno == ELOOP ? EEXIST : errno;
  Handle opened(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EEXIST;
  if (const int error = Blocking(fd)) return error;
  file = std::move(opened);
  return 0;
}

int CreateUnnamedIn(const Handle& folder, unsigned permissions, Handle& file) {
  // Naming an unnamed file goes through its /proc/self/fd link.
  if (::access("/proc/self/fd", X_OK) != 0) return ENOTSUP;
  const int fd =
      ::openat(Fd(folder), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (fd >= 0) return Adopt(fd, file);
  // Kernels and file systems without unnamed files say so in these ways.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return ENOTSUP;
  return errno;
}

int NameUnnamed(const Handle& folder, const Handle& file, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
  // AT_SYMLINK_FOLLOW links the open file itself rather than the /proc entry; an existing `name`
  // makes it fail.
  return ::linkat(AT_FDCWD, self.c_str(), Fd(folder), name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

int RenameIn(const Handle& folder, const std::string& from, const std::string& to) {
  // An existing `to` is replaced in one step.
  return ::renameat(Fd(folder), from.c_str(), Fd(folder), to.c_str()) == 0 ? 0 : errno;
}

int RemoveIn(const Handle& folder, const std::string& name) {
  // Flags 0 remove only non-folders.
  return ::unlinkat(Fd(folder), name.c_str(), 0) == 0 ? 0 : errno;
}

int SyncFolder(const Handle& folder) {
  // Syncing the folder makes its creates, renames and removals durable.
  return ::fsync(Fd(folder)) == 0 ? 0 : errno;
}

std::vector<std::string> NamesIn(const Handle& folder) {
  std::vector<std::string> names;
  // A fresh descriptor is needed because fdopendir takes ownership of the one it gets and moves
  // its read position. Any failure gives an empty list, the same as an empty folder.
  const int fd = ::openat(Fd(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  // Closed however the walk ends: keeping a name may run out of memory.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  // On failure fdopendir did not take `fd`, so it is closed here.
  if (!dir) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

int WriteSome(const Handle& file, long long offset, const char* bytes, std::size_t size,
              std::size_t& written) {
  return Retried(
      [&] {
        // A negative offset writes at the file position (pipes); pwrite leaves the position
        // unchanged.
        return offset >= 0 ? ::pwrite(Fd(file), bytes, size, static_cast<off_t>(offset))
                           : ::write(Fd(file), bytes, size);
      },
      written);
}

int ReadSome(const Handle& file, long long offset, char* bytes, std::size_t size,
             std::size_t& got) {
  return Retried(
      [&] {
        // `got` of 0 means end of file, or a pipe whose writer is gone.
        return offset >= 0 ? ::pread(Fd(file), bytes, size, static_cast<off_t>(offset))
                           : ::read(Fd(file), bytes, size);
      },
      got);
}

int Truncate(const Handle& file, unsigned long long size) {
  // A larger size extends the file with zero bytes.
  return ::ftruncate(Fd(file), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int Flush(const Handle& file) {
  // Pipes and character devices cannot be flushed (EINVAL); that is no failure.
  return ::fsync(Fd(file)) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
}

bool KeepOwnerAndPermissions(const Handle& file, const Status& old) {
  struct stat now {};
  if (::fstat(Fd(file), &now) != 0) return false;
  const auto uid = static_cast<uid_t>(old.owner);
  const auto gid = static_cast<gid_t>(old.group);
  // chown is called only when owner or group differ; any failure gives false with no error number.
  if ((now.st_uid != uid || now.st_gid != gid) && ::fchown(Fd(file), uid, gid) != 0) return false;
  // After the owner: a change of owner clears the set-id bits.
  return ::fchmod(Fd(file), static_cast<mode_t>(old.permissions)) == 0;
}

int SetPermissions(const Handle& file, unsigned permissions) {
  return ::fchmod(Fd(file), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

int LockExclusively(const Handle& file, bool wait) {
  for (;;) {
    // EINTR retries, so a wait interrupted by a signal resumes; a lock already held elsewhere
    // without `wait` gives EBUSY.
    if (::flock(Fd(file), LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return 0;
    if (errno == EWOULDBLOCK) return EBUSY;
    if (errno != EINTR) return errno;
  }
}

bool SameFile(const Handle& file, const Handle& folder, const std::string& name) {
  struct stat open {};
  struct stat named {};
  // Same device and inode; `name` is not followed, so a link to the file does not match, and a
  // missing name gives false.
  return ::fstat(Fd(file), &open) == 0 &&
         ::fstatat(Fd(folder), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string ErrorText(int error) {
  // The program's messages are English; the system's texts follow the locale.
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  if (c_locale != locale_t{}) return ::strerror_l(error, c_locale);
  return "error " + std::to_string(error);
}

// placement new into `saved_` needs sigset_t within these size and alignment bounds.
static_assert(sizeof(sigset_t) <= 128 && alignof(sigset_t) <= 16);

BrokenPipeGuard::BrokenPipeGuard() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // SIGPIPE is blocked for this thread, so a write to a pipe without reader fails with EPIPE; the
  // previous mask is constructed in `saved_` and filled by the call.
  pthread_sigmask(SIG_BLOCK, &pipe, new (saved_) sigset_t);
}

BrokenPipeGuard::~BrokenPipeGuard() {
  const sigset_t& old = *std::launder(reinterpret_cast<sigset_t*>(saved_));
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t pending;
  // A SIGPIPE raised while the guard held is taken off the queue with a zero timeout, so restoring
  // the mask does not deliver it; when it was blocked before, a pending one is left.
  if (!sigismember(&old, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
    const timespec now{};
    (void)sigtimedwait(&pipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

unsigned long long RandomBits() {
  unsigned long long value = 0;
  // Only a full 8-byte result is used; otherwise two 32-bit draws from random_device are combined.
  if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
  std::random_device device;
  return (static_cast<unsigned long long>(device()) << 32) ^ device();
}

long long Now() {
  // Whole seconds since 1970.
  return static_cast<long long>(::time(nullptr));
}

}  // namespace t7366::platform
