// Leaves a file as a save in place killed half-way would: the file half old,
// half new, a copy of its old content beside it and a record in the backup
// folder (support/data_home.h) that names both.
#pragma once

#include <filesystem>
#include <string>

#include "model/interrupted_save.h"
#include "support/data_home.h"
#include "support/temp_dir.h"

namespace t7366::test {

// `now` is what the file holds; `old_mark` false for a record written
// before the copy was whole. Returns the copy's path. `number` keeps the
// names of several records apart.
inline std::string LeaveInterruptedSave(const std::string& target, const std::string& old_bytes,
                                        const std::string& new_bytes, const std::string& now,
                                        int number = 0, bool old_mark = true) {
  std::string hex = "000000000000000";
  hex += "0123456789abcdef"[number & 15];
  const std::string name = std::filesystem::path(target).filename().string() + ".~t7366-" + hex;
  const std::string backup =
      std::filesystem::path(target).parent_path().string() + "/" + name + ".bak";
  TempDir::Write(target, now);
  TempDir::Write(backup, old_bytes);
  SaveRecord record{target, backup, {new_bytes.size(), ContentHash(new_bytes)}, std::nullopt};
  if (old_mark) record.old_content = ContentMark{old_bytes.size(), ContentHash(old_bytes)};
  std::filesystem::create_directories(PrivateDataHome::BackupFolder());
  TempDir::Write(PrivateDataHome::BackupFolder() + "/" + name + ".rec",
                 SerializeSaveRecord(record));
  return backup;
}

}  // namespace t7366::test
