/*
 * Tests the text written for test-set differences and descriptions. Each writer sends lines to a
 * sink. The helpers convert every line from CP1252 to UTF-8, end it with a newline and join them
 * into one string, so whole outputs can be compared. The cases cover naming rows by kind and name,
 * showing damaged records as escaped raw text, the coarse-alignment note and single-line quoting.
 */
#include "compare/diff_text.h"

#include <gtest/gtest.h>

#include "compare/step_field_names.h"
#include "compare/step_fixture.h"

namespace t7366 {
namespace {

using test::Flags;
using test::SetOf;
using test::Step;
using test::W;

// The lines written, in UTF-8, one string.
std::string Text(const std::function<void(const LineSink&)>& write) {
  std::string text;
  write([&text](std::string_view line) { text += Cp1252ToUtf8(line) + "\n"; });
  return text;
}

std::string DiffText(const TestSetState& a, const TestSetState& b,
                     const DiffOptions& options = {}) {
  // The diff is computed first, then written together with both sets, which supply the rows' names
  // and kinds.
  const TestSetDiff diff = DiffTestSets(a, b, options);
  return Text([&](const LineSink& line) { WriteDiffText(diff, a, b, line); });
}

TEST(DiffTextTest, RowsAreSpokenOfByKindAndName) {
  const TestSetState a = SetOf({NewStepRecord(kCable), Step({"Power", Flags({0})}),
                                Step({"", Flags({1})}), W("-- odd header --\t\t\t\t\t$$$")});
  // The "Power" step matches between the two sets, so it is not mentioned. The nameless step is
  // called an unnamed step, and the unknown header is named by its text.
  const TestSetState b = SetOf({NewStepRecord(kAir), Step({"Power", Flags({0})})});
  EXPECT_EQ(
      "Removed CABLE group header (old row 1)\n"
      "Added AIR group header (new row 1)\n"
      "Removed unnamed step (old row 3)\n"
      "Removed group header \"-- odd header --\" (old row 4)\n",
      DiffText(a, b));
}

TEST(DiffTextTest, DamagedRecordsAreShownAsTheirRawText) {
  const TestSetState a = SetOf({W("Same\t\t\t\t\t·01x•line\r\nbreak")});
  const TestSetState b = SetOf({W("Same\t\t\t\t\t·01y•back\\slash")});
  // Control characters and the backslash in the raw record are escaped, so each change stays on
  // one line.
  EXPECT_EQ(
      "Changed step \"Same\" (old row 1, new row 1):\n"
      "  Record: 'Same\\t\\t\\t\\t\\t·01x•line\\r\\nbreak' -> "
      "'Same\\t\\t\\t\\t\\t·01y•back\\\\slash'\n",
      DiffText(a, b));
  EXPECT_EQ(
      "Test set 'Plan'\n"
      "  Tester model: 7150\n"
      "  GSM system: 850/900\n"
      "  MCC: 262\n"
      "  MNC: 01\n"
      "\n"
      "Step \"Same\"\n"
      "  Record: 'Same\\t\\t\\t\\t\\t·01x•line\\r\\nbreak'\n",
      Text([&](const LineSink& line) { WriteDescription(a, line); }));
}

TEST(DiffTextTest, ACoarseDifferenceSaysSoFirst) {
  const TestSetState a = SetOf({Step({"A", Flags({0})}), Step({"B", Flags({1})})});
  const TestSetState b = SetOf({Step({"B", Flags({1})}), Step({"A", Flags({0})})});
  DiffOptions coarse;
  // A work budget of 1 forces the coarse alignment, whose note must be the first line.
  coarse.alignment.work = 1;
  const std::string text = DiffText(a, b, coarse);
  EXPECT_EQ(std::string(kCoarseNote) + "\n", text.substr(0, kCoarseNote.size() + 1));
  // Then the rows as ever: one of the two steps moved.
  EXPECT_TRUE(text.ends_with(" (old row 1, new row 2)\n") ||
              text.ends_with(" (old row 2, new row 1)\n"))
      << text;
  EXPECT_EQ(std::string::npos, DiffText(a, b).find("Note:"));
}

TEST(DiffTextTest, QuotedValuesStayOnOneLine) {
  // Newline and tab are escaped by letter, other control bytes in hex, and the backslash is
  // doubled. An empty value gives two quotes.
  EXPECT_EQ("'a\\nb\\tc\\x01\\\\'", Quoted("a\nb\tc\x01\\"));
  EXPECT_EQ("''", Quoted(""));
}

}  // namespace
}  // namespace t7366
