// Saves written in place (a file with several hard links, another user's
// file, a folder the user may not write) cannot be atomic, so they are made
// recoverable: before the first byte of the file is overwritten its old
// content is copied to a backup file, and a small record names the file and
// the copy; a finished save removes both. This module writes and reads the
// records and finds those that an interrupted save left behind, for the
// editor and tarnvik-compile alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_io.h"

namespace t7366 {

// The size and hash of a file's content, to tell a copy that is whole and a
// target that holds all the old or all the new content.
struct ContentMark {
  unsigned long long size = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const ContentMark&, const ContentMark&) = default;
};

inline constexpr std::uint64_t kContentHashStart = 0xcbf29ce484222325ULL;
// Goes on hashing from `hash` (kContentHashStart for the first piece).
std::uint64_t ContentHash(std::string_view bytes, std::uint64_t hash = kContentHashStart);

struct SaveRecord {
  std::string target;  // full path of the file written in place
  std::string backup;  // full path of the copy of its old content
  ContentMark new_content;
  // Set once the copy is whole: before that, the file was not touched.
  std::optional<ContentMark> old_content;
};

std::string SerializeSaveRecord(const SaveRecord& record);
std::optional<SaveRecord> ParseSaveRecord(std::string_view bytes);

// The folders of backups and records that cannot lie beside their file:
// "…/tarnvik-7366/backups" in the user's data folder, and where that cannot
// be made, one of the user's own among the system's temporary files.
std::vector<std::string> BackupFolders();
// Whether a file name is that of a record, a backup copy of ours.
bool IsSaveRecordName(std::string_view name);
bool IsBackupName(std::string_view name);

// A save that was cut short: `target` may be half old, half new; `backup`
// holds its previous version.
struct InterruptedSave {
  std::string target;
  std::string backup;
  std::string record;
};

// The interrupted saves of one file (its records in the backup folder and
// beside it), or of every file (the backup folder only). Records that turn
// out finished (the file wholly old or wholly new, the copy never completed)
// are removed with their copies on the way; those of a save still running
// are left alone.
std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path);
std::vector<InterruptedSave> FindAllInterruptedSaves();
// Cleans up the finished records that lie in a folder.
void RemoveFinishedSaveRecords(const std::string& folder);

// "The save of X was interrupted, so the file may be incomplete. Its
// previous version is kept in Y."
std::string InterruptedSaveMessage(const InterruptedSave& save);
// Writes the previous version back over the file and removes the copy and
// the record; the user's message when that fails (both then stay).
FileResult PutPreviousVersionBack(const InterruptedSave& save);
// Forgets the record: the file stays as it is, and so does the copy, where
// the user was told it is.
void KeepCurrentVersion(const InterruptedSave& save);

}  // namespace t7366
