#include "model/file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "model/file_platform.h"
#include "model/interrupted_save.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

using platform::Handle;
using platform::Kind;
using platform::Status;

// Chunks of at most this many bytes are written at a time.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// How long a save waits for another program's rewrite of the same file
// through a fixed temporary name.
constexpr auto kLockPatience = std::chrono::seconds(10);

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
    case ELOOP:
      return ReadFailure::kNotRegular;
    default:
      return ReadFailure::kReadError;
  }
}

// Refuses what is not a regular file of at most `limit` bytes.
ReadResult CheckReadable(const Status& status, std::size_t limit) {
  ReadResult result;
  if (status.kind == Kind::kFolder) {
    result = ReadFailed(ReadFailure::kFolder, 0);
  } else if (status.kind != Kind::kRegular) {
    result = ReadFailed(ReadFailure::kNotRegular, 0);
  } else if (status.size > limit) {
    result = ReadFailed(ReadFailure::kTooLarge, EFBIG);
  }
  result.limit = limit;
  result.kind = status.kind == Kind::kLink     ? FileKind::kLink
                : status.kind == Kind::kPipe   ? FileKind::kPipe
                : status.kind == Kind::kDevice ? FileKind::kDevice
                : status.kind == Kind::kSocket ? FileKind::kSocket
                                               : FileKind::kOther;
  result.size = status.size;
  return result;
}

std::string SpecialFileKind(FileKind kind) {
  switch (kind) {
    case FileKind::kPipe:
      return "a named pipe";
    case FileKind::kDevice:
      return "a device";
    case FileKind::kSocket:
      return "a socket";
    case FileKind::kLink:
      return "a symbolic link";
    case FileKind::kOther:
      break;
  }
  return "a special file";
}

std::string Megabytes(unsigned long long bytes) {
  if (bytes < (1ULL << 20)) return std::to_string((bytes + 1023) >> 10) + " KB";
  return std::to_string((bytes + (1ULL << 20) - 1) >> 20) + " MB";
}

// Writes `bytes` at offset `base` (at the file's position when negative).
// Returns 0 or the error; a limiter that allows fewer bytes than wanted makes
// it ENOSPC.
int WriteAll(const Handle& file, std::string_view bytes, const WriteLimiter& limiter,
             long long base) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t wanted = std::min(bytes.size() - done, kChunk);
    const std::size_t allowed =
        limiter ? std::min(limiter(static_cast<std::size_t>(std::max(base, 0LL)) + done, wanted),
                           wanted)
                : wanted;
    if (allowed > 0) {
      std::size_t written = 0;
      const long long at = base < 0 ? -1 : base + static_cast<long long>(done);
      if (const int error = platform::WriteSome(file, at, bytes.data() + done, allowed, written)) {
        return error;
      }
      if (written == 0) return ENOSPC;
      done += written;
    }
    if (allowed < wanted) return ENOSPC;
  }
  return 0;
}

// Copies the first `size` bytes of one file to the same offsets of another,
// hashing them on the way.
int CopyContent(const Handle& from, const Handle& to, unsigned long long size,
                const WriteLimiter& limiter, std::uint64_t* hash = nullptr) {
  std::string buffer;
  try {
    buffer.resize(static_cast<std::size_t>(std::min<unsigned long long>(size, kChunk)));
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  unsigned long long done = 0;
  while (done < size) {
    const auto wanted =
        static_cast<std::size_t>(std::min<unsigned long long>(buffer.size(), size - done));
    std::size_t got = 0;
    if (const int error =
            platform::ReadSome(from, static_cast<long long>(done), buffer.data(), wanted, got)) {
      return error;
    }
    if (got == 0) return EIO;  // the file shrank while it was copied
    const std::string_view piece(buffer.data(), got);
    if (hash != nullptr) *hash = ContentHash(piece, *hash);
    if (const int error = WriteAll(to, piece, limiter, static_cast<long long>(done))) return error;
    done += got;
  }
  return 0;
}

// Whether `name` ends in `digits` lower-case hex digits (a random part of the
// names that saves make).
bool EndsInHexDigits(std::string_view name, std::size_t digits) {
  if (name.size() < digits) return false;
  return std::all_of(name.end() - static_cast<std::ptrdiff_t>(digits), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A fresh name beside `name`: as much of the name as fits, then the mark,
// 16 random hex digits and the extension, within the folder's name limit.
std::string TemporaryName(std::string_view name, std::string_view extension, long name_max,
                          unsigned long long bits = platform::RandomBits()) {
  char random[17];
  std::snprintf(random, sizeof random, "%016llx", bits);
  std::string suffix(kSaveFileMark);
  suffix += random;
  suffix += '.';
  suffix += extension;
  const std::size_t limit = static_cast<std::size_t>(std::max(name_max, 0L));
  const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
  return std::string(name.substr(0, room)) + suffix;
}

bool FolderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A folder and a file in it.
struct Place {
  std::string folder;
  Handle handle;
  long name_max = 255;
  std::string Path(const std::string& name) const { return platform::JoinPath(folder, name); }
};

int OpenPlace(const std::string& folder, Place& place) {
  place.folder = folder;
  if (const int error = platform::OpenFolder(folder, place.handle)) return error;
  place.name_max = platform::NameLimit(place.handle);
  return 0;
}

// The file to be written.
struct Target {
  std::string path;  // links followed
  std::string name;  // within its folder
  Place place;
  bool exists = false;
  Status status;
};

struct Temporary {
  Handle file;
  std::string name;  // empty while the file has no name
};

int CreateNamed(const Place& place, const std::string& name_base, std::string_view extension,
                unsigned permissions, Temporary& out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = TemporaryName(name_base, extension, place.name_max);
    const int error = platform::CreateIn(place.handle, name, permissions, true, out.file);
    if (error == 0) {
      out.name = std::move(name);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// The fixed temporary name of a file (the settings file's): one program at
// a time rewrites through it, holding its lock from now until the rename,
// and a file there that no running program holds is one an interrupted save
// left, taken over here.
int TakeFixedTemporary(const Target& target, const std::string& name, unsigned permissions,
                       Temporary& temp, bool& taken) {
  const Handle& folder = target.place.handle;
  const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    Handle file;
    int error = platform::CreateIn(folder, name, permissions, false, file);
    if (error == EACCES || error == EPERM) {
      // Another user's leftover: it goes where the folder lets us.
      error = platform::RemoveIn(folder, name);
      if (error == 0 || error == ENOENT) continue;
      taken = !FolderRefused(error);
      return error;
    }
    if (error != 0) {
      // Not a regular file: never ours to reuse.
      taken = error == EEXIST || error == EISDIR;
      return error;
    }
    while ((error = platform::LockExclusively(file, false)) == EBUSY &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (error == EBUSY) {
      taken = true;
      return EBUSY;
    }
    if (error != 0) return error;
    // The program that held it renamed it into place meanwhile.
    if (!platform::SameFile(file, folder, name)) continue;
    Status status;
    if ((error = platform::StatOpen(file, status)) != 0) return error;
    if (status.links != 1 || !status.ours) {
      // Not a temporary of ours: moved aside only, never written through.
      if (platform::RemoveIn(folder, name) != 0) {
        taken = true;
        return EEXIST;
      }
      continue;
    }
    if ((error = platform::Truncate(file, 0)) != 0) return error;
    temp.file = std::move(file);
    temp.name = name;
    return 0;
  }
  taken = true;
  return EBUSY;
}

int CreateTemporary(const Target& target, const WriteOptions& options, unsigned permissions,
                    Temporary& temp, bool& taken) {
  if (!options.temporary_name.empty()) {
    return TakeFixedTemporary(target, std::string(options.temporary_name), permissions, temp,
                              taken);
  }
  if (options.unnamed_temporary) {
    const int error = platform::CreateUnnamedIn(target.place.handle, permissions, temp.file);
    if (error != ENOTSUP) return error;
  }
  return CreateNamed(target.place, target.name, "tmp", permissions, temp);
}

// Puts the written temporary file in the target's place. A name given to an
// unnamed file on the way is left in `temp.name` for the caller to remove.
int Publish(const Target& target, Temporary& temp) {
  const Handle& folder = target.place.handle;
  if (!temp.name.empty()) {
    // The lock of a fixed name is held until its file is in place.
    if (const int error = platform::RenameIn(folder, temp.name, target.name)) return error;
    temp.name.clear();
    return temp.file.Close();
  }
  if (!target.exists) {
    const int error = platform::NameUnnamed(folder, temp.file, target.name);
    if (error != EEXIST) return error;
  }
  // A link never replaces a name: the file gets a temporary name first and
  // that is renamed over the old file.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = TemporaryName(target.name, "tmp", target.place.name_max);
    const int error = platform::NameUnnamed(folder, temp.file, name);
    if (error == 0) {
      temp.name = std::move(name);
      return platform::RenameIn(folder, temp.name, target.name);
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Removes what killed saves left in this folder: our own temporary files
// older than a day (a save in progress elsewhere is never that old), and the
// backup copies whose records show them no longer needed.
void RemoveLeftovers(const Place& place) {
  const long long day_ago = platform::Now() - 24 * 60 * 60;
  bool records = false;
  for (const std::string& name : platform::NamesIn(place.handle)) {
    records = records || IsSaveRecordName(name);
    if (!IsTemporarySaveName(name)) continue;
    Status status;
    if (platform::StatIn(place.handle, name, status) != 0) continue;
    if (status.kind != Kind::kRegular || !status.ours || status.modified >= day_ago) continue;
    (void)platform::RemoveIn(place.handle, name);
  }
  if (records) RemoveFinishedSaveRecords(place.folder);
}

WriteResult Failed(WriteResult result, WriteFailure failure, int error) {
  result.failure = failure;
  result.error = error;
  return result;
}

// A device, named pipe or other special file takes the bytes as they are:
// replacing it would put a regular file in its place.
WriteResult WriteStraightInto(const std::string& path, std::string_view bytes,
                              const WriteOptions& options, WriteResult result) {
  Handle file;
  if (const int error = platform::OpenSpecialForWriting(path, file)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  Status status;
  if (const int error = platform::StatOpen(file, status)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  // Swapped for a regular file since it was looked at: writing into it would
  // bypass every safety of a regular save.
  if (status.kind == Kind::kRegular) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  }
  int error = 0;
  {
    const platform::BrokenPipeGuard guard;
    error = WriteAll(file, bytes, options.limiter, -1);
  }
  if (error == 0) error = platform::Flush(file);
  if (error == 0) error = file.Close();
  if (error != 0) return Failed(std::move(result), WriteFailure::kWriteError, error);
  return result;
}

// Writes a record with the temporary-and-rename road only (a record is a
// file of ours in a folder we may write).
int WriteRecord(const Place& place, const std::string& name, const SaveRecord& record) {
  Temporary temp;
  const std::string bytes = SerializeSaveRecord(record);
  int error = CreateNamed(place, name, "tmp", 0600, temp);
  if (error == 0) error = WriteAll(temp.file, bytes, {}, 0);
  if (error == 0) error = platform::Flush(temp.file);
  if (error == 0) error = temp.file.Close();
  if (error == 0) error = platform::RenameIn(place.handle, temp.name, name);
  if (error != 0) (void)platform::RemoveIn(place.handle, temp.name);
  if (error == 0) (void)platform::SyncFolder(place.handle);
  return error;
}

// The old content of a file written in place, on disk before the file is
// touched: a copy beside it where its folder allows one, else in the backup
// folder, and a record that names both.
struct Backup {
  Place copy_place;
  Temporary copy;
  Place record_place;
  std::string record_name;

  bool made() const { return copy.file.valid(); }
  std::string CopyPath() const { return copy_place.Path(copy.name); }
  // A finished save: the copy first, so that a record is never without the
  // knowledge of whether its copy was needed.
  void Remove() {
    (void)platform::RemoveIn(copy_place.handle, copy.name);
    (void)platform::RemoveIn(record_place.handle, record_name);
    (void)platform::SyncFolder(copy_place.handle);
  }
};

// Makes the backup of an open file; 0, or the error that leaves no copy
// anywhere (`nowhere` when no folder would take one). The record comes
// first, so that no copy is ever without the record that says whether it
// is still needed; it is completed once the copy is whole.
int MakeBackup(const Target& target, const Handle& file, const Status& status,
               std::string_view bytes, Backup& backup, bool& nowhere) {
  nowhere = false;
  // The first backup folder that can be made.
  std::string backups;
  for (const std::string& folder : BackupFolders()) {
    if (platform::CreateFolders(folder, 0700) == 0) {
      backups = folder;
      break;
    }
  }
  const unsigned long long bits = platform::RandomBits();
  const std::string copy_name = TemporaryName(target.name, "bak", target.place.name_max, bits);
  const bool have_backups = !backups.empty();

  // The record: in the backup folder, else beside the file.
  backup.record_name = TemporaryName(target.name, "rec", 255, bits);
  int error = have_backups ? OpenPlace(backups, backup.record_place) : ENOENT;
  if (error != 0) error = OpenPlace(target.place.folder, backup.record_place);
  if (error != 0) {
    nowhere = FolderRefused(error);
    return error;
  }
  SaveRecord record;
  record.target = AbsolutePath(target.path);
  record.new_content = {bytes.size(), ContentHash(bytes)};

  // The copy: beside the file where its folder takes it, else in the backup
  // folder.
  std::string places[2] = {target.place.folder, have_backups ? backups : std::string()};
  if (!platform::MayCreateIn(target.place.folder)) std::swap(places[0], places[1]);
  for (const std::string& folder : places) {
    if (folder.empty()) continue;
    if ((error = OpenPlace(folder, backup.copy_place)) != 0) continue;
    record.backup = AbsolutePath(backup.copy_place.Path(copy_name));
    if ((error = WriteRecord(backup.record_place, backup.record_name, record)) != 0) break;
    error = platform::CreateIn(backup.copy_place.handle, copy_name, 0600, true, backup.copy.file);
    if (error == 0 || !FolderRefused(error)) break;
  }
  if (!backup.copy.file.valid()) {
    nowhere = FolderRefused(error) || error == 0;
    (void)platform::RemoveIn(backup.record_place.handle, backup.record_name);
    return error != 0 ? error : EACCES;
  }
  backup.copy.name = copy_name;
  // Held while the save runs: whoever finds the record leaves it alone.
  (void)platform::LockExclusively(backup.copy.file, true);

  // The copy, with no more access than the file: its owner, group and
  // permissions where they can be given, else the writer's alone.
  std::uint64_t hash = kContentHashStart;
  error = CopyContent(file, backup.copy.file, status.size, {}, &hash);
  if (error == 0) error = platform::Flush(backup.copy.file);
  if (error == 0) {
    Status given = status;
    given.permissions &= 0666;
    if (!platform::KeepOwnerAndPermissions(backup.copy.file, given)) {
      (void)platform::SetPermissions(backup.copy.file, 0600);
    }
    (void)platform::SyncFolder(backup.copy_place.handle);
    record.old_content = ContentMark{status.size, hash};
    error = WriteRecord(backup.record_place, backup.record_name, record);
  }
  if (error != 0) {
    // Nothing was changed yet: give up rather than write without a copy.
    backup.Remove();
    backup.copy.file = Handle();
    return error;
  }
  return 0;
}

// The whole old content in memory, for a file that no folder would keep a
// copy of: it puts the file back after a failed write, though a kill during
// the write loses it.
bool KeepInMemory(const Handle& file, unsigned long long size, std::string& kept) {
  if (size > kMaxFileBytes) return false;
  try {
    kept.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::size_t done = 0;
  while (done < kept.size()) {
    std::size_t got = 0;
    if (platform::ReadSome(file, static_cast<long long>(done), kept.data() + done,
                           kept.size() - done, got) != 0 ||
        got == 0) {
      return false;
    }
    done += got;
  }
  return true;
}

// Writes a regular file in its place, keeping its inode and so its links,
// owner, group and mode. The old content is on disk first (MakeBackup), or
// where no folder takes a copy, in memory; when the new content cannot be
// written whole, the old one is put back.
WriteResult WriteInPlace(const Target& target, std::string_view bytes, const WriteOptions& options,
                         WriteResult result) {
  bool readable = true;
  Handle file;
  if (const int error = platform::OpenForWritingInPlace(target.path, readable, file)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  Status status;
  if (const int error = platform::StatOpen(file, status)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  if (status.kind != Kind::kRegular) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  }

  Backup backup;
  std::string kept;
  bool have_old = false;
  if (readable) {
    bool nowhere = false;
    const int error = MakeBackup(target, file, status, bytes, backup, nowhere);
    if (error == 0) {
      have_old = true;
    } else if (nowhere) {
      have_old = KeepInMemory(file, status.size, kept);
      result.no_copy = true;
    } else {
      return Failed(std::move(result), WriteFailure::kWriteError, error);
    }
  } else {
    result.no_copy = true;
  }

  int error = WriteAll(file, bytes, options.limiter, 0);
  if (error == 0) error = platform::Truncate(file, bytes.size());
  if (error == 0) error = platform::Flush(file);
  if (error == 0) error = file.Close();
  if (error == 0) {
    if (backup.made()) {
      backup.Remove();
      RemoveLeftovers(target.place);
    }
    return result;
  }

  result = Failed(std::move(result), WriteFailure::kWriteError, error);
  bool restored = false;
  if (have_old && file.valid()) {
    int undo = backup.made()
                   ? CopyContent(backup.copy.file, file, status.size, options.undo_limiter)
                   : WriteAll(file, kept, options.undo_limiter, 0);
    if (undo == 0) undo = platform::Truncate(file, status.size);
    if (undo == 0) undo = platform::Flush(file);
    restored = undo == 0;
  }
  if (restored) {
    if (backup.made()) backup.Remove();
  } else if (backup.made()) {
    // The record stays: the next look at the file tells of the copy too.
    result.old_content = OldContent::kInBackup;
    result.backup_path = backup.CopyPath();
  } else {
    result.old_content = OldContent::kDamaged;
  }
  return result;
}

// A temporary file beside the target, renamed over it once it is written
// and flushed; the in-place write where that cannot keep the file as it was.
WriteResult Replace(const Target& target, std::string_view bytes, const WriteOptions& options,
                    WriteResult result) {
  const unsigned permissions = target.exists ? target.status.permissions : 0666;
  Temporary temp;
  bool taken = false;
  int error = CreateTemporary(target, options, permissions, temp, taken);
  if (error != 0) {
    if (target.exists && FolderRefused(error) && !taken) {
      return WriteInPlace(target, bytes, options, std::move(result));
    }
    if (taken) {
      result.temporary_in_the_way = target.place.Path(std::string(options.temporary_name));
    }
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  const auto discard = [&] {
    // A fixed name goes while its lock is held, so that no other program
    // takes it over and then finds it gone.
    if (!temp.name.empty()) (void)platform::RemoveIn(target.place.handle, temp.name);
    temp.file.Close();
  };
  if (target.exists && !platform::KeepOwnerAndPermissions(temp.file, target.status)) {
    discard();
    return WriteInPlace(target, bytes, options, std::move(result));
  }
  error = WriteAll(temp.file, bytes, options.limiter, 0);
  if (error == 0) error = platform::Flush(temp.file);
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
  temp.file.Close();
  (void)platform::SyncFolder(target.place.handle);
  RemoveLeftovers(target.place);
  return result;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t limit, bool follow_links) {
  // Looked at before it is opened: opening a named pipe waits for a writer.
  Status status;
  if (const int error = platform::StatPath(path, follow_links, status)) {
    return ReadFailed(ReadFailureOf(error), error);
  }
  if (ReadResult refused = CheckReadable(status, limit); !refused.ok()) return refused;
  Handle file;
  if (const int error = platform::OpenForReading(path, follow_links, file)) {
    return ReadFailed(ReadFailureOf(error), error);
  }
  // What was opened is what is read, whatever took the path's place meanwhile.
  if (const int error = platform::StatOpen(file, status)) {
    return ReadFailed(ReadFailure::kReadError, error);
  }
  if (ReadResult refused = CheckReadable(status, limit); !refused.ok()) return refused;

  ReadResult result;
  result.size = status.size;
  try {
    // One byte more than the size shows a file that grew since; it may grow
    // up to the limit.
    result.bytes.resize(static_cast<std::size_t>(status.size) + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == result.bytes.size()) {
        if (done > limit) break;
        result.bytes.resize(std::min(std::max(done * 2, std::size_t{1} << 16), limit + 1));
      }
      std::size_t got = 0;
      if (const int error = platform::ReadSome(file, -1, result.bytes.data() + done,
                                               result.bytes.size() - done, got)) {
        return ReadFailed(ReadFailure::kReadError, error);
      }
      if (got == 0) break;
      done += got;
    }
    if (done > limit) {
      ReadResult large = ReadFailed(ReadFailure::kTooLarge, EFBIG);
      large.size = done;
      large.limit = limit;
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
      return path + " is " + SpecialFileKind(result.kind) + ", not a " + what;
    case ReadFailure::kTooLarge:
      return path + " is too large for a " + what + ": " + Megabytes(result.size) +
             " (the limit is " + Megabytes(result.limit != 0 ? result.limit : kMaxFileBytes) + ")";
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
  return platform::ErrorText(error);
}

bool FileExists(const std::string& path) {
  Status status;
  return platform::StatPath(path, true, status) == 0;
}

bool IsPlainFile(const std::string& path) {
  Status status;
  return platform::StatPath(path, false, status) == 0 && status.kind == Kind::kRegular;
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

  Target target;
  if (options.follow_links) {
    // What opening the path would meet, links followed by the system (which
    // also knows links such as /dev/stdout that name an open file).
    Status followed;
    if (const int error = platform::StatPath(path, true, followed); error == 0) {
      result.target_existed = true;
      if (followed.kind == Kind::kFolder) {
        return Failed(std::move(result), WriteFailure::kCannotCreate, EISDIR);
      }
      if (followed.kind != Kind::kRegular) {
        return WriteStraightInto(path, bytes, options, std::move(result));
      }
    } else if (error != ENOENT) {
      return Failed(std::move(result), WriteFailure::kCannotCreate, error);
    }
    if (const int error = platform::ResolveLinks(path, target.path)) {
      return Failed(std::move(result), WriteFailure::kCannotCreate, error);
    }
  } else {
    target.path = path;
  }
  const int missing = platform::StatPath(target.path, false, target.status);
  target.exists = missing == 0;
  if (!target.exists && missing != ENOENT) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, missing);
  }
  // Not followed: the link itself is replaced.
  if (target.exists && target.status.kind == Kind::kLink && !options.follow_links) {
    target.exists = false;
  }
  result.target_existed = target.exists;
  if (target.exists && target.status.kind != Kind::kRegular) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, EAGAIN);
  }
  // Refused as opening it for writing would be.
  if (target.exists) {
    if (const int error = platform::CheckWriteAccess(target.path)) {
      return Failed(std::move(result), WriteFailure::kCannotCreate, error);
    }
  }
  if (const int error = OpenPlace(platform::FolderOf(target.path), target.place)) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, error);
  }
  target.name = platform::NameOf(target.path);
  if (static_cast<long>(target.name.size()) > target.place.name_max) {
    return Failed(std::move(result), WriteFailure::kCannotCreate, ENAMETOOLONG);
  }

  // Replacing would split the links.
  if (target.exists && target.status.links > 1) {
    return WriteInPlace(target, bytes, options, std::move(result));
  }
  return Replace(target, bytes, options, std::move(result));
}

std::string OldContentNote(const WriteResult& result) {
  switch (result.old_content) {
    case OldContent::kInBackup:
      return " (its previous content is kept in " + result.backup_path + ")";
    case OldContent::kDamaged:
      return result.no_copy ? " (no copy of its previous content could be made: the file may "
                              "now be incomplete)"
                            : " (the file may now be incomplete)";
    case OldContent::kIntact:
      break;
  }
  return {};
}

std::string DescribeWriteFailure(const std::string& path, const WriteResult& result) {
  return "Cannot write " + path + ": " + ErrorText(result.error) + OldContentNote(result);
}

bool IsSaveFileName(std::string_view name, std::string_view extension) {
  if (!name.ends_with(extension)) return false;
  name.remove_suffix(extension.size());
  return EndsInHexDigits(name, 16) && name.substr(0, name.size() - 16).ends_with(kSaveFileMark);
}

bool IsTemporarySaveName(std::string_view name) {
  constexpr std::string_view kExtension = ".tmp";
  if (IsSaveFileName(name, kExtension)) return true;
  // Versions before named them NAME.~<12 hex digits>.tmp.
  if (!name.ends_with(kExtension)) return false;
  name.remove_suffix(kExtension.size());
  return EndsInHexDigits(name, 12) && name.substr(0, name.size() - 12).ends_with(".~");
}

}  // namespace t7366
