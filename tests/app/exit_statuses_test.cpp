// The exit statuses are listed from one table: --help and the manual page
// are made from it, and the README and the package check must agree with it.
#include "app/exit_statuses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "app/test_set_summary.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened fails the test here but still
// returns an empty string, so the searches after it fail instead of stopping the test.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExitStatusesTest, TheUsageListsEveryStatusWithinEightyColumns) {
  const std::string usage = ExitStatusUsage();
  EXPECT_TRUE(usage.starts_with("Exit status:\n  0  success"));
  std::size_t start = 0;
  // Walks the usage one line at a time. Each line, not counting its newline, must be shorter than
  // 80 characters, so no line is wider than 79 columns.
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    EXPECT_LT(end - start, 80u) << usage.substr(start, end - start);
    start = end + 1;
  }
  for (const ExitStatusMeaning& meaning : kExitStatuses) {
    // Status 2, for example, gives "\n  2  ". The leading newline means the number only counts at
    // the start of a line, not inside wrapped text.
    const std::string head = "\n  " + std::to_string(static_cast<int>(meaning.status)) + "  ";
    EXPECT_NE(std::string::npos, usage.find(head)) << head;
  }
}

TEST(ExitStatusesTest, WrappedTextKeepsItsWordsAndHangsItsLines) {
  // As these cases show, the third argument is the hanging indent and the fourth is the width.
  // Here "  1  one two" is 12 characters, and adding " three" would make 18, which is over 13, so
  // "three" goes to a new line indented by five spaces. The second case keeps a word longer than
  // the width whole. The third collapses runs of spaces and drops leading and trailing ones.
  EXPECT_EQ("  1  one two\n     three\n", WrapText("  1  ", "one two three", 5, 13));
  EXPECT_EQ("x averyveryverylongword\n", WrapText("x ", "averyveryverylongword", 2, 10));
  EXPECT_EQ("- a b\n", WrapText("- ", "  a   b ", 2, 40));
}

// The README's and the user guide's tables name each status with its
// summary.
TEST(ExitStatusesTest, TheReadmeAndTheGuideAgree) {
  for (const char* document : {"/README.md", "/docs/guide/user-guide.md"}) {
    SCOPED_TRACE(document);
    const std::string text = Slurp(std::string(SOURCE_DIR) + document);
    const std::string head = "\n| status | meaning |\n|---|---|\n";
    const std::size_t table = text.find(head);
    ASSERT_NE(std::string::npos, table);
    // Searching again past the first match makes sure the document has only one such table.
    ASSERT_EQ(std::string::npos, text.find(head, table + 1)) << "one table of statuses";
    // Its rows, up to the first line that is none.
    const std::regex row(R"(\| ([0-9]+) \| ([^|\n]*) \|\n)");
    std::vector<int> listed;
    std::smatch match;
    auto at = text.cbegin() + static_cast<std::ptrdiff_t>(table + head.size());
    // match_continuous anchors each row at `at`, so the first line that is not a "| n | text |"
    // row, such as a blank line, ends the table.
    while (std::regex_search(at, text.cend(), match, row, std::regex_constants::match_continuous)) {
      const int status = std::stoi(match[1]);
      listed.push_back(status);
      // The status is checked before it indexes the table, because a row's number is used as its
      // index: status i must sit at index i.
      ASSERT_LT(static_cast<std::size_t>(status), kExitStatuses.size());
      EXPECT_EQ(kExitStatuses[static_cast<std::size_t>(status)].summary, match[2].str());
      at = match[0].second;
    }
    // The rows must be exactly 0 to 4 in order, so a missing, repeated or reordered row fails.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), listed);
  }
}

// The package check looks in the installed manual page for every status.
TEST(ExitStatusesTest, ThePackageCheckAgrees) {
  const std::string script = Slurp(std::string(SOURCE_DIR) + "/scripts/check-package.sh");
  std::string expected = "for status in";
  for (const ExitStatusMeaning& meaning : kExitStatuses) {
    expected += " " + std::to_string(static_cast<int>(meaning.status));
  }
  // The trailing "; do" makes the script's list end where the table ends, so an extra status in
  // the script fails too.
  EXPECT_NE(std::string::npos, script.find(expected + "; do")) << expected;
}

TEST(ExitStatusesTest, TheManualPageListsTheTable) {
  const std::string page = Slurp(MANUAL_PAGE);
  const std::size_t section = page.find(".SH EXIT STATUS\n");
  ASSERT_NE(std::string::npos, section);
  // ".SH EXIT STATUS\n" is 16 characters, so the generated list must come directly after the
  // heading.
  EXPECT_EQ(section + 16, page.find(ExitStatusManual()));
  EXPECT_EQ(std::string::npos, page.find("EXIT_STATUS_LIST"));
}

TEST(TestSetSummaryTest, GroupsAndStepsInOrder) {
  TestSetState set;
  set.name = "Set";
  set.model = kModel7252GprsMeas;
  set.system = kLastGsmSystem;
  // The summary pads these: MCC 7 is shown as "007" and MNC 3 as "03".
  set.mcc = 7;
  set.mnc = 3;
  std::string named = NewStepRecord(kNewStep);
  // Dropping the leading "New Test" leaves a step record with no name, which the summary shows as
  // "(unnamed step)".
  std::string unnamed = named.substr(std::string("New Test").size());
  // The first step comes before any header, so it is listed on its own. Numbering restarts at 1
  // after each group header.
  set.rows = {named, NewStepRecord(kAir), unnamed, named, NewStepRecord(kCoupler), named};
  std::string out;
  WriteTestSetSummary(set, [&out](const std::string& line) { out += line; });
  EXPECT_EQ(
      "Test set: Set\n"
      "Tester model: 7252 GPRS Meas.\n"
      "GSM system: 900/1800+850/1900\n"
      "MCC: 007  MNC: 03\n"
      "(steps before the first group header)\n"
      "  1. New Test\n"
      "AIR group\n"
      "  1. (unnamed step)\n"
      "  2. New Test\n"
      "COUPLER group\n"
      "  1. New Test\n",
      out);
  // A model or system past the known range is shown as "?". With no rows, no group or step lines
  // follow the header lines.
  set.model = kTesterModelCount;
  set.system = kLastGsmSystem + 1;
  set.rows.clear();
  out.clear();
  WriteTestSetSummary(set, [&out](const std::string& line) { out += line; });
  EXPECT_EQ("Test set: Set\nTester model: ?\nGSM system: ?\nMCC: 007  MNC: 03\n", out);
}

}  // namespace
}  // namespace t7366
