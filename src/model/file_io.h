// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

enum class ReadFailure { kNotFound, kNotRegular, kReadError };

struct ReadResult {
  std::string bytes;
  std::optional<ReadFailure> failure;
};

// Reads a regular file byte for byte.
ReadResult ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

enum class WriteFailure {
  kCannotCreate,  // the file (or its temporary sibling) could not be created
  kWriteError,    // writing, flushing or replacing failed; the old file is intact
};

// Test hook: returns how many of the `wanted` bytes the next write may store;
// fewer than wanted makes the write fail as a full disk would.
using WriteLimiter = std::function<std::size_t(std::size_t offset, std::size_t wanted)>;

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to
// disk, then renames it over `path`. Whatever fails, the old file is left as
// it was and the temporary file is removed. An existing read-only target is
// not replaced (kCannotCreate), as a program that opens it for writing would
// be refused.
std::optional<WriteFailure> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                                  const WriteLimiter& limiter = {});

}  // namespace t7366
