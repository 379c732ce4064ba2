/*
 * Checks CheckBoxRange against a table of typed texts, ranges, report flags and decimal
 * separators, comparing the result code, the text left in the box and any message. A value that
 * passes is rewritten to the decimals of the range's format text. A value that is refused keeps
 * its typed text, and the refusal moves the focus to the box index passed in.
 */
#include "editor/dialogs/box_check.h"

#include <gtest/gtest.h>

namespace t7366::dialogs {
namespace {

// One case: the typed text and range to check, whether a refusal is reported, the locale's decimal
// separator, and the expected result, box text and message.
struct CheckCase {
  std::string typed;
  BoxRange range;
  bool report;
  char separator;
  int result;
  std::string text_after;
  std::string message;  // empty: none
};

class CheckBoxRangeTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckBoxRangeTest, ChecksNormalisesAndReports) {
  const CheckCase& c = GetParam();
  std::string text = c.typed;
  // 7 is the box a reported refusal hands the focus back to, as checked below.
  const DialogStep step = CheckBoxRange(text, c.range, c.report, 7, c.separator);
  EXPECT_EQ(c.result, step.result);
  EXPECT_EQ(c.text_after, text);
  // An empty expected message means the step carries no message and no focus box (-1).
  if (c.message.empty()) {
    EXPECT_FALSE(step.message.has_value());
    EXPECT_EQ(-1, step.focus_box);
  } else {
    ASSERT_TRUE(step.message.has_value());
    EXPECT_EQ(c.message, step.message->text);
    EXPECT_EQ("", step.message->title);  // the program title
    EXPECT_EQ(MsgButtons::kOk, step.message->buttons);
    EXPECT_EQ(MsgIcon::kNone, step.message->icon);
    EXPECT_EQ(7, step.focus_box);
  }
  EXPECT_FALSE(step.closed);
}

// Empty text passes unchanged. With report false, "7" is still kAboveRange but no message is
// shown. "abc" gives kNotANumber with the same range message. With ',' as the separator, "-60,5"
// and "-60.5" are both accepted and written back with a point. The upper bound 99.99f is quoted as
// "99.99".
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBoxRangeTest,
    ::testing::Values(
        CheckCase{"", {"0.0", 0, 6}, true, '.', kInRange, "", ""},
        CheckCase{"5", {"0.0", 0, 6}, true, '.', kInRange, "5.0", ""},
        CheckCase{"7", {"0.0", 0, 6}, true, '.', kAboveRange, "7", "Insert Value between 0 and 6"},
        CheckCase{"7", {"0.0", 0, 6}, false, '.', kAboveRange, "7", ""},
        CheckCase{"-1", {"0", 0, 7}, true, '.', kBelowRange, "-1", "Insert Value between 0 and 7"},
        CheckCase{
            "abc", {"0", 1, 10}, true, '.', kNotANumber, "abc", "Insert Value between 1 and 10"},
        CheckCase{"-60", {"###0.0", -117, -38}, true, '.', kInRange, "-60.0", ""},
        CheckCase{"-60,5", {"###0.0", -117, -38}, true, ',', kInRange, "-60.5", ""},
        CheckCase{"-60.5", {"###0.0", -117, -38}, true, ',', kInRange, "-60.5", ""},
        CheckCase{"100",
                  {"0.00", 0, 99.99f},
                  true,
                  '.',
                  kAboveRange,
                  "100",
                  "Insert Value between 0 and 99.99"}));

}  // namespace
}  // namespace t7366::dialogs
