/*
 * Keeps save records, the small files that name a file being written in place and the backup copy
 * of its old content, and judges the records left on disk. SerializeSaveRecord and ParseSaveRecord
 * turn a record into a fixed header plus four length fields and back. FindInterruptedSaves,
 * FindAllInterruptedSaves and RemoveFinishedSaveRecords all go through Collect, which passes each
 * matching record to Judge. Judge compares content marks (size and running hash) of the backup and
 * the target with those stored in the record. It deletes records whose save clearly finished and
 * returns the rest. PutPreviousVersionBack and KeepCurrentVersion then settle a returned save by
 * removing its files.
 */
#include "model/interrupted_save.h"

#include <charconv>

#include "model/file_platform.h"
#include "model/length_fields.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

// ParseSaveRecord rejects any bytes that do not begin with this header, so other files with a
// record name are skipped.
constexpr std::string_view kRecordMagic = "T7366 SAVE RECORD 1\n";
// Far above any record: two paths and four numbers.
constexpr std::size_t kMaxRecordBytes = 64 << 10;
// MarkOfFile allocates one buffer of this size per call and hashes the file one chunk at a time,
// so memory use does not grow with the file.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// Gives size and hash as decimal numbers split by one space, e.g. {12, 345} becomes "12 345";
// ParseMark reads that form back.
std::string MarkText(const ContentMark& mark) {
  return std::to_string(mark.size) + " " + std::to_string(mark.hash);
}

// Splits at the first space, and each number must run exactly to the end of its part, so "12x 345"
// or "12 345 6" give nullopt.
std::optional<ContentMark> ParseMark(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  ContentMark mark;
  const char* end = text.data() + space;
  if (std::from_chars(text.data(), end, mark.size).ptr != end) return std::nullopt;
  const char* last = text.data() + text.size();
  if (std::from_chars(end + 1, last, mark.hash).ptr != last) return std::nullopt;
  return mark;
}

// The mark of a file's content, read piece by piece; nullopt when it cannot
// be read. A file that a running save holds is `busy`.
std::optional<ContentMark> MarkOfFile(const std::string& path, bool* busy = nullptr) {
  platform::Handle file;
  if (platform::OpenForReading(path, false, file) != 0) return std::nullopt;
  // A lock attempt that fails with EBUSY means a running save holds the file; it only sets `busy`,
  // and the content is still read.
  if (busy != nullptr) *busy = platform::LockExclusively(file, false) == EBUSY;
  std::string buffer(kChunk, '\0');
  ContentMark mark;
  mark.hash = kContentHashStart;
  // The hash is carried from chunk to chunk; a read error partway through gives nullopt, never a
  // mark of part of the file.
  for (;;) {
    std::size_t got = 0;
    if (platform::ReadSome(file, -1, buffer.data(), buffer.size(), got) != 0) return std::nullopt;
    if (got == 0) break;
    mark.hash = ContentHash(std::string_view(buffer.data(), got), mark.hash);
    mark.size += got;
  }
  return mark;
}

// Opens the file's folder and removes the entry by name; any failure is ignored, and the file
// stays where it is.
void Remove(const std::string& path) {
  platform::Handle folder;
  if (platform::OpenFolder(platform::FolderOf(path), folder) != 0) return;
  (void)platform::RemoveIn(folder, platform::NameOf(path));
}

// Looks at one record: an interrupted save, or nothing (finished and
// removed, running, or not ours to judge).
std::optional<InterruptedSave> Judge(const std::string& record_path,
                                     const std::string* only_target) {
  // Records that are too large, unreadable or unparsable are skipped and left on disk, because
  // they cannot be judged.
  const ReadResult read = ReadWholeFile(record_path, kMaxRecordBytes, false);
  if (!read.ok()) return std::nullopt;
  const std::optional<SaveRecord> record = ParseSaveRecord(read.bytes);
  if (!record) return std::nullopt;
  // The stored target is made absolute before comparing, so a record that holds a relative path
  // still matches the caller's absolute path.
  if (only_target != nullptr && AbsolutePath(record->target) != *only_target) return std::nullopt;
  InterruptedSave save{record->target, record->backup, record_path};

  bool busy = false;
  const std::optional<ContentMark> copy = MarkOfFile(record->backup, &busy);
  // A save that is still running keeps both its record and its copy.
  if (busy) return std::nullopt;  // its save is still running
  // The backup is removed only when it could be read; the record is always removed.
  const auto finished = [&] {
    if (copy) Remove(record->backup);
    Remove(record_path);
    return std::nullopt;
  };
  // The copy was never completed, so the file was never touched; or the
  // copy is gone, removed by a save that finished.
  if (!copy || !record->old_content || *copy != *record->old_content) return finished();
  platform::Status status;
  // The target is hashed only when its size fits one of the two marks: with old 100 bytes, new 120
  // and a target of 110, no hash is made and the save is reported; a target that cannot be stat'ed
  // is reported too.
  if (platform::StatPath(record->target, true, status) == 0 &&
      (status.size == record->old_content->size || status.size == record->new_content.size)) {
    const std::optional<ContentMark> now = MarkOfFile(record->target);
    if (now && (*now == *record->old_content || *now == record->new_content)) return finished();
  }
  return save;
}

// Runs Judge on every record name in the folder that starts with `name_start`, which may remove
// finished records as it goes; an empty or unopenable folder adds nothing.
void Collect(const std::string& folder, std::string_view name_start, const std::string* target,
             std::vector<InterruptedSave>& found) {
  platform::Handle handle;
  if (folder.empty() || platform::OpenFolder(folder, handle) != 0) return;
  for (const std::string& name : platform::NamesIn(handle)) {
    if (!IsSaveRecordName(name) || !std::string_view(name).starts_with(name_start)) continue;
    if (std::optional<InterruptedSave> save = Judge(platform::JoinPath(folder, name), target)) {
      found.push_back(std::move(*save));
    }
  }
}

}  // namespace

// XORs in each byte and then multiplies by a fixed constant, so hashing one chunk after another
// gives the same result as hashing the whole content at once.
std::uint64_t ContentHash(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// Writes the header, then target, backup, new mark and old mark as length fields, in the order
// ParseSaveRecord takes them back.
std::string SerializeSaveRecord(const SaveRecord& record) {
  std::string bytes(kRecordMagic);
  AppendLengthField(bytes, record.target);
  AppendLengthField(bytes, record.backup);
  AppendLengthField(bytes, MarkText(record.new_content));
  // An empty field stands for a copy that is not yet whole.
  AppendLengthField(bytes, record.old_content ? MarkText(*record.old_content) : "");
  return bytes;
}

std::optional<SaveRecord> ParseSaveRecord(std::string_view bytes) {
  if (!bytes.starts_with(kRecordMagic)) return std::nullopt;
  bytes.remove_prefix(kRecordMagic.size());
  const auto target = TakeLengthField(bytes);
  const auto backup = TakeLengthField(bytes);
  const auto new_mark = TakeLengthField(bytes);
  const auto old_mark = TakeLengthField(bytes);
  // Every field must be present and nothing may follow the fourth, so a cut-off or extended record
  // is rejected.
  if (!target || !backup || !new_mark || !old_mark || !bytes.empty()) return std::nullopt;
  if (target->empty() || backup->empty()) return std::nullopt;
  SaveRecord record{std::string(*target), std::string(*backup), {}, std::nullopt};
  const std::optional<ContentMark> parsed_new = ParseMark(*new_mark);
  if (!parsed_new) return std::nullopt;
  record.new_content = *parsed_new;
  // An empty old field leaves old_content unset, and a field that is not empty must parse as a
  // mark.
  if (!old_mark->empty()) {
    record.old_content = ParseMark(*old_mark);
    if (!record.old_content) return std::nullopt;
  }
  return record;
}

// The data folder comes first, when the platform reports one; the temporary one is always added.
std::vector<std::string> BackupFolders() {
  std::vector<std::string> folders;
  if (const std::string data = platform::UserDataFolder(); !data.empty()) {
    folders.push_back(platform::JoinPath(data, "backups"));
  }
  folders.push_back(platform::JoinPath(platform::UserTemporaryFolder(), "backups"));
  return folders;
}

bool IsSaveRecordName(std::string_view name) {
  return IsSaveFileName(name, ".rec");
}

bool IsBackupName(std::string_view name) {
  return IsSaveFileName(name, ".bak");
}

std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path) {
  std::vector<InterruptedSave> found;
  std::string resolved;
  // When links cannot be resolved, the path as given is used.
  if (platform::ResolveLinks(path, resolved) != 0) resolved = path;
  const std::string target = AbsolutePath(resolved);
  const std::string name = platform::NameOf(target);
  for (const std::string& folder : BackupFolders()) {
    Collect(folder, name + std::string(kSaveFileMark), &target, found);
  }
  // The target's own folder is searched after the backup folders, with the same name prefix.
  Collect(platform::FolderOf(target), name + std::string(kSaveFileMark), &target, found);
  return found;
}

std::vector<InterruptedSave> FindAllInterruptedSaves() {
  std::vector<InterruptedSave> found;
  for (const std::string& folder : BackupFolders()) Collect(folder, "", nullptr, found);
  return found;
}

// Judges every record in the folder only for its side effect of removing finished ones; the
// interrupted saves it finds are dropped.
void RemoveFinishedSaveRecords(const std::string& folder) {
  std::vector<InterruptedSave> ignored;
  Collect(folder, "", nullptr, ignored);
}

std::string InterruptedSaveMessage(const InterruptedSave& save) {
  return "The save of " + save.target +
         " was interrupted, so the file may be incomplete. Its previous version is kept in " +
         save.backup + ".";
}

FileResult PutPreviousVersionBack(const InterruptedSave& save) {
  platform::Status status;
  if (platform::StatPath(save.backup, false, status) != 0 ||
      status.kind != platform::Kind::kRegular) {
    return "The previous version of " + save.target + " is no longer in " + save.backup;
  }
  // The read limit is the size just reported by stat, so the whole copy is read.
  const ReadResult copy = ReadWholeFile(save.backup, static_cast<std::size_t>(status.size), false);
  if (!copy.ok()) return DescribeReadFailure(save.backup, copy, "backup copy");
  const WriteResult written = WriteFileSafely(save.target, copy.bytes);
  if (!written.ok()) return DescribeWriteFailure(save.target, written);
  // The copy and the record are removed only after the write has succeeded; on any failure both
  // stay, and a message is returned.
  Remove(save.backup);
  Remove(save.record);
  return std::nullopt;
}

// Only the record goes; the backup stays at the path the user was shown.
void KeepCurrentVersion(const InterruptedSave& save) {
  Remove(save.record);
}

}  // namespace t7366
