// Feeds arbitrary bytes to the test set file reader, both as a load and as an
// add, and checks that what it accepts survives a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/cfg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool add : {false, true}) {
    t7366::TestSetState set;
    const auto error = t7366::LoadTestSetBytes(set, add, "/f/x.CFG", bytes).error;
    if (error || add) continue;
    // A file that loaded cleanly must load again into the same state after
    // being written by the program.
    const std::string written = t7366::SerializeTestSet(set);
    t7366::TestSetState again;
    if (!t7366::LoadTestSetBytes(again, false, "/f/x.CFG", written).ok()) std::abort();
    if (again.rows != set.rows || again.model != set.model || again.mcc != set.mcc ||
        again.mnc != set.mnc || again.system != set.system) {
      std::abort();
    }
    if (t7366::SerializeTestSet(again) != written) std::abort();
  }
  return 0;
}
