/*
 * Tests the BER dialog in its two modes, BER/FER and BLER. A box-to-field table decides which step
 * text fields each mode reads and writes. Captions and box visibility differ per mode. Leaving a
 * box checks its range and reformats an accepted value; the level boxes' range depends on the
 * model row and the system. OK writes only the fields of the current mode and stays open while the
 * focused box is invalid. Cancel leaves the texts as they were, and a locale decimal comma is
 * stored as a point.
 */
#include "editor/dialogs/ber_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/leave_step.h"
#include "model/step_record.h"

namespace t7366::dialogs {
namespace {

// Defaults to model row 1 with system one selected, which are the widest level limits in the leave
// cases below.
BerDialogInputs Inputs(bool bler, int model_row = 1, bool system_one = true) {
  BerDialogInputs in;
  in.bler = bler;
  in.model_row = model_row;
  in.system_one = system_one;
  return in;
}

// Every field 40..99 holds its own number.
std::string NumberedTexts() {
  // Makes every stored value name its own field, so a test can tell which field a box read or
  // wrote.
  std::string texts;
  for (int field = 40; field <= 99; ++field) SetStepText(texts, field, std::to_string(field));
  return texts;
}

TEST(BerDialog, FieldsOfTheBoxesPerMode) {
  struct Row {
    int box;
    int ber_field;
    int bler_field;
  };
  // BER/FER mode uses fields 40..47 for levels, 48..55 for BER limits, 56..63 for FER limits, and
  // 67 for samples. BLER mode uses 74..97 for the same 24 boxes, 68 for blocks and 72 for DL
  // slots. 0 means the box has no field.
  const std::vector<Row> rows = {
      {BerLevelBox(0), 40, 74},  {BerLevelBox(7), 47, 81}, {BerLimitBox(0), 48, 82},
      {BerLimitBox(7), 55, 89},  {FerLimitBox(0), 56, 90}, {FerLimitBox(7), 63, 97},
      {BerSampleBox(0), 67, 68}, {BerSampleBox(1), 0, 0},  {BerSampleBox(2), 0, 72}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.ber_field, BerBoxField(false, r.box)) << r.box;
    EXPECT_EQ(r.bler_field, BerBoxField(true, r.box)) << r.box;
  }
}

TEST(BerDialog, BerFerCaptions) {
  const BerDialog d = OpenBerDialog("", Inputs(false));
  EXPECT_EQ("BER/FER", d.title);
  EXPECT_EQ("OK", d.ok_caption);
  EXPECT_EQ("Cancel", d.cancel_caption);
  for (int i = 0; i < kBerLevelCount; ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ("RF-Level-&" + n, d.labels[static_cast<std::size_t>(BerLevelBox(i))]);
    EXPECT_EQ("dBm", d.units[static_cast<std::size_t>(BerLevelBox(i))]);
    EXPECT_EQ("BER-Err-" + n, d.labels[static_cast<std::size_t>(BerLimitBox(i))]);
    EXPECT_EQ("%", d.units[static_cast<std::size_t>(BerLimitBox(i))]);
    EXPECT_EQ("FER-Err-" + n, d.labels[static_cast<std::size_t>(FerLimitBox(i))]);
    EXPECT_EQ("%", d.units[static_cast<std::size_t>(FerLimitBox(i))]);
  }
  EXPECT_EQ("Samples", d.labels[static_cast<std::size_t>(BerSampleBox(0))]);
  EXPECT_EQ("notused UL Slots", d.labels[static_cast<std::size_t>(BerSampleBox(1))]);
  EXPECT_EQ("DL Slots", d.labels[static_cast<std::size_t>(BerSampleBox(2))]);
  EXPECT_TRUE(d.boxes[static_cast<std::size_t>(BerSampleBox(0))].visible);
  EXPECT_FALSE(d.boxes[static_cast<std::size_t>(BerSampleBox(1))].visible);
  EXPECT_FALSE(d.boxes[static_cast<std::size_t>(BerSampleBox(2))].visible);
}

TEST(BerDialog, BlerCaptions) {
  const BerDialog d = OpenBerDialog("", Inputs(true));
  EXPECT_EQ("BLER-USF / BLER-BCS", d.title);
  for (int i = 0; i < kBerLevelCount; ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ("RF-Level-&" + n, d.labels[static_cast<std::size_t>(BerLevelBox(i))]);
    EXPECT_EQ("BLER-USF-" + n, d.labels[static_cast<std::size_t>(BerLimitBox(i))]);
    EXPECT_EQ("BLER-BCS-" + n, d.labels[static_cast<std::size_t>(FerLimitBox(i))]);
  }
  EXPECT_EQ("Blocks", d.labels[static_cast<std::size_t>(BerSampleBox(0))]);
  EXPECT_TRUE(d.boxes[static_cast<std::size_t>(BerSampleBox(0))].visible);
  EXPECT_FALSE(d.boxes[static_cast<std::size_t>(BerSampleBox(1))].visible);
  EXPECT_TRUE(d.boxes[static_cast<std::size_t>(BerSampleBox(2))].visible);
}

TEST(BerDialog, FillsTheBoxesOfTheMode) {
  const std::string texts = NumberedTexts();
  for (bool bler : {false, true}) {
    const BerDialog d = OpenBerDialog(texts, Inputs(bler));
    for (int box = 0; box < kBerBoxCount; ++box) {
      const int field = BerBoxField(bler, box);
      // A box with no field in the mode opens empty.
      EXPECT_EQ(field > 0 ? std::to_string(field) : "", d.boxes[static_cast<std::size_t>(box)].text)
          << box;
    }
  }
}

TEST(BerDialog, BlerModeEditsFields74To97AndLeavesTheBerFerFieldsAlone) {
  std::string texts = NumberedTexts();
  BerDialog d = OpenBerDialog(texts, Inputs(true));
  // Only visible boxes are edited; a focused box of -1 means no box is focused when OK is pressed.
  for (int box = 0; box < kBerBoxCount; ++box) {
    if (d.boxes[static_cast<std::size_t>(box)].visible) {
      d.boxes[static_cast<std::size_t>(box)].text = "v" + std::to_string(box);
    }
  }
  ASSERT_TRUE(PressBerOk(d, -1, texts).stored);
  for (int field = 40; field <= 99; ++field) {
    std::string expected = std::to_string(field);
    // Fields 40..67, 69..71, 73, 98 and 99 must keep their own numbers in BLER mode.
    if (field >= 74 && field <= 97) expected = "v" + std::to_string(field - 74);
    if (field == 68) expected = "v" + std::to_string(BerSampleBox(0));
    if (field == 72) expected = "v" + std::to_string(BerSampleBox(2));
    EXPECT_EQ(expected, GetStepText(texts, field)) << field;
  }
}

TEST(BerDialog, BerFerModeEditsFields40To63And67) {
  std::string texts = NumberedTexts();
  BerDialog d = OpenBerDialog(texts, Inputs(false));
  for (int box = 0; box < kBerBoxCount; ++box) {
    if (d.boxes[static_cast<std::size_t>(box)].visible) {
      d.boxes[static_cast<std::size_t>(box)].text = "v" + std::to_string(box);
    }
  }
  ASSERT_TRUE(PressBerOk(d, -1, texts).stored);
  for (int field = 40; field <= 99; ++field) {
    std::string expected = std::to_string(field);
    // In BER/FER mode the BLER fields 68, 72 and 74..97 must keep their own numbers, along with
    // 64..66.
    if (field <= 63) expected = "v" + std::to_string(field - 40);
    if (field == 67) expected = "v" + std::to_string(BerSampleBox(0));
    EXPECT_EQ(expected, GetStepText(texts, field)) << field;
  }
}

struct BerLeaveCase {
  bool bler;
  int model_row;
  bool system_one;
  int box;
  std::string typed;
  std::string shown;
  // When a message is expected, the typed text stays as shown, so the user can correct it.
  std::string message;  // empty: accepted
};

class BerLeaveTest : public ::testing::TestWithParam<BerLeaveCase> {};

TEST_P(BerLeaveTest, ChecksTheBoxOnLeaving) {
  const BerLeaveCase& c = GetParam();
  BerDialog d = OpenBerDialog("", Inputs(c.bler, c.model_row, c.system_one));
  d.boxes[static_cast<std::size_t>(c.box)].text = c.typed;
  const DialogStep step = LeaveBerBox(d, c.box);
  EXPECT_EQ(c.shown, d.boxes[static_cast<std::size_t>(c.box)].text);
  ExpectLeaveStep(step, c.box, c.message);
}

// Sample counts must be 500..100000 in BER/FER mode; in BLER mode blocks must be 100..5000 and DL
// slots 1..4. Limits must be 0..99.99 and are shown with two decimals, so "0.5" becomes "0.50".
// Levels are shown with one decimal. Box 5's upper level limit is -38 with model row 1 and system
// one, -44 without system one, and -45 with model row 0. Empty text is accepted; non-numeric text
// is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BerLeaveTest,
    ::testing::Values(
        BerLeaveCase{false, 1, true, BerSampleBox(0), "499", "499",
                     "Insert Value between 500 and 100000"},
        BerLeaveCase{false, 1, true, BerSampleBox(0), "500", "500", ""},
        BerLeaveCase{false, 1, true, BerSampleBox(0), "100000", "100000", ""},
        BerLeaveCase{false, 1, true, BerSampleBox(0), "100001", "100001",
                     "Insert Value between 500 and 100000"},
        BerLeaveCase{true, 1, true, BerSampleBox(0), "100", "100", ""},
        BerLeaveCase{true, 1, true, BerSampleBox(0), "5000", "5000", ""},
        BerLeaveCase{true, 1, true, BerSampleBox(0), "99", "99",
                     "Insert Value between 100 and 5000"},
        BerLeaveCase{true, 1, true, BerSampleBox(2), "4", "4", ""},
        BerLeaveCase{true, 1, true, BerSampleBox(2), "5", "5", "Insert Value between 1 and 4"},
        BerLeaveCase{true, 1, true, BerSampleBox(2), "0", "0", "Insert Value between 1 and 4"},
        BerLeaveCase{false, 1, true, BerLimitBox(3), "99.99", "99.99", ""},
        BerLeaveCase{false, 1, true, BerLimitBox(3), "100", "100",
                     "Insert Value between 0 and 99.99"},
        BerLeaveCase{false, 1, true, FerLimitBox(7), "0.5", "0.50", ""},
        BerLeaveCase{true, 1, true, FerLimitBox(0), "-0.01", "-0.01",
                     "Insert Value between 0 and 99.99"},
        BerLeaveCase{false, 1, true, BerLevelBox(0), "-117", "-117.0", ""},
        BerLeaveCase{false, 0, true, BerLevelBox(0), "-117", "-117.0", ""},
        BerLeaveCase{false, 1, true, BerLevelBox(0), "-117.1", "-117.1",
                     "Insert Value between -117 and -38"},
        BerLeaveCase{false, 1, true, BerLevelBox(5), "-38", "-38.0", ""},
        BerLeaveCase{false, 1, false, BerLevelBox(5), "-38", "-38",
                     "Insert Value between -117 and -44"},
        BerLeaveCase{false, 0, true, BerLevelBox(5), "-44", "-44",
                     "Insert Value between -117 and -45"},
        BerLeaveCase{false, 0, false, BerLevelBox(5), "-50", "-50.0", ""},
        BerLeaveCase{false, 1, true, BerLevelBox(2), "", "", ""},
        BerLeaveCase{false, 1, true, BerLevelBox(2), "abc", "abc",
                     "Insert Value between -117 and -38"}));

// An invalid focused box keeps the dialog open, shows the range and returns focus to the box
// without touching the texts. Once corrected, the value is stored in field 67.
TEST(BerDialog, OkWithAFocusedInvalidBoxStaysOpen) {
  std::string texts = NumberedTexts();
  const std::string before = texts;
  BerDialog d = OpenBerDialog(texts, Inputs(false));
  d.boxes[static_cast<std::size_t>(BerSampleBox(0))].text = "499";
  DialogStep step = PressBerOk(d, BerSampleBox(0), texts);
  EXPECT_FALSE(step.closed);
  ASSERT_TRUE(step.message.has_value());
  EXPECT_EQ("Insert Value between 500 and 100000", step.message->text);
  EXPECT_EQ(BerSampleBox(0), step.focus_box);
  EXPECT_EQ(before, texts);
  d.boxes[static_cast<std::size_t>(BerSampleBox(0))].text = "1000";
  step = PressBerOk(d, BerSampleBox(0), texts);
  EXPECT_TRUE(step.stored);
  EXPECT_EQ("1000", GetStepText(texts, 67));
}

// Leaving a box only changes the dialog, so Cancel afterwards still leaves the step texts
// unchanged.
TEST(BerDialog, CancelLeavesTheStepTextsUnchanged) {
  std::string texts = NumberedTexts();
  const std::string before = texts;
  BerDialog d = OpenBerDialog(texts, Inputs(true));
  d.boxes[0].text = "-100";
  LeaveBerBox(d, 0);
  EXPECT_TRUE(CancelBerDialog(d).closed);
  EXPECT_EQ(before, texts);
}

}  // namespace
}  // namespace t7366::dialogs

namespace t7366::dialogs {
namespace {

TEST(BerDialog, DecimalCommaOfTheLocaleIsAcceptedAndStoredWithAPoint) {
  // The comma is accepted on leaving and rewritten as a point in the box. That box text is what OK
  // later stores.
  BerDialogInputs in;
  in.decimal_separator = ',';
  BerDialog d = OpenBerDialog("", in);
  d.boxes[static_cast<std::size_t>(BerLevelBox(0))].text = "-60,5";
  EXPECT_EQ(kInRange, LeaveBerBox(d, BerLevelBox(0)).result);
  EXPECT_EQ("-60.5", d.boxes[static_cast<std::size_t>(BerLevelBox(0))].text);
}

}  // namespace
}  // namespace t7366::dialogs
