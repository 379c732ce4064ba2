// Golden cases through the test host: each must come out byte for byte and
// report exactly its messages. A new case is a new set of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "golden_cases.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "support/compile_ending.h"
#include "support/literals.h"
#include "support/record_host.h"

namespace t7366::test {
namespace {

// Each run checks four things against the case's files: the box texts, the ending, the error count
// and the output bytes. A case is expected to abort as soon as any message is answered No, and to
// end clean only when it lists no messages.
void RunCase(const std::string& name, bool listing) {
  SCOPED_TRACE(name + (listing ? " (listing)" : " (script)"));
  TestSetState set;
  ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, Path(name, ".CFG")).error);
  // The loaded path is replaced so that listings show the same set location on every machine.
  set.file_name = ShownPath(name);
  RecordHost host(std::move(set));
  const std::vector<ExpectedMessage> expected = ReadMessages(name);
  bool aborted = false;
  for (const auto& m : expected) {
    host.answers.push_back(m.answer_no ? MsgResult::kNo : MsgResult::kYes);
    aborted = aborted || m.answer_no;
  }
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  options.plain_script = true;
  // Non-interactive with captured bytes, so nothing is written to disk and the queued answers
  // stand in for the user.
  const CompileOutcome outcome = CompileTestSet(host, listing, options);

  std::vector<std::string> shown;
  for (const auto& box : host.messages) shown.push_back(box.text);
  std::vector<std::string> wanted;
  for (const auto& m : expected) wanted.push_back("ERROR: " + m.text + "! Continue?");
  EXPECT_EQ(wanted, shown);
  EXPECT_EQ(aborted            ? CompileEnding::kAborted
            : expected.empty() ? CompileEnding::kClean
                               : CompileEnding::kErrorsContinued,
            outcome.ending);
  // ASSERT rather than EXPECT: each reported error must match one expected message, one for one.
  ASSERT_EQ(expected.size(), outcome.errors.size());

  const ReadResult golden = ReadWholeFile(Path(name, listing ? ".TXT" : ".DLD"));
  if (!golden.failure) {
    EXPECT_EQ(golden.bytes, outcome.bytes);
  } else if (!listing) {
    EXPECT_TRUE(aborted) << "a script case without " << name << ".DLD must abort";
    EXPECT_EQ("", outcome.bytes);
  }
}

class GoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, ScriptMatches) {
  RunCase(GetParam(), false);
}

TEST_P(GoldenTest, ListingMatchesWhenGiven) {
  // Skipped rather than passed, so a case without a listing shows as not checked.
  if (ReadWholeFile(Path(GetParam(), ".TXT")).failure) GTEST_SKIP() << "no listing expected";
  RunCase(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace t7366::test
