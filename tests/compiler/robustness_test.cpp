// Damaged test sets never crash or hang the compiler: every golden case is
// compiled again after deterministic byte damage (replaced, removed and
// duplicated bytes), in both modes, answering every question with Yes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "compiler/compiler.h"
#include "golden_cases.h"
#include "model/cfg_file.h"
#include "support/record_host.h"

namespace t7366::test {
namespace {

std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::string Damage(std::string bytes, std::uint32_t seed) {
  static constexpr char kInteresting[] = {' ', '\xB7', '\x95', '|', '\'', '[',
                                          '0', '9',    '-',    '.', 'x'};
  std::uint32_t state = seed;
  const int edits = 1 + static_cast<int>(Next(state) % 6);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = Next(state) % bytes.size();
    switch (Next(state) % 3) {
      case 0:
        bytes[at] = kInteresting[Next(state) % sizeof kInteresting];
        break;
      case 1:
        bytes.erase(at, 1 + Next(state) % 4);
        break;
      default:
        bytes.insert(at, bytes.substr(at, 1 + Next(state) % 8));
        break;
    }
  }
  return bytes;
}

TEST(CompilerRobustnessTest, DamagedTestSetsCompileWithoutCrashing) {
  int compiled = 0;
  for (const std::string& name : GoldenCases()) {
    const ReadResult file = ReadWholeFile(Path(name, ".CFG"));
    ASSERT_FALSE(file.failure) << name;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      TestSetState set;
      set.file_name = "/t/DAMAGED.CFG";
      if (!LoadTestSetBytes(set, false, set.file_name, Damage(file.bytes, seed)).ok()) continue;
      for (const bool listing : {false, true}) {
        RecordHost host(set);
        CompileOptions options;
        options.interactive = false;
        options.capture_bytes = true;
        const CompileOutcome outcome = CompileTestSet(host, listing, options);
        // Every question is answered Yes: the run goes to its end or is
        // refused at the start.
        EXPECT_TRUE(outcome.completed() || outcome.ending == CompileEnding::kRefused)
            << name << " seed " << seed;
        const bool refused = outcome.ending == CompileEnding::kRefused;
        EXPECT_EQ(outcome.errors.size(), host.messages.size() - (refused ? 1 : 0))
            << name << " seed " << seed;
        ++compiled;
      }
    }
  }
  EXPECT_GT(compiled, 0);
}

}  // namespace
}  // namespace t7366::test
