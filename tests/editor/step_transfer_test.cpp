/*
 * Tests how a step moves between a row of the test list and the form's step controls. LoadStep
 * fills the name, setting boxes, option checks and TCH lists from a row, or empties and disables
 * them for no row, a row past the end or a header. StoreStep writes the controls back into the
 * row. Selecting another row stores the shown step before loading the next, so most tests select a
 * second row and then read the first to see what was stored.
 */
#include "editor/step_transfer.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "editor/test_list.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::W;

class StepTransferTest : public FormTest {
 protected:
  void SetUp() override { StartWithoutSettings(); }
  void Select(int row) { SetTestListIndex(form_, row); }
};

TEST_F(StepTransferTest, NoStepEmptiesAndDisablesTheStepControls) {
  SetRows({Step("A", {0, 8}, {"-60.0", "", "5", " 0 ", " 3 ", "", "", "1", "2"}, W("t·"))});
  Select(0);
  ASSERT_EQ("A", form_.TestName.text);
  // Row -1 is no row and row 5 lies past the end of the one-row list; loading row 0 first puts the
  // step back each round, so each case starts from filled, enabled controls.
  for (int row : {-1, 5}) {
    SCOPED_TRACE(row);
    LoadStep(form_, 0);
    LoadStep(form_, row);
    EXPECT_EQ("", form_.TestName.text);
    EXPECT_FALSE(form_.TestName.enabled);
    for (const TextBox& box : form_.TxtSetting) {
      EXPECT_EQ("", box.text);
      EXPECT_FALSE(box.enabled);
    }
    for (const auto* boxes : {&form_.ChkCall}) {
      for (const CheckBox& box : *boxes) EXPECT_EQ(0, box.value);
    }
    for (const CheckBox& box : form_.ChkCall) EXPECT_FALSE(box.enabled);
    for (const CheckBox& box : form_.ChkRelease) EXPECT_FALSE(box.enabled);
    for (const CheckBox& box : form_.ChkMeas) EXPECT_FALSE(box.value || box.enabled);
    for (const CheckBox& box : form_.ChkBCCH) EXPECT_FALSE(box.value || box.enabled);
    for (const OptionButton& b : form_.OptFail) EXPECT_FALSE(b.value || b.enabled);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(form_.Frame[static_cast<std::size_t>(i)].enabled);
    for (int i = 0; i <= 8; ++i) EXPECT_FALSE(form_.Label[static_cast<std::size_t>(i)].enabled);
    EXPECT_FALSE(form_.BtnSettings[0].enabled);
    EXPECT_FALSE(form_.TCHList[3].enabled);
    EXPECT_FALSE(form_.TCHList[4].enabled);
    EXPECT_EQ(W("t·"), form_.CurrentStepTexts);  // kept
  }
}

TEST_F(StepTransferTest, HeaderRowLoadsLikeNoStepAndKeepsStepTexts) {
  SetRows({Step("A", {0}, {}, W("x·")), Header(kCable)});
  Select(0);
  // Selecting the header stores row 0 and then loads nothing, so the controls clear while row 0's
  // step texts stay.
  Select(1);
  EXPECT_EQ("", form_.TestName.text);
  EXPECT_FALSE(form_.ChkCall[0].enabled);
  EXPECT_EQ(W("x·"), form_.CurrentStepTexts);
  EXPECT_EQ(Header(kCable), Row(1));  // a header is never stored into
}

TEST_F(StepTransferTest, ShortFlagsLoadCheckedAndEnabled) {
  SetTestSetIndex(form_, 4);
  // Under model 4 this flag string is set only at positions 1 and 8, which load as ChkCall[1] and
  // ChkMeas[1]; the flags it lacks load unchecked, and ChkCall 5 and 6 stay disabled under this
  // model.
  SetRows({W("S\t\t\t\t\t·010000001•········•")});
  Select(0);
  for (int i = 0; i < kCallCount; ++i) {
    EXPECT_EQ(i == 1 ? 1 : 0, form_.ChkCall[static_cast<std::size_t>(i)].value) << i;
    EXPECT_EQ(i != 5 && i != 6, form_.ChkCall[static_cast<std::size_t>(i)].enabled) << i;
  }
  for (int i = 0; i < kMeasCount; ++i) {
    EXPECT_EQ(i == 1 ? 1 : 0, form_.ChkMeas[static_cast<std::size_t>(i)].value) << i;
    EXPECT_TRUE(form_.ChkMeas[static_cast<std::size_t>(i)].enabled) << i;
  }
  for (const CheckBox& box : form_.ChkRelease) EXPECT_TRUE(box.enabled && box.value == 0);
  for (const OptionButton& b : form_.OptFail) EXPECT_TRUE(b.enabled && !b.value);
  EXPECT_TRUE(form_.OptULSlot[0].value);
  EXPECT_FALSE(form_.OptULSlot[1].value);
}

// record goes into row 0, stored is what row 0 holds after one load and store, and modified is
// whether that store marked the set changed.
struct RoundTripCase {
  const char* what;
  std::string record;
  std::string stored;
  bool modified;
};

TEST_F(StepTransferTest, StoringWhatWasLoadedNormalisesOnce) {
  const std::string full =
      Step("Full", {0, 2, 5, 8, 9, 28}, {"-60.0", "o1", "5", " 0 2 ", " 5 29 ", "", "o6", "3", "2"},
           W("a·b·"));
  // Flags 0 and 1 are both connect options, so "11" keeps only flag 1; flag 28 is a BCCH flag and
  // is dropped when no connect option is set. A bare record gains its nine setting separators.
  const std::vector<RoundTripCase> cases = {
      {"full form stays", full, full, false},
      {"bare new step gets the full layout", W("New Test\t\t\t\t\t·•••"),
       W("New Test\t\t\t\t\t·•·········•••"), true},
      {"trailing zeros are dropped", W("Z\t\t\t\t\t·1000•·········•"),
       W("Z\t\t\t\t\t·1•·········•"), true},
      {"BCCH flags without a connect option are dropped",
       W("B\t\t\t\t\t·00000000100000000000000000001•·········•"),
       W("B\t\t\t\t\t·000000001•·········•"), true},
      {"two connect options keep the higher one", W("C\t\t\t\t\t·11•·········•"),
       W("C\t\t\t\t\t·01•·········•"), true},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The header after the record gives Select(1) a row that loads nothing, so only row 0 is
    // stored.
    SetRows({c.record, Header(kAir)});
    Select(0);
    Select(1);
    EXPECT_EQ(c.stored, Row(0));
    EXPECT_EQ(c.modified, form_.set.modified);
  }
}

TEST_F(StepTransferTest, NewStepRecordLoadsEmptySettingsAndTwoBullets) {
  SetRows({NewStepRecord(kNewStep)});
  Select(0);
  EXPECT_EQ("New Test", form_.TestName.text);
  for (const TextBox& box : form_.TxtSetting) EXPECT_EQ("", box.text);
  EXPECT_EQ(W("••"), form_.CurrentStepTexts);
  for (const CheckBox& box : form_.ChkCall) EXPECT_FALSE(box.enabled);
}

TEST_F(StepTransferTest, DoubleQuotesAreStoredAsApostrophes) {
  SetRows({Step("A", {0})});
  Select(0);
  SetTestName(form_, "say \"hi\"");
  form_.TxtSetting[1].text = "\"x\"";
  StoreStep(form_, 0);
  EXPECT_EQ(Step("say 'hi'", {0}, {"", "'x'"}), Row(0));
}

TEST_F(StepTransferTest, TypingTheNameStoresAtOnce) {
  SetRows({Step("A", {0})});
  Select(0);
  // Changing the name alone, with row 0 still selected, is enough to rewrite the row.
  SetTestName(form_, "Ab");
  EXPECT_EQ(Step("Ab", {0}), Row(0));
  EXPECT_TRUE(form_.set.modified);
}

TEST_F(StepTransferTest, SettingSixIsDisabledOnlyInsideACouplerGroup) {
  // Row 1 lies under the coupler header, row 3 under the cable header.
  SetRows({Header(kCoupler), Step("P", {0}), Header(kCable), Step("C", {0})});
  Select(1);
  EXPECT_FALSE(form_.TxtSetting[6].enabled);
  Select(3);
  EXPECT_TRUE(form_.TxtSetting[6].enabled);
}

TEST_F(StepTransferTest, ModelZeroDisablesTimingAdvanceButKeepsItsFlag) {
  const std::string record = Step("T", {0, 24});
  SetRows({record, Header(kAir)});
  // Flag 24 loads as ChkMeas[15], checked but disabled in the form as started; the store on the
  // move to the header leaves the record unchanged.
  Select(0);
  EXPECT_EQ(1, form_.ChkMeas[15].value);
  EXPECT_FALSE(form_.ChkMeas[15].enabled);
  Select(1);
  EXPECT_EQ(record, Row(0));
}

TEST_F(StepTransferTest, HiddenOptionsKeepTheirFlags) {
  SetTestSetIndex(form_, 4);
  const std::string below = Step("M", {13, 8});  // Rx Level under a GPRS attach
  SetRows({Step("G", {25}), below, Header(kAir)});
  // Row 1 follows a step with flag 25, which hides ChkMeas[6]; its value still loads as 1 and is
  // stored back as it was.
  Select(1);
  EXPECT_FALSE(form_.ChkMeas[6].visible);
  EXPECT_EQ(1, form_.ChkMeas[6].value);
  Select(2);
  EXPECT_EQ(below, Row(1));
}

TEST_F(StepTransferTest, QueryBcchOptionReadsTheRowOnly) {
  SetRows({W("E\t\t\t\t\t·•·········•"), Step("B", {0, 29}), Step("D", {0, 35}), Header(kAir)});
  Select(1);
  const std::vector<CheckBox> before(form_.ChkBCCH.begin(), form_.ChkBCCH.end());
  // Flag 29 reads as BCCH option 1 and flag 35 as option 3; a row without flags, a header and a
  // row past the end give -1, and the shown checks stay as Select(1) left them.
  EXPECT_EQ(-1, QueryBcchOption(form_, 0));
  EXPECT_EQ(1, QueryBcchOption(form_, 1));
  EXPECT_EQ(3, QueryBcchOption(form_, 2));
  EXPECT_EQ(-1, QueryBcchOption(form_, 3));
  EXPECT_EQ(-1, QueryBcchOption(form_, 9));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].value, form_.ChkBCCH[i].value);
  }
}

TEST_F(StepTransferTest, TchListsFollowTheSettingTexts) {
  SetRows({Step("A", {0}, {"", "", "", " 0 2 ", " 19 29 31 "})});
  Select(0);
  // Setting 3 selects rows 0 and 2 of the three channel rows; in setting 4 the number 19 selects
  // row 19, 29 selects row 20 and 31 selects row 22 of the 23 power-level rows.
  EXPECT_EQ((std::vector<char>{1, 0, 1}), form_.TCHList[3].selected);
  std::vector<char> levels(23, 0);
  levels[19] = levels[20] = levels[22] = 1;
  EXPECT_EQ(levels, form_.TCHList[4].selected);
  EXPECT_TRUE(form_.TCHList[4].enabled);
  // Loading does not rewrite the texts from the lists.
  EXPECT_EQ(" 0 2 ", form_.TxtSetting[3].text);
}

TEST_F(StepTransferTest, OnlyANumberBetweenTwoBlanksSelectsItsRow) {
  struct Case {
    std::string levels;
    std::vector<int> selected_rows;
  };
  const Case cases[] = {
      {" 5", {}},              // no closing blank
      {"5 7 ", {7}},           // no opening blank before 5
      {" 05 ", {}},            // not how 5 is written
      {"  5  29 ", {5, 20}},   // blanks may repeat
      {" 1 2 3 ", {1, 2, 3}},  // neighbours share their blanks
      {" 25 32 310 ", {}},     // numbers without a row
      {" x 19 ", {19}},
  };
  for (const auto& c : cases) {
    SetRows({Step("A", {0}, {"", "", "", " 0 ", c.levels})});
    Select(0);
    std::vector<char> expected(23, 0);
    for (int row : c.selected_rows) expected[static_cast<std::size_t>(row)] = 1;
    EXPECT_EQ(expected, form_.TCHList[4].selected) << "\"" << c.levels << "\"";
  }
}

TEST_F(StepTransferTest, RecordCutShortLoadsMissingSettingsEmpty) {
  SetRows({Step("Full", {0}, {"-60.0", "", "5", "", "", "", "", "1", "2"}),
           W("Cut\t\t\t\t\t·1•-70.0·")});
  // Row 0 fills every setting and the step texts first, so empty boxes after Select(1) show that
  // the cut record cleared them rather than left row 0's values; the cut record ends before its
  // second bullet, so its step texts are empty too.
  Select(0);
  Select(1);
  EXPECT_EQ("-70.0", form_.TxtSetting[0].text);
  for (int i = 1; i < kSettingCount; ++i)
    EXPECT_EQ("", form_.TxtSetting[static_cast<std::size_t>(i)].text) << i;
  EXPECT_EQ("", form_.CurrentStepTexts);
}

struct ChannelCase {
  int system;
  std::vector<int> above_bcch;  // BCCH option of the step above, none when empty
  int own_bcch;                 // -1 none
  std::vector<std::string> rows;
};

TEST_F(StepTransferTest, ChannelRowsFollowTheBcchBand) {
  // The band comes from the step's own BCCH option or, when it has none, from the step above. For
  // example, system 7 with option 2 above gives only the 1800 rows, and system 8 with no option
  // anywhere gives an empty list.
  const std::vector<ChannelCase> cases = {
      {6, {}, 0, {" A 850/900", " B 850/900", " C 850/900", " A 1800", " B 1800", " C 1800"}},
      {6, {}, 2, {" A 1900", " B 1900", " C 1900"}},
      {8, {}, 2, {" A 850", " B 850", " C 850", " A 1900", " B 1900", " C 1900"}},
      {7, {}, 1, {" A 850", " B 850", " C 850", " A 1900", " B 1900", " C 1900"}},
      {7, {2}, -1, {" A 1800", " B 1800", " C 1800"}},
      {8, {3}, -1, {" A 850", " B 850", " C 850", " A 1900", " B 1900", " C 1900"}},
      {8, {}, -1, {}},
      {4, {}, 0, {" A 900", " B 900", " C 900", " A 1800", " B 1800", " C 1800"}},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.system);
    SetRows({});
    SetOption(form_, OptionArray::kSystem, c.system, true);
    std::vector<std::string> rows;
    for (int b : c.above_bcch)
      rows.push_back(Step("Up", {0, kBcchFlagPositions[static_cast<std::size_t>(b)]}));
    // The step itself: a connect option only with its own BCCH option.
    rows.push_back(c.own_bcch >= 0
                       ? Step("Own", {0, kBcchFlagPositions[static_cast<std::size_t>(c.own_bcch)]})
                       : Step("Own", {8}));
    SetRows(rows);
    Select(static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(c.rows, form_.TCHList[3].items);
  }
}

TEST_F(StepTransferTest, ChannelRowsDoNotDependOnTheStepShownBefore) {
  SetOption(form_, OptionArray::kSystem, 6, true);
  SetRows({Header(kCable), Step("X", {0}), Header(kAir), Step("Y", {0, 30}), Step("Z", {0})});
  Select(4);
  // Row 4 takes the 1900 band from row 3's flag 30; row 1 has no BCCH step above it, so its list
  // is empty even though row 4's list was shown just before.
  EXPECT_EQ((std::vector<std::string>{" A 1900", " B 1900", " C 1900"}), form_.TCHList[3].items);
  Select(1);
  EXPECT_TRUE(form_.TCHList[3].items.empty());
}

TEST_F(StepTransferTest, ClickingABcchBandKeepsTheSelectionOfRowsThatRemain) {
  SetOption(form_, OptionArray::kSystem, 6, true);
  SetRows({Step("S", {0, 28}, {"", "", "", " 0 4 "})});
  Select(0);
  ASSERT_EQ(6u, form_.TCHList[3].items.size());
  // Flag 28 picks option 0, which gives six dual-band rows, and setting 3 " 0 4 " selects rows 0
  // and 4.
  EXPECT_EQ((std::vector<char>{1, 0, 0, 0, 1, 0}), form_.TCHList[3].selected);
  SetCheck(form_, CheckArray::kBcch, 2, 1);  // single band: three rows
  EXPECT_EQ(0, form_.ChkBCCH[0].value);
  EXPECT_EQ((std::vector<std::string>{" A 1900", " B 1900", " C 1900"}), form_.TCHList[3].items);
  // Row 0 is still a channel row and stays selected, while row 4 is gone, so setting 3 is
  // rewritten to " 0 ".
  EXPECT_EQ((std::vector<char>{1, 0, 0}), form_.TCHList[3].selected);
  EXPECT_EQ(" 0 ", form_.TxtSetting[3].text);
}

}  // namespace
}  // namespace t7366
