// Golden cases: every NAME.CFG in the golden folder is compiled; NAME.DLD
// (plain script) and NAME.TXT (listing), when present, must come out byte for
// byte. NAME.messages lists, one per line, the texts of the message boxes the
// run shows; a line beginning with "[No] " is answered No (every other one
// Yes or OK). A new case is a new set of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "record_host.h"
#include "support/literals.h"

namespace t7366::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GoldenCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GOLDEN_DIR)) {
    if (entry.path().extension() == ".CFG") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Path(const std::string& name, const std::string& ext) {
  return std::string(GOLDEN_DIR) + "/" + name + ext;
}

struct ExpectedMessage {
  std::string text;
  bool answer_no = false;
};

std::vector<ExpectedMessage> ReadMessages(const std::string& name) {
  std::vector<ExpectedMessage> out;
  const ReadResult file = ReadWholeFile(Path(name, ".messages"));
  if (file.failure) return out;
  std::size_t start = 0;
  while (start < file.bytes.size()) {
    std::size_t end = file.bytes.find('\n', start);
    if (end == std::string::npos) end = file.bytes.size();
    std::string line = file.bytes.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    ExpectedMessage m;
    if (line.starts_with("[No] ")) {
      m.answer_no = true;
      line.erase(0, 5);
    }
    m.text = W(line);
    out.push_back(m);
  }
  return out;
}

void RunCase(const std::string& name, bool listing) {
  SCOPED_TRACE(name + (listing ? " (listing)" : " (script)"));
  TestSetState set;
  ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, Path(name, ".CFG")));
  set.file_name = "C:\\T7366\\" + name + ".CFG";  // the listing shows it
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
  const CompileOutcome outcome = CompileTestSet(host, listing, options);

  std::vector<std::string> shown;
  for (const auto& box : host.messages) shown.push_back(box.text);
  std::vector<std::string> wanted;
  for (const auto& m : expected) wanted.push_back("ERROR: " + m.text + "! Continue?");
  EXPECT_EQ(wanted, shown);
  EXPECT_EQ(aborted ? -9 : (expected.empty() ? 0 : -1), outcome.state);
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
  if (ReadWholeFile(Path(GetParam(), ".TXT")).failure) GTEST_SKIP() << "no listing expected";
  RunCase(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace t7366::test
