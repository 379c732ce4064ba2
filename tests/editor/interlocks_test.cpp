/*
 * Checks the rules that tie the editor's controls together. Changing one box through SetCheck can
 * clear, force or refuse others, and can show, hide, enable or disable buttons, texts and frames.
 * Changing the model or the system rewrites the stored step rows, selecting each row in turn. The
 * fixture starts with no settings file. Show replaces the rows and selects one of them. Click
 * toggles a box through SetCheck, so the same rules run as for a click, and Value reads a box
 * back.
 */
#include "editor/interlocks.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "editor/step_transfer.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;

class InterlocksTest : public FormTest {
 protected:
  void SetUp() override { StartWithoutSettings(); }
  // Shows one step of a list that ends with a header, so that leaving it
  // stores it.
  void Show(std::vector<std::string> rows, int row) {
    SetRows(std::move(rows));
    SetTestListIndex(form_, row);
  }
  void Click(CheckArray array, int i) {
    const CheckBox& box = Check(form_, array, i);
    // Each click writes 0 or 1, never the greyed 2.
    SetCheck(form_, array, i, box.value == 1 ? 0 : 1);
  }
  int Value(CheckArray array, int i) { return Check(form_, array, i).value; }
};

TEST_F(InterlocksTest, ConnectOptionsExcludeEachOtherButLocationUpdate) {
  SetTestSetIndex(form_, 4);
  // The record's flags load Call 0 and Call 3 checked.
  Show({Step("S", {0, 20})}, 0);
  Click(CheckArray::kCall, 1);
  // Checking Call 1 clears Call 0, but Call 3 stays checked and BtnText[1] is shown.
  EXPECT_EQ(0, Value(CheckArray::kCall, 0));
  EXPECT_EQ(1, Value(CheckArray::kCall, 1));
  EXPECT_EQ(1, Value(CheckArray::kCall, 3));
  EXPECT_TRUE(form_.BtnText[1].visible);
}

TEST_F(InterlocksTest, LocationUpdateAndGprsAttachDoNotMix) {
  SetTestSetIndex(form_, 4);
  // The record loads Call 2 checked, and while it is checked Call 3 is refused.
  Show({Step("S", {25})}, 0);
  Click(CheckArray::kCall, 3);
  EXPECT_EQ(0, Value(CheckArray::kCall, 3));
  Click(CheckArray::kCall, 2);  // clear the attach
  Click(CheckArray::kCall, 3);
  EXPECT_EQ(1, Value(CheckArray::kCall, 3));
  // Checking Call 2 again clears Call 3 instead of being refused.
  Click(CheckArray::kCall, 2);
  EXPECT_EQ(0, Value(CheckArray::kCall, 3));
  EXPECT_EQ(1, Value(CheckArray::kCall, 2));
  EXPECT_TRUE(form_.ChkMeas[16].visible);  // packet options shown
}

TEST_F(InterlocksTest, UncheckingTheConnectOptionShowsTheConnectionAbove) {
  SetTestSetIndex(form_, 4);
  // The step shown is row 2, and the step above it carries flag 25.
  Show({Header(kAir), Step("G", {25}), Step("S", {0})}, 2);
  // Unchecking Call 0 hides BtnText[1], and the options shown depend on the step above.
  Click(CheckArray::kCall, 0);
  EXPECT_FALSE(form_.BtnText[1].visible);
  EXPECT_TRUE(form_.ChkMeas[16].visible);  // GPRS attach of the step above
  EXPECT_FALSE(form_.ChkMeas[6].visible);

  // With only a header above, ChkMeas[6] is shown instead of ChkMeas[16], and the release box
  // keeps its caption.
  Show({Header(kAir), Step("S", {0})}, 1);
  Click(CheckArray::kCall, 0);
  EXPECT_TRUE(form_.ChkMeas[6].visible);
  EXPECT_FALSE(form_.ChkMeas[16].visible);
  EXPECT_EQ("Release from Mobile", form_.ChkRelease[0].caption);
}

TEST_F(InterlocksTest, VgcsCallFromBaseTurnsReleaseIntoEmergencyCall) {
  SetTestSetIndex(form_, 2);
  // Under model 2, the step V above step S changes the caption of Release 0 as soon as S loads.
  Show({Step("V", {32}), Step("S", {8})}, 1);
  EXPECT_EQ("Emergency Call from Base", form_.ChkRelease[0].caption);
  // Once checked, the box hides BtnText[2].
  Click(CheckArray::kRelease, 0);
  EXPECT_EQ(1, Value(CheckArray::kRelease, 0));
  EXPECT_FALSE(form_.BtnText[2].visible);
}

TEST_F(InterlocksTest, ReleaseOptionsExcludeEachOther) {
  // The record loads Release 0 checked, which shows BtnText[2].
  Show({Step("S", {0, 2})}, 0);
  EXPECT_TRUE(form_.BtnText[2].visible);
  // Checking Release 1 clears Release 0 and hides that button.
  Click(CheckArray::kRelease, 1);
  EXPECT_EQ(0, Value(CheckArray::kRelease, 0));
  EXPECT_FALSE(form_.BtnText[2].visible);
}

TEST_F(InterlocksTest, OnGprsGoNoGoDetachFollowsAttach) {
  SetTestSetIndex(form_, 3);
  Show({Step("S", {8})}, 0);
  // Under model 3, Release 2 cannot be checked alone.
  Click(CheckArray::kRelease, 2);
  EXPECT_EQ(0, Value(CheckArray::kRelease, 2));
  // Release 2 follows Call 2: checking Call 2 sets it, clicking Release 2 leaves it set, and
  // unchecking Call 2 clears it.
  Click(CheckArray::kCall, 2);
  EXPECT_EQ(1, Value(CheckArray::kRelease, 2));
  Click(CheckArray::kRelease, 2);
  EXPECT_EQ(1, Value(CheckArray::kRelease, 2));
  Click(CheckArray::kCall, 2);
  EXPECT_EQ(0, Value(CheckArray::kRelease, 2));
}

TEST_F(InterlocksTest, OneBcchBandAtATimeAndNoneWithoutConnection) {
  // System 8 shows all four BCCH boxes.
  SetOption(form_, OptionArray::kSystem, 8, true);
  Show({Step("S", {0, 28})}, 0);
  // The record loads BCCH 0 checked. Checking BCCH 1 clears it.
  Click(CheckArray::kBcch, 1);
  EXPECT_EQ(0, Value(CheckArray::kBcch, 0));
  EXPECT_EQ(1, Value(CheckArray::kBcch, 1));
  // Unchecking Call 0 clears and disables every BCCH box and disables frame 7.
  Click(CheckArray::kCall, 0);
  for (const CheckBox& box : form_.ChkBCCH) EXPECT_FALSE(box.value || box.enabled);
  EXPECT_FALSE(form_.Frame[7].enabled);
}

TEST_F(InterlocksTest, AudioLoopsExcludeEachOther) {
  // The record loads Meas 13 checked, which shows BtnText[3].
  Show({Step("S", {0, 22})}, 0);
  EXPECT_TRUE(form_.BtnText[3].visible);
  // Checking Meas 14 clears Meas 13 and leaves Meas 0 unchecked. The button stays, because either
  // box shows it.
  Click(CheckArray::kMeas, 14);
  EXPECT_EQ(0, Value(CheckArray::kMeas, 13));
  EXPECT_EQ(1, Value(CheckArray::kMeas, 14));
  EXPECT_EQ(0, Value(CheckArray::kMeas, 0));
  EXPECT_TRUE(form_.BtnText[3].visible);
  // The button hides only when neither box is checked.
  Click(CheckArray::kMeas, 14);
  EXPECT_EQ(0, Value(CheckArray::kMeas, 14));
  EXPECT_FALSE(form_.BtnText[3].visible);
}

TEST_F(InterlocksTest, MeasurementButtonsFollowTheirOptions) {
  SetTestSetIndex(form_, 4);
  Show({Step("S", {0})}, 0);
  struct Case {
    int meas;
    const bool* shown;
  };
  // The pointers stay valid because form_ is a fixture member and never moves. Meas 16 and 17
  // share BtnText[4].
  const std::vector<Case> cases = {
      {9, &form_.BtnText[0].visible},  {10, &form_.BtnText[6].visible},
      {11, &form_.BtnText[8].visible}, {15, &form_.TxtSetting[5].visible},
      {16, &form_.BtnText[4].visible}, {17, &form_.BtnText[4].visible}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meas);
    Click(CheckArray::kMeas, c.meas);
    EXPECT_TRUE(*c.shown);
    Click(CheckArray::kMeas, c.meas);
    EXPECT_FALSE(*c.shown);
  }
  // Meas 15 is left checked, and it also shows Label[11].
  Click(CheckArray::kMeas, 15);
  EXPECT_TRUE(form_.Label[11].visible);
}

TEST_F(InterlocksTest, TchSelectionsWriteTheListTexts) {
  Show({Step("S", {0})}, 0);
  // The text lists the entries of the selected items, each followed by a space and led by one.
  SetTchSelected(form_, 4, 19, true);
  SetTchSelected(form_, 4, 20, true);
  EXPECT_EQ(" 19 29 ", form_.TxtSetting[4].text);
  SetTchSelected(form_, 4, 19, false);
  SetTchSelected(form_, 4, 20, false);
  // With nothing selected, a single space is left.
  EXPECT_EQ(" ", form_.TxtSetting[4].text);
  SetTchSelected(form_, 3, 2, true);
  EXPECT_EQ(" 2 ", form_.TxtSetting[3].text);
  // List 4 holds 23 items, so index 22 is its last.
  EXPECT_EQ(23u, form_.TCHList[4].items.size());
  EXPECT_EQ("31", form_.TCHList[4].items[22]);
}

TEST_F(InterlocksTest, ModelChangeWalksEveryStep) {
  SetTestSetIndex(form_, 1);
  // Under model 1, Low keeps a level of -112.
  const std::string low = Step("Low", {0, 24}, {"-112"});
  SetRows({Header(kCable), Step("G", {25}), low, Step("Sms", {37})});
  // Switching to model 0 walks every row and raises -112 to -110.
  SetTestSetIndex(form_, 0);
  EXPECT_EQ(Step("Low", {0, 24}, {"-110"}), Row(2));
  // Values stay while the model lacks them.
  EXPECT_EQ(Step("G", {25}), Row(1));
  EXPECT_EQ(Step("Sms", {37}), Row(3));
  // No step was shown before the walk, none is after it.
  EXPECT_EQ(-1, form_.CurrentStepIndex);
  EXPECT_EQ(-1, form_.TestList.list_index);
  // The walk marks the set as modified.
  EXPECT_TRUE(form_.set.modified);

  SetTestListIndex(form_, 1);
  // Model 0 disables Call 2 and Call 8 but keeps Call 2 checked.
  EXPECT_FALSE(form_.ChkCall[2].enabled);
  EXPECT_FALSE(form_.ChkCall[8].enabled);
  EXPECT_EQ(1, form_.ChkCall[2].value);
  // Model 4 enables those boxes again, and Meas 15 with them, while Call 5 and Call 6 stay
  // disabled.
  SetTestSetIndex(form_, 4);
  SetTestListIndex(form_, 1);
  for (int i : {2, 4, 7, 8, 9})
    EXPECT_TRUE(form_.ChkCall[static_cast<std::size_t>(i)].enabled) << i;
  EXPECT_TRUE(form_.ChkMeas[15].enabled);
  EXPECT_FALSE(form_.ChkCall[5].enabled);
  EXPECT_FALSE(form_.ChkCall[6].enabled);
}

TEST_F(InterlocksTest, SystemChangeClampsAndCutsChannelTexts) {
  SetTestSetIndex(form_, 1);
  SetOption(form_, OptionArray::kSystem, 4, true);
  // The rows are written under model 1 and system 4.
  SetRows({Step("Hi", {0}, {"-40", "", "", " 0 3 5 "}), Step("Ok", {0}, {"-60.0", "", "", " 1 "})});
  // Moving to system 2 turns a level of -40 into -44 and cuts channel text " 0 3 5 " down to " 0
  // ". A row already within range, -60.0 with " 1 ", is left alone.
  SetOption(form_, OptionArray::kSystem, 2, true);
  EXPECT_EQ(Step("Hi", {0}, {"-44", "", "", " 0 "}), Row(0));
  EXPECT_EQ(Step("Ok", {0}, {"-60.0", "", "", " 1 "}), Row(1));
  EXPECT_EQ(-1, form_.TestList.list_index);
  EXPECT_EQ(-1, form_.CurrentStepIndex);
  EXPECT_TRUE(form_.set.modified);
}

// The walks select every row; the step shown before is shown again after
// them, loaded as the new model or system has it.
TEST_F(InterlocksTest, ModelAndSystemChangesShowTheStepShownBefore) {
  SetTestSetIndex(form_, 1);
  // Rows A and B hold levels that the later model and system change.
  SetRows({Header(kCable), Step("A", {0}, {"-112"}), Step("B", {0}, {"-40"}), Step("C", {0})});
  SetTestListIndex(form_, 1);
  // Model 0 gives A -110 for -112. The shown row is reselected and reloaded, so its fields show
  // the new value.
  SetTestSetIndex(form_, 0);
  EXPECT_EQ(1, form_.TestList.list_index);
  EXPECT_EQ(1, form_.CurrentStepIndex);
  EXPECT_EQ("A", form_.TestName.text);
  EXPECT_EQ("-110", form_.TxtSetting[kRfLevel].text);

  SetTestListIndex(form_, 2);
  // Under model 0, system 2 turns B's -40 into -50, where model 1 gave -44. Both the fields and
  // the row get the new value.
  SetOption(form_, OptionArray::kSystem, 2, true);
  EXPECT_EQ(2, form_.TestList.list_index);
  EXPECT_EQ(2, form_.CurrentStepIndex);
  EXPECT_EQ("B", form_.TestName.text);
  EXPECT_EQ("-50", form_.TxtSetting[kRfLevel].text);
  EXPECT_EQ(Step("B", {0}, {"-50"}), Row(2));
}

TEST_F(InterlocksTest, SystemChangeOfASingleStepIsStored) {
  SetTestSetIndex(form_, 1);
  // No row is selected, yet the walk still rewrites the only step, from -40 to -44.
  SetRows({Step("Hi", {0}, {"-40"})});
  SetOption(form_, OptionArray::kSystem, 3, true);
  EXPECT_EQ(Step("Hi", {0}, {"-44"}), Row(0));
}

TEST_F(InterlocksTest, SystemSetsChannelRowsAndBcchBoxes) {
  struct Case {
    int system;
    std::vector<std::string> channels;
    std::array<const char*, kBcchCount> captions;
    std::array<bool, kBcchCount> visible;
    bool frame;
  };
  // The cases run in order, so each change starts from the previous system. Systems 6 to 8 leave
  // channel list 3 empty, and only systems 1 to 3 hide frame 7.
  const std::vector<Case> cases = {
      {1,
       {"  A", "  B", "  C"},
       {"GSM 900", "GSM 1800", "GSM 1900", "GSM 1900"},
       {1, 1, 0, 0},
       false},
      {4,
       {" A 900", " B 900", " C 900", " A 1800", " B 1800", " C 1800"},
       {"GSM 900", "GSM 1800", "GSM 1900", "GSM 1900"},
       {1, 1, 0, 0},
       true},
      {5,
       {" A 900", " B 900", " C 900", " A 1900", " B 1900", " C 1900"},
       {"GSM 900", "GSM 1900", "GSM 1900", "GSM 1900"},
       {1, 1, 0, 0},
       true},
      {6, {}, {"GSM 900", "GSM 1800", "GSM 1900", "GSM 1900"}, {1, 1, 1, 0}, true},
      {7, {}, {"GSM 850", "GSM 1900", "GSM 1800", "GSM 1900"}, {1, 1, 1, 0}, true},
      {8, {}, {"GSM 900", "GSM 1800", "GSM 850", "GSM 1900"}, {1, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    SetOption(form_, OptionArray::kSystem, c.system, true);
    EXPECT_EQ(c.channels, form_.TCHList[3].items);
    EXPECT_EQ(c.frame, form_.Frame[7].visible);
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      EXPECT_EQ(c.captions[i], form_.ChkBCCH[i].caption);
      EXPECT_EQ(c.visible[i], form_.ChkBCCH[i].visible);
    }
    // The chosen system is stored in the set as well.
    EXPECT_EQ(c.system, form_.set.system);
  }
}

TEST_F(InterlocksTest, IndexesOutsideTheArraysAreIgnored) {
  Show({Step("S", {0})}, 0);
  // Every index here lies outside its array or list, so none of these calls changes anything.
  SetCheck(form_, CheckArray::kCall, 10, 1);
  SetCheck(form_, CheckArray::kBcch, -1, 1);
  SetOption(form_, OptionArray::kFail, 3, true);
  SetOption(form_, OptionArray::kSystem, 9, true);
  SetTchSelected(form_, 4, 23, true);
  ChkCall_Click(form_, 11);
  ChkMeas_Click(form_, 18);
  TCHList_Click(form_, 2);
  // The system stays at the 1 the start gave, and Call 0 keeps the value loaded from the record.
  EXPECT_EQ(1, form_.set.system);
  EXPECT_EQ(1, form_.ChkCall[0].value);
  EXPECT_EQ("", form_.TxtSetting[4].text);
  EXPECT_EQ(0, form_.ChkMeas[17].value);
}

TEST_F(InterlocksTest, ChangesWhileAStepLoadsDoNotWalk) {
  SetRows({Step("A", {0})});
  // While StepLoading is set, model and system changes neither walk the rows nor mark the set as
  // modified.
  form_.StepLoading = true;
  SetTestSetIndex(form_, 2);
  SetOption(form_, OptionArray::kSystem, 3, true);
  form_.StepLoading = false;
  EXPECT_FALSE(form_.set.modified);
  EXPECT_EQ(-1, form_.TestList.list_index);
}

}  // namespace
}  // namespace t7366
