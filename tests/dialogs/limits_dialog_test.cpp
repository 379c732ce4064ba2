/*
 * Tests the limits dialog, in which each power-level box and measurement box is tied to one field
 * of a step's text record. The record is held in a string read and written through GetStepText and
 * SetStepText. Opening copies the fields into the boxes and highlights selected levels and checked
 * measurements. Leaving a box checks and reformats only that box. OK writes every box back, and
 * Cancel writes nothing. OK pressed while a box has focus is deferred: ok_pending stays set until
 * a later leave check on that box passes, and that check then stores and closes.
 */
#include "editor/dialogs/limits_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/leave_step.h"
#include "model/step_record.h"
#include "support/literals.h"

namespace t7366::dialogs {
namespace {

using test::W;

// A step whose limit fields each hold a distinct valid value.
std::string FilledTexts() {
  // Builds the record only through SetStepText, so the string's layout stays that of the step
  // record.
  std::string texts;
  for (int j = 0; j < kPowerLimitCount; ++j) {
    // j % 6 keeps each power value between 0.5 and 5.5, inside the 0 to 6 range the power boxes
    // accept.
    SetStepText(texts, LimitBoxField(PowerLimitBox(j)), std::to_string(j % 6) + ".5");
  }
  // Each value lies inside its box's range as set by the leave cases. "1.25" goes to the timing
  // advance box, which keeps two decimals.
  const std::array<std::string, kMeasLimitCount> meas = {"4", "12.0", "3.5",  "150",
                                                         "6", "2",    "1.25", "3"};
  for (int k = 0; k < kMeasLimitCount; ++k) {
    SetStepText(texts, LimitBoxField(MeasLimitBox(k)), meas[static_cast<std::size_t>(k)]);
  }
  return texts;
}

TEST(LimitsDialog, FieldsOfTheBoxes) {
  // Power boxes 0 and 19 map to fields 10 and 29, boxes 20 to 22 continue at fields 64 to 66, and
  // measurement boxes 0 to 7 map to fields 30 to 37.
  EXPECT_EQ(10, LimitBoxField(PowerLimitBox(0)));
  EXPECT_EQ(29, LimitBoxField(PowerLimitBox(19)));
  EXPECT_EQ(64, LimitBoxField(PowerLimitBox(20)));
  EXPECT_EQ(66, LimitBoxField(PowerLimitBox(22)));
  EXPECT_EQ(30, LimitBoxField(MeasLimitBox(0)));
  EXPECT_EQ(37, LimitBoxField(MeasLimitBox(7)));
}

TEST(LimitsDialog, OpensWithCaptionsLabelsAndUnits) {
  const LimitsDialog d = OpenLimitsDialog("", {});
  EXPECT_EQ("Limits", d.title);
  EXPECT_EQ("Limits Power Level", d.power_caption);
  EXPECT_EQ("Limits Measurements", d.measurements_caption);
  EXPECT_EQ("OK", d.ok_caption);
  EXPECT_EQ("Cancel", d.cancel_caption);
  // Power boxes 20 to 22 hold levels 29 to 31. Levels 10 and 11 are labelled without a space
  // before "+/-".
  const std::vector<std::pair<int, std::string>> labels = {
      {0, "Level 0 +/-"},   {9, "Level 9 +/-"},   {10, "Level 10+/-"},
      {11, "Level 11+/-"},  {12, "Level 12 +/-"}, {19, "Level 19 +/-"},
      {20, "Level 29 +/-"}, {21, "Level 30 +/-"}, {22, "Level 31 +/-"}};
  for (const auto& [box, label] : labels) {
    EXPECT_EQ(label, d.labels[static_cast<std::size_t>(box)]) << box;
    EXPECT_EQ("dB", d.units[static_cast<std::size_t>(box)]) << box;
  }
  const std::array<std::string, kMeasLimitCount> ms_labels = {
      "Avg. Count",    "Peak Vector",  "RMS Vector",   "Frequency",
      "Burst Len +/-", "Rx-Level +/-", "Tim.Adv. +/-", "Rx-Quality <="};
  const std::array<std::string, kMeasLimitCount> units = {"",      "deg", "deg",   "Hz",
                                                          W("µs"), "dB",  W("µs"), ""};
  for (int k = 0; k < kMeasLimitCount; ++k) {
    EXPECT_EQ(ms_labels[static_cast<std::size_t>(k)],
              d.labels[static_cast<std::size_t>(MeasLimitBox(k))]);
    EXPECT_EQ(units[static_cast<std::size_t>(k)],
              d.units[static_cast<std::size_t>(MeasLimitBox(k))]);
  }
  // Pins the exact bytes of the unit, one byte before 's', so the unit agrees with the W() literal
  // compared above.
  EXPECT_EQ("\xB5s", d.units[static_cast<std::size_t>(MeasLimitBox(4))]);
}

TEST(LimitsDialog, FillsEveryBoxFromItsField) {
  const std::string texts = FilledTexts();
  const LimitsDialog d = OpenLimitsDialog(texts, {});
  for (int box = 0; box < kLimitBoxCount; ++box) {
    EXPECT_EQ(GetStepText(texts, LimitBoxField(box)), d.boxes[static_cast<std::size_t>(box)].text)
        << box;
    // With default inputs no box is highlighted.
    EXPECT_FALSE(d.boxes[static_cast<std::size_t>(box)].highlighted) << box;
  }
}

TEST(LimitsDialog, HighlightsSelectedPowerLevels) {
  LimitsDialogInputs in;
  // Selection is indexed by box order, so entry 20 is level 29.
  in.power_level_selected[5] = true;   // level 5
  in.power_level_selected[20] = true;  // level 29
  const LimitsDialog d = OpenLimitsDialog("", in);
  for (int j = 0; j < kPowerLimitCount; ++j) {
    EXPECT_EQ(j == 5 || j == 20, d.boxes[static_cast<std::size_t>(PowerLimitBox(j))].highlighted)
        << j;
  }
}

TEST(LimitsDialog, HighlightsTheLimitOfEachCheckedMeasurement) {
  struct Row {
    int meas;
    int limit;  // -1: no box
  };
  // Each row is a measurement check box and the limit box it highlights. Checks 0, 1, 8, 9 and 16
  // highlight nothing, and check 15 highlights box 6, the timing advance.
  const std::vector<Row> rows = {{2, 2},  {3, 1},  {4, 3},  {5, 4},  {6, 5},  {7, 7},
                                 {15, 6}, {0, -1}, {1, -1}, {8, -1}, {9, -1}, {16, -1}};
  for (const Row& r : rows) {
    LimitsDialogInputs in;
    in.meas_checked[static_cast<std::size_t>(r.meas)] = true;
    const LimitsDialog d = OpenLimitsDialog("", in);
    for (int k = 0; k < kMeasLimitCount; ++k) {
      EXPECT_EQ(k == r.limit, d.boxes[static_cast<std::size_t>(MeasLimitBox(k))].highlighted)
          << "ChkMeas " << r.meas << " box " << k;
    }
  }
}

TEST(LimitsDialog, TimingAdvanceToleranceOnOpening) {
  // The timing advance tolerance (field 36) is shown with two decimals, e.g. "5" becomes "5.00".
  // Values above 20, below 0 or not numeric open as "3.69", while an empty field stays empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"25", "3.69"}, {"", ""},        {"abc", "3.69"}, {"-1", "3.69"},
      {"5", "5.00"},  {"20", "20.00"}, {"0", "0.00"}};
  for (const auto& [stored, shown] : cases) {
    std::string texts;
    SetStepText(texts, 36, stored);
    const LimitsDialog d = OpenLimitsDialog(texts, {});
    EXPECT_EQ(shown, d.boxes[static_cast<std::size_t>(MeasLimitBox(6))].text) << stored;
  }
}

// One leave case: the box left, the text typed into it, the text expected after leaving and the
// expected range message.
struct LeaveCase {
  int box;
  std::string typed;
  std::string shown;    // text after leaving
  std::string message;  // empty: the value passes
};

class LimitsLeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LimitsLeaveTest, ChecksTheBoxOnLeaving) {
  const LeaveCase& c = GetParam();
  std::string texts = FilledTexts();
  const std::string before = texts;
  LimitsDialog d = OpenLimitsDialog(texts, {});
  d.boxes[static_cast<std::size_t>(c.box)].text = c.typed;
  // Only the box's text may change. A passing value is rounded to the box's decimals, e.g. "1.26"
  // becomes "1.3" in Peak Vector and "12.6" becomes "13" in Frequency, while a refused value stays
  // as typed.
  const DialogStep step = LeaveLimitBox(d, c.box, texts);
  EXPECT_EQ(c.shown, d.boxes[static_cast<std::size_t>(c.box)].text);
  ExpectLeaveStep(step, c.box, c.message);
  // Without OK nothing is stored or closed.
  EXPECT_FALSE(step.closed);
  EXPECT_EQ(before, texts);
}

// The ranges covered are power 0 to 6, Avg. Count 1 to 10, Peak Vector 0 to 100, RMS Vector 0 to
// 25, Frequency 0 to 200000, Burst Len 0 to 20, Rx-Level 0 to 10, timing advance 0 to 20 and
// Rx-Quality 0 to 7. An empty power box passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitsLeaveTest,
    ::testing::Values(
        LeaveCase{PowerLimitBox(0), "7", "7", "Insert Value between 0 and 6"},
        LeaveCase{PowerLimitBox(22), "7", "7", "Insert Value between 0 and 6"},
        LeaveCase{PowerLimitBox(3), "6", "6.0", ""}, LeaveCase{PowerLimitBox(3), "0", "0.0", ""},
        LeaveCase{PowerLimitBox(3), "-0.1", "-0.1", "Insert Value between 0 and 6"},
        LeaveCase{PowerLimitBox(3), "", "", ""},
        LeaveCase{MeasLimitBox(0), "0", "0", "Insert Value between 1 and 10"},
        LeaveCase{MeasLimitBox(0), "10", "10", ""},
        LeaveCase{MeasLimitBox(0), "11", "11", "Insert Value between 1 and 10"},
        LeaveCase{MeasLimitBox(1), "1.26", "1.3", ""},
        LeaveCase{MeasLimitBox(1), "100.1", "100.1", "Insert Value between 0 and 100"},
        LeaveCase{MeasLimitBox(2), "25", "25.0", ""},
        LeaveCase{MeasLimitBox(2), "26", "26", "Insert Value between 0 and 25"},
        LeaveCase{MeasLimitBox(3), "200000", "200000", ""},
        LeaveCase{MeasLimitBox(3), "200001", "200001", "Insert Value between 0 and 200000"},
        LeaveCase{MeasLimitBox(3), "12.6", "13", ""},
        LeaveCase{MeasLimitBox(4), "21", "21", "Insert Value between 0 and 20"},
        LeaveCase{MeasLimitBox(5), "11", "11", "Insert Value between 0 and 10"},
        LeaveCase{MeasLimitBox(6), "3.691", "3.69", ""},
        LeaveCase{MeasLimitBox(6), "20.01", "20.01", "Insert Value between 0 and 20"},
        LeaveCase{MeasLimitBox(7), "7", "7", ""},
        LeaveCase{MeasLimitBox(7), "8", "8", "Insert Value between 0 and 7"},
        LeaveCase{MeasLimitBox(7), "x", "x", "Insert Value between 0 and 7"}));

// Field 5 lies outside the dialog and must survive the store. Power box 4 is field 14, power box
// 21 is field 65 and measurement box 3 is field 33.
TEST(LimitsDialog, OkWithoutFocusedBoxStoresEveryBoxAsItStands) {
  std::string texts = FilledTexts();
  SetStepText(texts, 5, "other");
  LimitsDialog d = OpenLimitsDialog(texts, {});
  d.boxes[static_cast<std::size_t>(PowerLimitBox(4))].text = "";
  d.boxes[static_cast<std::size_t>(PowerLimitBox(21))].text = "3.0";
  d.boxes[static_cast<std::size_t>(MeasLimitBox(3))].text = "99";
  // false says no box has focus, so OK stores at once without a leave check.
  const DialogStep step = PressLimitsOk(d, false, texts);
  EXPECT_TRUE(step.closed);
  EXPECT_TRUE(step.stored);
  EXPECT_TRUE(d.closed);
  EXPECT_FALSE(d.ok_pending);
  EXPECT_EQ("", GetStepText(texts, 14));
  EXPECT_EQ("3.0", GetStepText(texts, 65));
  EXPECT_EQ("99", GetStepText(texts, 33));
  EXPECT_EQ("1.25", GetStepText(texts, 36));  // two decimals, as opened
  EXPECT_EQ("other", GetStepText(texts, 5));
  for (int box = 0; box < kLimitBoxCount; ++box) {
    EXPECT_EQ(d.boxes[static_cast<std::size_t>(box)].text, GetStepText(texts, LimitBoxField(box)));
  }
}

TEST(LimitsDialog, OkFromAFocusedInvalidBoxKeepsOkPendingUntilACheckPasses) {
  std::string texts = FilledTexts();
  const std::string before = texts;
  LimitsDialog d = OpenLimitsDialog(texts, {});
  const int box = PowerLimitBox(2);
  d.boxes[static_cast<std::size_t>(box)].text = "7";

  // With a focused box, OK stores nothing yet. It asks for the focused box to be checked and
  // leaves ok_pending set.
  DialogStep step = PressLimitsOk(d, true, texts);
  EXPECT_TRUE(step.check_focused_box);
  EXPECT_FALSE(step.closed);
  EXPECT_TRUE(d.ok_pending);

  // The focus moves to OK: the box's check fails, the dialog stays open.
  step = LeaveLimitBox(d, box, texts);
  // The refused check keeps ok_pending and the record untouched, so the dialog waits for a
  // corrected value.
  ASSERT_TRUE(step.message.has_value());
  EXPECT_EQ("Insert Value between 0 and 6", step.message->text);
  EXPECT_EQ(box, step.focus_box);
  EXPECT_FALSE(step.closed);
  EXPECT_TRUE(d.ok_pending);
  EXPECT_EQ(before, texts);

  // Corrected: the next passing check stores everything and closes.
  d.boxes[static_cast<std::size_t>(box)].text = "4.44";
  // With ok_pending set, a passing check stores everything and closes. "4.44" is rounded to one
  // decimal, giving "4.4" in field 12 for power box 2.
  step = LeaveLimitBox(d, box, texts);
  EXPECT_TRUE(step.closed);
  EXPECT_TRUE(step.stored);
  EXPECT_FALSE(d.ok_pending);
  EXPECT_EQ("4.4", GetStepText(texts, 12));
}

TEST(LimitsDialog, CancelAfterEditingLeavesTheFieldsUnchanged) {
  std::string texts = FilledTexts();
  const std::string before = texts;
  LimitsDialog d = OpenLimitsDialog(texts, {});
  d.boxes[static_cast<std::size_t>(PowerLimitBox(1))].text = "5";
  // This leave passes, yet nothing reaches the record before OK.
  LeaveLimitBox(d, PowerLimitBox(1), texts);
  d.boxes[static_cast<std::size_t>(MeasLimitBox(6))].text = "9";
  const DialogStep step = CancelLimitsDialog(d);
  EXPECT_TRUE(step.closed);
  EXPECT_FALSE(step.stored);
  EXPECT_EQ(before, texts);
  // A closed dialog ignores later events.
  EXPECT_FALSE(PressLimitsOk(d, false, texts).stored);
  EXPECT_EQ(before, texts);
}

TEST(LimitsDialog, OpeningKeepsTheStepTextsUnchanged) {
  std::string texts;
  // "25" is above the timing advance range, so the box opens as "3.69" while the record keeps "25"
  // until OK.
  SetStepText(texts, 36, "25");
  const std::string before = texts;
  LimitsDialog d = OpenLimitsDialog(texts, {});
  EXPECT_EQ(before, texts);
  // OK stores the substituted timing advance tolerance.
  PressLimitsOk(d, false, texts);
  EXPECT_EQ("3.69", GetStepText(texts, 36));
}

}  // namespace
}  // namespace t7366::dialogs

namespace t7366::dialogs {
namespace {

// The locale's decimal comma is accepted while typing, but the box is rewritten with a point.
TEST(LimitsDialog, DecimalCommaOfTheLocaleIsAcceptedAndStoredWithAPoint) {
  LimitsDialogInputs in;
  in.decimal_separator = ',';
  std::string texts;
  LimitsDialog d = OpenLimitsDialog(texts, in);
  d.boxes[static_cast<std::size_t>(MeasLimitBox(1))].text = "1,26";
  // "1,26" is read as 1.26 and rounded to Peak Vector's one decimal.
  EXPECT_EQ(kInRange, LeaveLimitBox(d, MeasLimitBox(1), texts).result);
  EXPECT_EQ("1.3", d.boxes[static_cast<std::size_t>(MeasLimitBox(1))].text);
}

}  // namespace
}  // namespace t7366::dialogs
