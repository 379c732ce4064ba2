/*
 * Tests the network parameter dialog, which edits an MCC and an MNC held as plain ints by the
 * caller. Opening zero-pads MCC to three digits and MNC to two. ReadNetworkCode reads the leading
 * number of a box leniently, rounding half to even. OK stores both codes only when both fit their
 * ranges; otherwise it shows the range message, focuses the failing box and leaves both ints and
 * the dialog open.
 */
#include "editor/dialogs/network_dialog.h"

#include <gtest/gtest.h>

namespace t7366::dialogs {
namespace {

TEST(NetworkDialog, OpensWithPaddedCodesAndCaptions) {
  // Padding only widens: 1 shows as "001" and "01", while 1234 and 123 are shown in full.
  const NetworkDialog d = OpenNetworkDialog(1, 1);
  EXPECT_EQ("Network Parameter", d.title);
  EXPECT_EQ("MCC", d.labels[kMccBox]);
  EXPECT_EQ("MNC", d.labels[kMncBox]);
  EXPECT_EQ("OK", d.ok_caption);
  EXPECT_EQ("Cancel", d.cancel_caption);
  EXPECT_EQ("001", d.boxes[kMccBox].text);
  EXPECT_EQ("01", d.boxes[kMncBox].text);
  EXPECT_EQ("262", OpenNetworkDialog(262, 2).boxes[kMccBox].text);
  EXPECT_EQ("02", OpenNetworkDialog(262, 2).boxes[kMncBox].text);
  EXPECT_EQ("1234", OpenNetworkDialog(1234, 123).boxes[kMccBox].text);
  EXPECT_EQ("123", OpenNetworkDialog(1234, 123).boxes[kMncBox].text);
}

// An expected value of nullopt means the text does not fit.
struct ReadCase {
  std::string text;
  std::optional<int> value;
};

class ReadNetworkCodeTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNetworkCodeTest, ReadsTheLeadingNumberRoundedHalfToEven) {
  EXPECT_EQ(GetParam().value, ReadNetworkCode(GetParam().text, kMccMax)) << GetParam().text;
}

// Leading spaces are skipped and trailing non-digits ignored, and text without a number reads as
// 0. Ties round to even, so "2.5" gives 2 and "3.5" gives 4. "999.5" rounds to 1000, above
// kMccMax, and "-1" is below zero, so both are refused. "-0.4" rounds to 0 and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNetworkCodeTest,
    ::testing::Values(ReadCase{"262", 262}, ReadCase{"12ab", 12}, ReadCase{"abc", 0},
                      ReadCase{"", 0}, ReadCase{" 7", 7}, ReadCase{"2.5", 2}, ReadCase{"3.5", 4},
                      ReadCase{"2.51", 3}, ReadCase{"001", 1}, ReadCase{"999", 999},
                      ReadCase{"999.5", std::nullopt}, ReadCase{"1000", std::nullopt},
                      ReadCase{"32768", std::nullopt}, ReadCase{"99999999999", std::nullopt},
                      ReadCase{"-1", std::nullopt}, ReadCase{"-0.4", 0}));

// The stored MNC of 2 reopens padded as "02".
TEST(NetworkDialog, OkStoresBothCodesAndTheNextOpeningShowsThem) {
  int mcc = 1;
  int mnc = 1;
  NetworkDialog d = OpenNetworkDialog(mcc, mnc);
  d.boxes[kMccBox].text = "262";
  d.boxes[kMncBox].text = "2";
  const DialogStep step = PressNetworkOk(d, mcc, mnc);
  EXPECT_TRUE(step.closed);
  EXPECT_TRUE(step.stored);
  EXPECT_EQ(262, mcc);
  EXPECT_EQ(2, mnc);
  const NetworkDialog again = OpenNetworkDialog(mcc, mnc);
  EXPECT_EQ("262", again.boxes[kMccBox].text);
  EXPECT_EQ("02", again.boxes[kMncBox].text);
}

// Unreadable text stores 0 rather than being refused.
TEST(NetworkDialog, LenientReadingOnOk) {
  int mcc = 5;
  int mnc = 5;
  NetworkDialog d = OpenNetworkDialog(mcc, mnc);
  d.boxes[kMccBox].text = "12ab";
  d.boxes[kMncBox].text = "abc";
  EXPECT_TRUE(PressNetworkOk(d, mcc, mnc).stored);
  EXPECT_EQ(12, mcc);
  EXPECT_EQ(0, mnc);
}

TEST(NetworkDialog, ValuesThatDoNotFitAreRefusedAndNothingIsStored) {
  struct Case {
    std::string mcc_text;
    std::string mnc_text;
    int focus;
    std::string message;
  };
  const std::string mcc_range = "Insert Value between 0 and 999";
  const std::string mnc_range = "Insert Value between 0 and 99";
  // When both boxes fail ("70000", "70000"), the focus goes to MCC, so MCC is checked first.
  const std::vector<Case> cases = {
      {"1000", "1", kMccBox, mcc_range},  {"1", "100", kMncBox, mnc_range},
      {"-3", "1", kMccBox, mcc_range},    {"1", "-1", kMncBox, mnc_range},
      {"40000", "1", kMccBox, mcc_range}, {"70000", "70000", kMccBox, mcc_range}};
  for (const Case& c : cases) {
    int mcc = 262;
    int mnc = 2;
    NetworkDialog d = OpenNetworkDialog(mcc, mnc);
    d.boxes[kMccBox].text = c.mcc_text;
    d.boxes[kMncBox].text = c.mnc_text;
    const DialogStep step = PressNetworkOk(d, mcc, mnc);
    EXPECT_FALSE(step.closed) << c.mcc_text;
    EXPECT_FALSE(step.stored);
    ASSERT_TRUE(step.message.has_value());
    EXPECT_EQ(c.message, step.message->text);
    EXPECT_EQ(MsgButtons::kOk, step.message->buttons);
    EXPECT_EQ(c.focus, step.focus_box);
    EXPECT_EQ(262, mcc);
    EXPECT_EQ(2, mnc);
    EXPECT_FALSE(d.closed);
  }
}

// Cancel closes without writing, even though both boxes hold valid values.
TEST(NetworkDialog, CancelKeepsThePreviousValues) {
  int mcc = 262;
  int mnc = 2;
  NetworkDialog d = OpenNetworkDialog(mcc, mnc);
  d.boxes[kMccBox].text = "999";
  d.boxes[kMncBox].text = "99";
  const DialogStep step = CancelNetworkDialog(d);
  EXPECT_TRUE(step.closed);
  EXPECT_FALSE(step.stored);
  EXPECT_EQ(262, mcc);
  EXPECT_EQ(2, mnc);
}

}  // namespace
}  // namespace t7366::dialogs
