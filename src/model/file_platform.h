// The file system calls that reading and saving files are made of, with one
// implementation per platform (chosen by the build; file_platform_posix.cpp
// on Linux). The policy over them (temporary, flush, rename; the in-place
// write with its backup copy and record; sweeping our own leftovers; the
// settings file's lock) is in file_io.cpp and is the same everywhere.
//
// Internal to the model: callers use file_io.h. Errors are <cerrno> values
// (an implementation maps its system's codes onto them); 0 is success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace t7366::platform {

// An open file or folder; closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::intptr_t value) : value_(value) {}
  ~Handle();
  Handle(Handle&& other) noexcept : value_(other.value_) { other.value_ = kNone; }
  Handle& operator=(Handle&& other) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return value_ != kNone; }
  std::intptr_t get() const { return value_; }
  // Closes now; the error closing reported (a late write error), or 0.
  int Close();

  static constexpr std::intptr_t kNone = -1;

 private:
  std::intptr_t value_ = kNone;
};

enum class Kind { kRegular, kFolder, kLink, kPipe, kDevice, kSocket, kOther };

struct Status {
  Kind kind = Kind::kOther;
  unsigned long long size = 0;
  unsigned long links = 1;
  unsigned permissions = 0;  // 0777-style bits, with the set-id and sticky bits
  long long modified = 0;    // seconds since the epoch
  bool ours = false;         // owned by the user the program runs as
  // The owner and group, as the platform names them (kept to give a new file
  // the old one's).
  std::uint64_t owner = 0;
  std::uint64_t group = 0;
};

// Paths.
int StatPath(const std::string& path, bool follow_links, Status& status);
// The file a path names, symbolic links followed one by one (a chain that
// ends in a missing file gives that file, to be created).
int ResolveLinks(const std::string& path, std::string& resolved);
// Whether the process may write the existing file, as opening it would judge.
int CheckWriteAccess(const std::string& path);
// Whether the process may create files in a folder, as far as it can tell
// before it tries.
bool MayCreateIn(const std::string& folder);
// Creates a folder and those above it; the last one with `permissions`
// (which an existing folder of ours is given too). A last folder that
// another user owns is refused (EPERM).
int CreateFolders(const std::string& path, unsigned permissions);
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
// The user's data folder of this program ("…/tarnvik-7366"), or "" when the
// platform gives none; and a folder of the user's own among the system's
// temporary files, for when that one cannot be made.
std::string UserDataFolder();
std::string UserTemporaryFolder();

// Opening. Reading never waits on a pipe and never takes a terminal.
int OpenForReading(const std::string& path, bool follow_links, Handle& file);
// An existing regular file, read and write (or write only when `readable`
// comes back false), never through a link.
int OpenForWritingInPlace(const std::string& path, bool& readable, Handle& file);
// A device or pipe, for writing straight into; never waits for a reader.
int OpenSpecialForWriting(const std::string& path, Handle& file);
int StatOpen(const Handle& file, Status& status);

// Folders.
int OpenFolder(const std::string& path, Handle& folder);
long NameLimit(const Handle& folder);
int StatIn(const Handle& folder, const std::string& name, Status& status);
// Creates `name` in the folder, never through a link: exclusively, or
// opening a regular file already there. Read and write.
int CreateIn(const Handle& folder, const std::string& name, unsigned permissions, bool exclusive,
             Handle& file);
// A file without a name in the folder; ENOTSUP where the system has none.
int CreateUnnamedIn(const Handle& folder, unsigned permissions, Handle& file);
// Gives an unnamed file a name; EEXIST when the name is taken.
int NameUnnamed(const Handle& folder, const Handle& file, const std::string& name);
int RenameIn(const Handle& folder, const std::string& from, const std::string& to);
int RemoveIn(const Handle& folder, const std::string& name);
int SyncFolder(const Handle& folder);
std::vector<std::string> NamesIn(const Handle& folder);

// Content.
// Writes at most `size` bytes at `offset` (or at the file's position when
// `offset` is negative); `written` says how many went.
int WriteSome(const Handle& file, long long offset, const char* bytes, std::size_t size,
              std::size_t& written);
// Reads at most `size` bytes at `offset` (at the position when negative);
// 0 bytes read is the end.
int ReadSome(const Handle& file, long long offset, char* bytes, std::size_t size, std::size_t& got);
int Truncate(const Handle& file, unsigned long long size);
// Flushes to the disk; files that cannot be flushed (pipes, terminals) are
// no failure.
int Flush(const Handle& file);

// Owners and permissions.
// Gives a new file the old one's owner, group and permissions; false when
// the process may not, and then nothing is guaranteed.
bool KeepOwnerAndPermissions(const Handle& file, const Status& old);
int SetPermissions(const Handle& file, unsigned permissions);

// Takes the advisory lock of an open file for this process alone, waiting
// for it or (EBUSY) not; it goes when the file is closed or the process ends.
int LockExclusively(const Handle& file, bool wait);
// Whether the open file is the one the folder has under `name`.
bool SameFile(const Handle& file, const Handle& folder, const std::string& name);
// The system's text for an error, in English whatever the locale.
std::string ErrorText(int error);

// Keeps a broken pipe from ending the program while it lives: the write
// fails with EPIPE instead.
class BrokenPipeGuard {
 public:
  BrokenPipeGuard();
  ~BrokenPipeGuard();
  BrokenPipeGuard(const BrokenPipeGuard&) = delete;
  BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

 private:
  alignas(16) unsigned char saved_[128];
};

unsigned long long RandomBits();
long long Now();

}  // namespace t7366::platform
