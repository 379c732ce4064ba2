// A file that grows while the program runs, such as the communication
// window's log. It starts empty through WriteFileSafely (a file that may not
// be written is refused before anything in it changes); each Append has
// reached the system when it returns, so a program that is killed loses
// nothing it appended, and Sync puts what was appended on the disk. A write
// that fails (a full disk) says so, and what was written before stays.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/file_io.h"

namespace t7366 {

namespace platform {
class Handle;
}  // namespace platform

class AppendFile {
 public:
  AppendFile();
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Starts `path` as an empty file, replacing what it held, and keeps it
  // open; the user's message ("Cannot write PATH: REASON") when it cannot.
  // A file that was open is closed first.
  [[nodiscard]] std::optional<std::string> Start(const std::string& path);
  // Adds `bytes` at the end: 0, or the errno of the write that failed
  // (ENOSPC for a full disk, EFBIG past the size the system allows).
  [[nodiscard]] int Append(std::string_view bytes);
  // Puts everything appended on the disk: 0 or the errno.
  [[nodiscard]] int Sync();
  // Syncs and closes; nothing when not open.
  void Close();

  bool is_open() const;
  const std::string& path() const { return path_; }
  // The bytes appended since Start.
  unsigned long long size() const { return size_; }

  // Test hook: how many of the wanted bytes the next write may store; fewer
  // makes the append fail as a full disk would.
  WriteLimiter limiter;

 private:
  std::unique_ptr<platform::Handle> file_;
  std::string path_;
  unsigned long long size_ = 0;
  bool unsynced_ = false;
};

}  // namespace t7366
