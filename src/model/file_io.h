// Reading whole files within a size limit, and saving files so that a failed
// or interrupted save never loses the old content.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace t7366 {

// The largest file the program reads (test sets, the settings file): far
// above any real plan. A larger file is refused by its size, before it is
// read.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

enum class ReadFailure {
  kNotFound,      // no such file, or a folder on its path is missing
  kNoPermission,  // the file may not be read
  kFolder,        // the path names a folder
  kNotRegular,    // a named pipe, device or socket: never opened, so never waited on
  kTooLarge,      // larger than the limit
  kReadError,     // opening or reading failed otherwise
  kOutOfMemory,   // no memory for the bytes
};

// What a path names that is not a regular file, for the message.
enum class FileKind { kPipe, kDevice, kSocket, kLink, kOther };

struct [[nodiscard]] ReadResult {
  std::string bytes;
  std::optional<ReadFailure> failure;
  int error = 0;                     // errno of the call that failed
  FileKind kind = FileKind::kOther;  // with kNotRegular
  unsigned long long size = 0;       // the file's size, when known
  unsigned long long limit = 0;      // the limit it was read with
  bool ok() const { return !failure.has_value(); }
};

// Reads a regular file byte for byte. Anything else (a folder, a named pipe,
// a device; a symbolic link when links are not to be followed) is refused
// before it is opened, and a file larger than `limit` before it is read.
ReadResult ReadWholeFile(const std::string& path, std::size_t limit = kMaxFileBytes,
                         bool follow_links = true);

// What went wrong, for the user, e.g. "Cannot read /t/x.CFG: Permission
// denied" or "/t/x is a folder, not a test set file" (`kind` names what the
// file should have been).
std::string DescribeReadFailure(const std::string& path, const ReadResult& result,
                                std::string_view kind);

// The system's text for an errno value, in English whatever the locale.
std::string ErrorText(int error);

bool FileExists(const std::string& path);
// A regular file, and not reached through a symbolic link.
bool IsPlainFile(const std::string& path);

enum class WriteFailure {
  kCannotCreate,  // nothing was written: the file or its temporary file could not be created
  kWriteError,    // writing, flushing or replacing failed
};

// What is left of the old content after a failed save.
enum class OldContent {
  kIntact,    // the file is as it was before the save
  kInBackup,  // an in-place write and its undo failed; `backup_path` holds the old content
  kDamaged,   // an in-place write and its undo failed and no backup copy could be made
};

// The end of a load, a save or any other step that tells the user what went
// wrong: no message when it succeeded. (An optional string elsewhere is a
// value that may be missing, never an error.)
struct [[nodiscard]] FileResult {
  // Made from what the functions return: std::nullopt, or the message.
  FileResult() = default;
  FileResult(std::nullopt_t) {}
  FileResult(std::string message) : error(std::move(message)) {}
  FileResult(std::optional<std::string> message) : error(std::move(message)) {}

  std::optional<std::string> error;  // the user's message
  bool ok() const { return !error.has_value(); }
};

struct [[nodiscard]] WriteResult {
  std::optional<WriteFailure> failure;
  int error = 0;                // errno of the call that failed; ENOSPC for a full disk
  bool target_existed = false;  // the file was there before the save
  // A fixed temporary name held by something the save may not remove: its path.
  std::string temporary_in_the_way;
  OldContent old_content = OldContent::kIntact;
  std::string backup_path;
  // Written in place with no copy of the old content on disk: no folder
  // would take one (or the file could not be read).
  bool no_copy = false;
  bool ok() const { return !failure.has_value(); }
  // The file exists and writing it was refused by permissions or a read-only
  // file system.
  bool WriteProtected() const;
};

// Test hook: returns how many of the `wanted` bytes the next write may store;
// fewer than wanted makes the write fail as a full disk would.
using WriteLimiter = std::function<std::size_t(std::size_t offset, std::size_t wanted)>;

struct WriteOptions {
  WriteLimiter limiter;
  // A fixed name for the temporary file beside the file (the settings file
  // has one). It is never opened through a link; the program that holds its
  // lock writes it, and one that no running program holds is taken over.
  // Empty: an unnamed temporary file where the system has them, else a
  // random name.
  std::string_view temporary_name;
  // Test hooks: false takes the random-name road as on systems without
  // unnamed temporary files; `undo_limiter` limits the writes that put the
  // old content back after a failed write in place.
  bool unnamed_temporary = true;
  WriteLimiter undo_limiter;
  // False: a symbolic link at the path is replaced, never followed (the
  // program's own folders).
  bool follow_links = true;
};

// Saves `bytes` as the content of `path` so that a failure at any point
// leaves the old content available:
// - A symbolic link is followed: the file it names is written, and the link
//   stays.
// - A named pipe, device or other special file is written straight into,
//   never replaced.
// - A regular file is written to a temporary file beside it, flushed and
//   renamed over it, keeping its owner, group and mode. With a fixed
//   temporary name, one program at a time holds it (an advisory lock from
//   its creation to the rename).
// - When replacing cannot keep the file as it was (several hard links, an
//   owner or group the process may not give) or the folder refuses (no
//   write permission, a sticky folder), the file is written in place, made
//   recoverable (interrupted_save.h): its old content is first copied
//   beside it, or where the folder refuses, to the user's backup folder,
//   with a record naming both; a finished save removes them, a failed one
//   puts the old content back. Only where no copy can be made anywhere is
//   it written as a plain open for writing would (`no_copy`).
// - Leftover temporary files of earlier saves that were killed, older than a
//   day, and backup copies whose records show them no longer needed are
//   removed from the folder.
// A file that may not be written is refused (kCannotCreate), as opening it
// for writing would be.
WriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                            const WriteOptions& options = {});

// "Cannot write PATH: REASON", with what became of the old content when it is
// not intact.
std::string DescribeWriteFailure(const std::string& path, const WriteResult& result);

// "" when the old content is intact, else a sentence on where it is, to
// follow a failure message.
std::string OldContentNote(const WriteResult& result);

// The files a save makes beside a file or in the backup folder (temporary
// files, backup copies, records) are named NAME, the mark, 16 random hex
// digits and an extension.
inline constexpr std::string_view kSaveFileMark = ".~t7366-";
// Whether a file name is such a name with `extension` (".tmp", ".bak",
// ".rec").
bool IsSaveFileName(std::string_view name, std::string_view extension);

// Whether a file name is one of the temporary names that saves use.
bool IsTemporarySaveName(std::string_view name);

}  // namespace t7366
