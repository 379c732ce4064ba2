/*
 * Checks the number helpers that turn typed text into range-checked values and back.
 * NormalizeNumber parses the text, rounds it to a format and checks it against limits in one call.
 * FormatNumber renders a value with a chosen decimal separator, and RangeMessage and the RF level
 * limits supply the wording and bounds for range checks. The lenient converters read whatever
 * number they can find. Every expectation pins an exact string or value, so any change in rounding
 * or separator handling shows up here.
 */
#include "model/numbers.h"

#include <gtest/gtest.h>

namespace t7366 {
namespace {

// One row of the NormalizeNumber table: the input, the format whose decimals set the rounding, the
// inclusive limits, the separator the user types, and the expected verdict and text.
struct NormalizeCase {
  std::string text;
  std::string format;
  float low, high;
  char separator;
  RangeResult result;
  std::string after;  // text afterwards
};

TEST(NumbersTest, NormalizeNumber) {
  const NormalizeCase cases[] = {
      {"-60", "###0.0", -110, -45, '.', kInRange, "-60.0"},
      {"-60.5", "###0.0", -110, -45, '.', kInRange, "-60.5"},
      {"-60.05", "###0.0", -110, -45, '.', kInRange, "-60.1"},  // half away from zero
      {" -60.5 ", "###0.0", -110, -45, '.', kInRange, "-60.5"},
      {"-60,5", "###0.0", -110, -45, ',', kInRange, "-60.5"},  // decimal comma typed
      {"-60.5", "###0.0", -110, -45, ',', kInRange, "-60.5"},  // point read as the comma
      {"-60,5", "###0.0", -110, -45, '.', kNotANumber, "-60,5"},
      {"abc", "###0.0", -110, -45, '.', kNotANumber, "abc"},
      {"-111", "###0.0", -110, -45, '.', kBelowRange, "-111"},
      {"-44.9", "###0.0", -110, -45, '.', kAboveRange, "-44.9"},
      {"2.5", "0", 0, 19, '.', kInRange, "3"},
      {"30", "0", 29, 31, '.', kInRange, "30"},
      {"1.26", "##0.0", 0, 100, '.', kInRange, "1.3"},
      {"7", "0.0", 0, 6, '.', kAboveRange, "7"},
      {"5", "0.0", 0, 6, '.', kInRange, "5.0"},
      {"12", "#0.0", 0, 25, '.', kInRange, "12.0"},
      {"200000", "#####0", 0, 200000, '.', kInRange, "200000"},
      {"3.691", "0.00", 0, 20, '.', kInRange, "3.69"},
      {"99.99", "0.00", 0, 99.99f, '.', kInRange, "99.99"},
      {"100", "0.00", 0, 99.99f, '.', kAboveRange, "100"},
      {"-117", "###0.0", -117, -38, '.', kInRange, "-117.0"},
      {"-117.1", "###0.0", -117, -38, '.', kBelowRange, "-117.1"},
      {".5", "0.0", 0, 6, '.', kInRange, "0.5"},
      {"1e1", "0", 0, 63, '.', kInRange, "10"},
      {"+4", "0", 0, 63, '.', kInRange, "4"},
      {"", "0", 0, 63, '.', kNotANumber, ""},
      {"-", "0", 0, 63, '.', kNotANumber, "-"},
      {"1e99", "0", 0, 63, '.', kNotANumber, "1e99"},  // does not fit a float
      {"-0.01", "0.0", -1, 1, '.', kInRange, "0.0"},   // no negative zero
  };
  // The text is rewritten only for kInRange; rows with any other verdict expect their input
  // unchanged, so "-111" stays "-111" and "7" stays "7".
  for (const auto& c : cases) {
    // A fresh copy for each row, because NormalizeNumber writes its result back into the text it
    // is given.
    std::string text = c.text;
    EXPECT_EQ(c.result, NormalizeNumber(text, c.format, c.low, c.high, c.separator))
        << c.text << " " << c.format;
    EXPECT_EQ(c.after, text) << c.text << " " << c.format;
  }
}

// FormatNumber writes the separator it is given, while NormalizeNumber above always writes a
// point. Halves round away from zero, so 3.5 gives 4 and -3.5 gives -4. Calls without a separator
// still compile, so the separator has a default.
TEST(NumbersTest, FormatUsesTheGivenSeparator) {
  EXPECT_EQ("-60,5", FormatNumber(-60.5, "###0.0", ','));
  EXPECT_EQ("0,00", FormatNumber(0, "0.00", ','));
  EXPECT_EQ("4", FormatNumber(3.5, "0"));
  EXPECT_EQ("-4", FormatNumber(-3.5, "0"));
}

// Limits print without trailing zeros or an exponent: the float 99.99f reads back as 99.99, and
// 200000 stays 200000.
TEST(NumbersTest, RangeMessageShowsLimitsAsPlainNumbers) {
  EXPECT_EQ("Insert Value between -110 and -45", RangeMessage(-110, -45));
  EXPECT_EQ("Insert Value between 0 and 99.99", RangeMessage(0, 99.99f));
  EXPECT_EQ("Insert Value between 0 and 200000", RangeMessage(0, 200000));
  EXPECT_EQ("Insert Value between 500 and 100000", RangeMessage(500, 100000));
}

// Model 0 spans -110 to -45 with true and -110 to -50 with false. Models 1 to 4 go down to -117
// and up to -38 with true, or -44 with false.
TEST(NumbersTest, RfLevelRangeByModelAndSystem) {
  EXPECT_EQ(-110, RfLevelMin(0, true));
  EXPECT_EQ(-45, RfLevelMax(0, true));
  EXPECT_EQ(-110, RfLevelMin(0, false));
  EXPECT_EQ(-50, RfLevelMax(0, false));
  for (int model = 1; model <= 4; ++model) {
    EXPECT_EQ(-117, RfLevelMin(model, true));
    EXPECT_EQ(-38, RfLevelMax(model, true));
    EXPECT_EQ(-44, RfLevelMax(model, false));
  }
}

// NumberOrZero gives 0 for empty or non-numeric text. LeadingNumber reads the numeric prefix after
// leading blanks, so " -3.5x" gives -3.5. ZeroPadded pads the digits after the sign and never
// shortens a longer number.
TEST(NumbersTest, LenientConversions) {
  EXPECT_EQ(0, NumberOrZero(""));
  EXPECT_EQ(0, NumberOrZero("x"));
  EXPECT_EQ(500, NumberOrZero("500"));
  EXPECT_EQ(12, LeadingNumber("12ab"));
  EXPECT_EQ(0, LeadingNumber("abc"));
  EXPECT_EQ(-3.5, LeadingNumber(" -3.5x"));
  EXPECT_EQ(262, ToInt16(262.0));
  EXPECT_EQ(2, ToInt16(2.5));  // halves to the even neighbour
  EXPECT_EQ(4, ToInt16(3.5));
  // Values outside the 16-bit range, such as 99999 and -32769, give nullopt instead of wrapping.
  EXPECT_EQ(std::nullopt, ToInt16(99999));
  EXPECT_EQ(std::nullopt, ToInt16(-32769));
  EXPECT_EQ("001", ZeroPadded(1, 3));
  EXPECT_EQ("1000", ZeroPadded(1000, 3));
  EXPECT_EQ("-01", ZeroPadded(-1, 2));
}

}  // namespace
}  // namespace t7366
