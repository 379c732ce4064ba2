// A value a dialog refuses is named under the range message: the box as its
// label reads, its unit and the step (or the test set); and the dialogs'
// labels and units are those the field table gives their fields.
#include <gtest/gtest.h>

#include <string>

#include "editor/dialogs/ber_dialog.h"
#include "editor/dialogs/limits_dialog.h"
#include "editor/dialogs/network_dialog.h"
#include "editor/dialogs/text_dialog.h"
#include "editor/window_indexes.h"
#include "model/step_fields.h"
#include "model/text.h"

namespace t7366::dialogs {
namespace {

// Yields "(no message)" when there is no message, so a failed expectation prints a readable value
// instead of reading an absent optional.
std::string Informative(const DialogStep& step) {
  return step.message ? step.message->informative_text : "(no message)";
}

// The informative text is the box label, the unit in parentheses, then the step name in quotes. A
// box with an empty unit, such as Rx-Quality, has no parentheses.
TEST(BoxNames, LimitsNameTheBoxItsUnitAndTheStep) {
  LimitsDialogInputs inputs;
  inputs.step_name = "Call";
  std::string texts;
  LimitsDialog d = OpenLimitsDialog(texts, inputs);
  d.boxes[PowerLimitBox(10)].text = "7";
  // Passes 10 both as the box index and in PowerLimitBox(10). This relies on power box j sitting
  // at index j, which the limits label test also assumes.
  EXPECT_EQ("Level 10+/- (dB) of step \"Call\"", Informative(LeaveLimitBox(d, 10, texts)));
  d.boxes[MeasLimitBox(4)].text = "21";
  EXPECT_EQ("Burst Len +/- (\xB5s) of step \"Call\"",
            Informative(LeaveLimitBox(d, MeasLimitBox(4), texts)));
  d.boxes[MeasLimitBox(7)].text = "8";
  EXPECT_EQ("Rx-Quality <= of step \"Call\"",
            Informative(LeaveLimitBox(d, MeasLimitBox(7), texts)));
  // A value that passes says nothing.
  d.boxes[MeasLimitBox(7)].text = "7";
  // 7 is the upper bound of the Rx-Quality box, so the check passes.
  EXPECT_FALSE(LeaveLimitBox(d, MeasLimitBox(7), texts).message.has_value());
}

// The same boxes are read in both modes, but limit box 2 and sample box 0 change their names with
// bler. Access-key markers are stripped from the label before it is named.
TEST(BoxNames, BerAndBlerNameTheBoxWithoutItsAccessKey) {
  BerDialogInputs inputs;
  inputs.step_name = "Loop";
  inputs.model_row = 1;
  for (const bool bler : {false, true}) {
    SCOPED_TRACE(bler);
    inputs.bler = bler;
    BerDialog d = OpenBerDialog("", inputs);
    d.boxes[BerLevelBox(0)].text = "-30";
    EXPECT_EQ("RF-Level-1 (dBm) of step \"Loop\"", Informative(LeaveBerBox(d, BerLevelBox(0))));
    d.boxes[BerLimitBox(2)].text = "100";
    EXPECT_EQ(std::string(bler ? "BLER-USF-3" : "BER-Err-3") + " (%) of step \"Loop\"",
              Informative(LeaveBerBox(d, BerLimitBox(2))));
    d.boxes[BerSampleBox(0)].text = "1";
    EXPECT_EQ(std::string(bler ? "Blocks" : "Samples") + " of step \"Loop\"",
              Informative(LeaveBerBox(d, BerSampleBox(0))));
  }
}

// The dialog's labels (read out without their access keys) and units are
// the field table's, box by box, in both modes.
TEST(BoxNames, BerLabelsAndUnitsAreThoseOfTheFields) {
  for (const bool bler : {false, true}) {
    BerDialogInputs inputs;
    inputs.bler = bler;
    const BerDialog d = OpenBerDialog("", inputs);
    for (int box = 0; box < kBerBoxCount; ++box) {
      const int field = BerBoxField(bler, box);
      // A box with no field in the current mode (field 0) has no label or unit to compare.
      if (field == 0) continue;
      SCOPED_TRACE(field);
      const auto i = static_cast<std::size_t>(box);
      EXPECT_EQ(TextFieldLabel(field), WithoutAccessKey(d.labels[i]));
      // The unit comes from the field's family, not from the individual field.
      EXPECT_EQ(DescribeTextField(field).family->unit, d.units[i]);
    }
  }
}

// A text dialog's names carry the dialog title in parentheses. 70000 is above the 65535 limit of
// the question's ID box.
TEST(BoxNames, TextBoxesNameTheBoxAndTheTextTheyBelongTo) {
  TextDialogInputs inputs;
  inputs.step_name = "Ask";
  inputs.text_context = kBtnQuestionText;
  TextDialog question = *OpenTextDialog("", inputs);
  question.boxes[4].text = "70000";
  EXPECT_EQ("ID (Question) of step \"Ask\"", Informative(LeaveTextBox(question, 4)));

  inputs.text_context = kBtnConnectText;
  inputs.call_checked[kVgcsCallFromBase] = true;
  TextDialog vgcs = *OpenTextDialog("", inputs);
  vgcs.boxes[3].text = "9";
  // Checking VGCS from base changes the title, so the same box index is now named Call Prio. 9 is
  // outside its 0 to 4, A or B range.
  EXPECT_EQ("Call Prio. (Call from VGCS Base) of step \"Ask\"", Informative(LeaveTextBox(vgcs, 3)));
  vgcs.boxes[4].text = "-1";
  EXPECT_EQ("Listener (Call from VGCS Base) of step \"Ask\"", Informative(LeaveTextBox(vgcs, 4)));
}

// With a test set name, the message names it in quotes. Without one, the text reads "the test
// set".
TEST(BoxNames, NetworkCodesNameTheTestSet) {
  int mcc = 1;
  int mnc = 1;
  NetworkDialog named = OpenNetworkDialog(mcc, mnc, "Final");
  named.boxes[kMncBox].text = "100";
  // 100 exceeds the MNC maximum of 99, and 1000 below exceeds the MCC maximum of 999.
  EXPECT_EQ("MNC of test set \"Final\"", Informative(PressNetworkOk(named, mcc, mnc)));
  NetworkDialog unnamed = OpenNetworkDialog(mcc, mnc);
  unnamed.boxes[kMccBox].text = "1000";
  EXPECT_EQ("MCC of the test set", Informative(PressNetworkOk(unnamed, mcc, mnc)));
}

}  // namespace
}  // namespace t7366::dialogs
