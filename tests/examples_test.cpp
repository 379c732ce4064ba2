// The example test sets load cleanly and keep their bytes on a round trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/cfg_file.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  // Binary mode keeps CR LF as it is, so the compare is exact.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExamplesTest, EveryExampleLoadsAndSavesToTheSameBytes) {
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() != ".CFG") continue;
    ++examples;
    SCOPED_TRACE(entry.path().string());
    TestSetState set;
    // A null error means the file loaded.
    ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, entry.path().string()).error);
    ASSERT_FALSE(set.rows.empty());
    // The first row must be a group header, which `GroupHeaderKind` reports as non-zero.
    EXPECT_NE(0, GroupHeaderKind(set.rows.front()));
    const fs::path copy =
        fs::temp_directory_path() / ("t7366-example-" + std::to_string(::getpid()) + ".CFG");
    ASSERT_EQ(std::nullopt, SaveTestSetFile(set, copy.string()).error);
    EXPECT_EQ(Slurp(entry.path()), Slurp(copy));
    fs::remove(copy);
  }
  // At least three files must be found, so an empty or wrong folder fails instead of passing with
  // nothing checked.
  EXPECT_GE(examples, 3);
}

}  // namespace
}  // namespace t7366
