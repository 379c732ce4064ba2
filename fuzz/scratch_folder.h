// A folder of the fuzz run's own for the files a harness writes: in memory
// where the system has /dev/shm (so flushing costs nothing), removed with
// everything in it when the run ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace t7366::fuzz {

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* name) {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string pattern = std::string(base) + "/" + name + "-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        break;
      }
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace t7366::fuzz
