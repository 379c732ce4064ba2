/*
 * Keeps a log-like file open and adds bytes at its end. Start empties the file through the same
 * safe write as a save and then opens the resolved target in place; Append writes at offset size_,
 * the count of bytes appended since Start, and marks the file unsynced. Sync flushes only when
 * something was appended since the last flush, and Close, which the destructor calls, syncs before
 * closing.
 */
#include "model/append_file.h"

#include <algorithm>
#include <cerrno>

#include "model/file_platform.h"

namespace t7366 {

AppendFile::AppendFile() : file_(std::make_unique<platform::Handle>()) {}

AppendFile::~AppendFile() {
  Close();
}

bool AppendFile::is_open() const {
  return file_->valid();
}

std::optional<std::string> AppendFile::Start(const std::string& path) {
  Close();
  platform::Status status;
  // An existing path that is not a regular file is refused before anything changes; a path that
  // cannot be examined goes on to the write.
  if (platform::StatPath(path, true, status) == 0 && status.kind != platform::Kind::kRegular) {
    return "Cannot write " + path + ": " +
           (status.kind == platform::Kind::kFolder ? std::string("it is a folder")
                                                   : std::string("it is not a regular file"));
  }
  // The empty write creates or empties the file, so a path that cannot be written fails here with
  // the save's own message.
  if (const WriteResult emptied = WriteFileSafely(path, {}); !emptied.ok()) {
    return DescribeWriteFailure(path, emptied);
  }
  // The file the save wrote: a link is followed, as the save followed it.
  std::string target;
  bool readable = false;
  int error = platform::ResolveLinks(path, target);
  if (error == 0) error = platform::OpenForWritingInPlace(target, readable, *file_);
  if (error != 0) return "Cannot write " + path + ": " + ErrorText(error);
  // The path and counters are set only once the file is open.
  path_ = path;
  size_ = 0;
  unsynced_ = false;
  return std::nullopt;
}

int AppendFile::Append(std::string_view bytes) {
  if (!file_->valid()) return EBADF;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t wanted = bytes.size() - done;
    // The hook's answer is capped at what is wanted; an answer of 0 writes nothing and ends in
    // ENOSPC below.
    const std::size_t allowed = limiter ? std::min(limiter(size_, wanted), wanted) : wanted;
    if (allowed > 0) {
      std::size_t written = 0;
      // Writing at size_ matches the file's end because Start left the file empty.
      if (const int error = platform::WriteSome(*file_, static_cast<long long>(size_),
                                                bytes.data() + done, allowed, written)) {
        return error;
      }
      // A write that stores nothing would loop for ever, so it counts as a full disk.
      if (written == 0) return ENOSPC;
      done += written;
      size_ += written;
      unsynced_ = true;
    }
    // Bytes stored before a limited or failed write stay in the file and in size_.
    if (allowed < wanted) return ENOSPC;
  }
  return 0;
}

int AppendFile::Sync() {
  if (!file_->valid() || !unsynced_) return 0;
  // On a failed flush unsynced_ stays set, so the next Sync tries again.
  if (const int error = platform::Flush(*file_)) return error;
  unsynced_ = false;
  return 0;
}

void AppendFile::Close() {
  if (!file_->valid()) return;
  (void)Sync();
  (void)file_->Close();
}

}  // namespace t7366
