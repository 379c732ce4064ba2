/*
 * Checks the rules that tie the step editor's options to each other and to the step list. These
 * cover which connection is in force for a row, which option boxes show for a connection type and
 * a tester model, and when the BCCH frame is usable. They also cover how each setting box's text
 * is checked and normalised, and which setting boxes show. Every check runs on a form started by
 * the shared fixture, with rows and selection set per test. The setting tests also pin down how a
 * failed check refuses selection of another row until that same box passes.
 */
#include "editor/option_rules.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "editor/test_list.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;

// Starts every form through the fixture's start without settings, so only the rows each test sets
// are present.
class OptionRulesTest : public FormTest {
 protected:
  void SetUp() override { StartWithoutSettings(); }
};

// One row of the connection table: the rows, the row asked about, and the expected pair of
// connection and coupler-group flag.
struct ConnectionCase {
  const char* what;
  std::vector<std::string> rows;
  int row;
  int connection;
  bool in_coupler;
};

// The connection for a row comes from its own connect options, or else from the nearest row above
// that has one, and the scan stops at a group header. When a step has two options, the lowest one
// wins.
TEST_F(OptionRulesTest, ConnectionInForceScansUpToTheGroupHeader) {
  const std::string meas = Step("M", {8});
  // In 'past a measurement-only step', row 2 finds nothing in itself or in row 1 and takes 2 from
  // row 0. In 'cable group under a coupler group', the cable header at row 2 stops the scan for
  // row 3 and clears the coupler flag.
  const std::vector<ConnectionCase> cases = {
      {"no row", {}, -1, -1, false},
      {"right below a header", {Header(kCable), meas}, 1, -1, false},
      {"below a VGCS call from base", {Header(kAir), Step("V", {32}), meas}, 2, 6, false},
      {"past a measurement-only step", {Step("G", {25}), meas, meas}, 2, 2, false},
      {"own option wins", {Step("G", {25}), Step("B", {1})}, 1, 1, false},
      {"lowest of two options", {Step("Two", {1, 38})}, 0, 1, false},
      {"location update counts", {Step("L", {20}), meas}, 1, 3, false},
      {"header stops the scan", {Step("A", {0}), Header(kAir), meas}, 2, -1, false},
      {"coupler group", {Header(kCoupler), Step("A", {0}), meas}, 2, 0, true},
      {"cable group under a coupler group",
       {Header(kCoupler), Step("A", {0}), Header(kCable), meas},
       3,
       -1,
       false},
      {"the header row itself", {Header(kCoupler)}, 0, -1, true},
      {"row past the end", {meas}, 4, -1, false},
  };
  for (const ConnectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetRows(c.rows);
    EXPECT_EQ(std::make_pair(c.connection, c.in_coupler), ConnectionInForce(form_, c.row));
  }
}

// The answer follows every way the rows change, so each edit function must leave the rows the scan
// reads up to date.
TEST_F(OptionRulesTest, ConnectionInForceFollowsRowChanges) {
  const std::string meas = Step("M", {8});
  SetRows({Step("A", {0}), meas, meas});
  EXPECT_EQ(0, ConnectionInForce(form_, 2).first);
  SetRowText(form_, 0, Step("A", {1}));
  EXPECT_EQ(1, ConnectionInForce(form_, 2).first);
  // The coupler header now sits above the measurement, which is now row 3, so no connection is
  // found but the row is in a coupler group.
  InsertRow(form_, 1, Header(kCoupler));
  EXPECT_EQ(std::make_pair(-1, true), ConnectionInForce(form_, 3));
  RemoveRow(form_, 1);
  // Removing the header restores the earlier answer, with the connection 1 set at row 0.
  EXPECT_EQ(std::make_pair(1, false), ConnectionInForce(form_, 2));
  ClearRows(form_);
  // After a clear, the appended rows are scanned on their own.
  AppendRows(form_, {Step("G", {25}), meas});
  EXPECT_EQ(2, ConnectionInForce(form_, 1).first);
}

// Connection type 2 hides the circuit-type options and shows their counterparts. Types -1, 5 and 6
// show the circuit set, and 5 and 6 also recaption the first release box and hide its text button.
TEST_F(OptionRulesTest, OptionsFollowTheConnectionType) {
  // Checks some boxes first, so the loop can see that hiding a box leaves its value alone.
  form_.ChkMeas[9].value = 1;
  form_.ChkMeas[16].value = 1;
  form_.ChkMeas[15].value = 1;
  form_.ChkRelease[0].value = 1;
  struct Case {
    int connection;
    bool circuit;  // Rx Level, BER/FER, audio loops, timing advance shown
    const char* release_caption;
    bool release_text;
  };
  for (const Case& c :
       {Case{-1, true, "Release from Mobile", true}, Case{2, false, "Release from Mobile", true},
        Case{5, true, "Emergency Call from Base", false},
        Case{6, true, "Emergency Call from Base", false}}) {
    SCOPED_TRACE(c.connection);
    ShowOptionsForConnection(form_, c.connection);
    // These are the circuit-only boxes, checked one by one, with the index shown in any failure.
    for (int i : {6, 7, 9, 0, 13, 14, 15}) {
      EXPECT_EQ(c.circuit, form_.ChkMeas[static_cast<std::size_t>(i)].visible) << i;
    }
    EXPECT_EQ(c.circuit, form_.BtnText[0].visible);
    EXPECT_EQ(c.circuit, form_.TxtSetting[5].visible);
    EXPECT_EQ(c.circuit, form_.Label[11].visible);
    EXPECT_FALSE(form_.BtnText[3].visible);  // no audio loop checked
    EXPECT_EQ(!c.circuit, form_.ChkMeas[16].visible);
    EXPECT_EQ(!c.circuit, form_.BtnText[4].visible);
    EXPECT_EQ(!c.circuit, form_.OptULSlot[1].visible);
    EXPECT_EQ(c.release_caption, form_.ChkRelease[0].caption);
    EXPECT_EQ(c.release_text, form_.BtnText[2].visible);
    EXPECT_EQ(1, form_.ChkMeas[9].value);  // hidden options keep their values
  }
}

// A step loaded with a BCCH option enables the BCCH frame. Taking away its only connect option
// disables the frame and unchecks and disables every BCCH box.
TEST_F(OptionRulesTest, BcchSelectionNeedsAConnectOption) {
  SetRows({Step("A", {0, 28})});
  SetTestListIndex(form_, 0);
  EXPECT_EQ(1, form_.ChkBCCH[0].value);
  EXPECT_TRUE(form_.Frame[7].enabled);
  form_.ChkCall[0].value = 0;
  EXPECT_FALSE(UpdateBcchFrame(form_));
  EXPECT_FALSE(form_.Frame[7].enabled);
  for (const CheckBox& box : form_.ChkBCCH) EXPECT_FALSE(box.value || box.enabled);
  form_.ChkCall[3].value = 1;  // Location Update counts
  EXPECT_TRUE(UpdateBcchFrame(form_));
  // The boxes come back enabled; their values are not asserted here.
  for (const CheckBox& box : form_.ChkBCCH) EXPECT_TRUE(box.enabled);
}

// Each model from 0 to 4 disables the call types, the detach, the timing advance and the parameter
// button that it lacks, as the table lists them.
TEST_F(OptionRulesTest, ModelsDisableWhatTheyLack) {
  struct Case {
    int model;
    std::vector<int> calls_off;
    bool detach_off;
    bool timing_off;
    bool parameter_shown;
  };
  const std::vector<Case> cases = {
      {0, {2, 4, 5, 6, 7, 8, 9}, true, true, false},
      {1, {2, 5, 6}, true, false, false},
      {2, {2}, true, false, true},
      {3, {5, 6}, false, false, false},
      {4, {5, 6}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Boxes are reset to enabled before each model, so each case sees only its own model's effect.
    for (CheckBox& box : form_.ChkCall) box.enabled = true;
    form_.ChkRelease[2].enabled = true;
    form_.ChkMeas[15].enabled = true;
    // Checked before the call, so the case can show that disabling leaves the value, even for
    // model 0, which disables this box.
    form_.ChkCall[5].value = 1;
    ApplyModelAvailability(form_, c.model);
    for (int i = 0; i < kCallCount; ++i) {
      const bool off = std::find(c.calls_off.begin(), c.calls_off.end(), i) != c.calls_off.end();
      EXPECT_EQ(!off, form_.ChkCall[static_cast<std::size_t>(i)].enabled) << i;
    }
    EXPECT_EQ(!c.detach_off, form_.ChkRelease[2].enabled);
    EXPECT_EQ(!c.timing_off, form_.ChkMeas[15].enabled);
    EXPECT_EQ(c.parameter_shown, form_.BtnSettings[1].visible);
    EXPECT_EQ(1, form_.ChkCall[5].value);
  }
  // A model outside 0..4 changes nothing, and nothing is ever enabled.
  form_.ChkCall[0].enabled = false;
  ApplyModelAvailability(form_, 7);
  EXPECT_FALSE(form_.ChkCall[0].enabled);
  EXPECT_FALSE(form_.BtnSettings[1].visible);
}

// One setting-box case: the box index, the typed text, the expected result, the text left in the
// box and the UI calls recorded.
struct SettingCase {
  int index;
  std::string typed;
  SettingCheck result;
  std::string stored;
  std::vector<std::string> calls;
};

// Every failure names its box, its unit and the step under the message.
TEST_F(OptionRulesTest, SettingChecksReportAndNormalise) {
  // The selected step is named Call so that each message ends with that name, and Take drops the
  // calls the selection made.
  SetRows({Step("Call", {0})});
  SetTestListIndex(form_, 0);
  ui_.Take();
  constexpr SettingCheck kValid = SettingCheck::kValid;
  constexpr SettingCheck kInvalid = SettingCheck::kInvalid;
  const std::string rf =
      "message [] OK: Insert Value between -110 and -45 / RF Level (dBm) of step \"Call\"";
  // Box 0 takes -110 to -45 and is rewritten with one decimal. Box 2 takes 0 to 19 or 29 to 31,
  // and boxes 5, 7 and 8 take 0 to 63, 0 to 255 and 0 to 10. Boxes 2 and 8 are rounded to whole
  // numbers, 7.4 to 7 and 2.6 to 3. Empty text is valid, failed text stays as typed, and boxes 1,
  // 3, 4 and 6 accept anything.
  const std::vector<SettingCase> cases = {
      {0, "-60", kValid, "-60.0", {}},
      {0, "", kValid, "", {}},
      {0, "-112", kInvalid, "-112", {rf, "focus TxtSetting 0"}},
      {0, "-40", kInvalid, "-40", {rf, "focus TxtSetting 0"}},
      {0, "abc", kInvalid, "abc", {rf, "focus TxtSetting 0"}},
      {2, "30", kValid, "30", {}},
      {2, "7.4", kValid, "7", {}},
      {2,
       "25",
       kInvalid,
       "25",
       {"message [] OK: Insert value between 0 and 19 or 29 and 31 / BCCH Pow.Lev. of step "
        "\"Call\"",
        "focus TxtSetting 2"}},
      {5,
       "64",
       kInvalid,
       "64",
       {"message [] OK: Insert Value between 0 and 63 / Timing Advance (Bits) of step \"Call\"",
        "focus TxtSetting 5"}},
      {7,
       "256",
       kInvalid,
       "256",
       {"message [] OK: Insert Value between 0 and 255 / Repeat Factor of step \"Call\"",
        "focus TxtSetting 7"}},
      {8, "2.6", kValid, "3", {}},
      {8,
       "11",
       kInvalid,
       "11",
       {"message [] OK: Insert Value between 0 and 10 / Wait (sec) of step \"Call\"",
        "focus TxtSetting 8"}},
      {1, "x", kValid, "x", {}},
      {3, "x", kValid, "x", {}},
      {4, "x", kValid, "x", {}},
      {6, "x", kValid, "x", {}},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.typed);
    form_.TxtSetting[static_cast<std::size_t>(c.index)].text = c.typed;
    EXPECT_EQ(c.result, ChkMainFrmTxt(form_, c.index));
    EXPECT_EQ(c.stored, form_.TxtSetting[static_cast<std::size_t>(c.index)].text);
    EXPECT_EQ(c.calls, ui_.Take());
    // Empties the box again, so each case leaves the form as it found it.
    form_.TxtSetting[static_cast<std::size_t>(c.index)].text.clear();
  }
  // A step without a name.
  SetTestName(form_, "");
  form_.TxtSetting[kWaitTime].text = "11";
  ChkMainFrmTxt(form_, kWaitTime);
  EXPECT_EQ((std::vector<std::string>{
                "message [] OK: Insert Value between 0 and 10 / Wait (sec) of an unnamed step",
                "focus TxtSetting 8"}),
            ui_.Take());
}

// With a comma as the form's decimal separator, the comma form is accepted and then stored with a
// point.
TEST_F(OptionRulesTest, DecimalCommaIsAcceptedAndStoredWithAPoint) {
  form_.decimal_separator = ',';
  form_.TxtSetting[0].text = "-60,5";
  EXPECT_EQ(SettingCheck::kValid, ChkMainFrmTxt(form_, 0));
  EXPECT_EQ("-60.5", form_.TxtSetting[0].text);
}

// ErrMainFrmTxt checks every box and reports each failure in box order instead of stopping at the
// first. Since x is no number, box 8 fails too.
TEST_F(OptionRulesTest, AllInvalidSettingsAreReported) {
  form_.TxtSetting[7].text = "300";
  form_.TxtSetting[8].text = "x";
  EXPECT_EQ(SettingCheck::kInvalid, ErrMainFrmTxt(form_));
  EXPECT_EQ((std::vector<std::string>{
                "message [] OK: Insert Value between 0 and 255 / Repeat Factor of an unnamed step",
                "focus TxtSetting 7",
                "message [] OK: Insert Value between 0 and 10 / Wait (sec) of an unnamed step",
                "focus TxtSetting 8"}),
            ui_.Take());
  // With every box valid or empty, nothing is reported.
  form_.TxtSetting[7].text = "3";
  form_.TxtSetting[8].text = "";
  EXPECT_EQ(SettingCheck::kValid, ErrMainFrmTxt(form_));
  EXPECT_TRUE(ui_.Take().empty());
}

// The failed check on leaving the box moves the list back to row 0, the step that is still loaded,
// and keeps the invalid text.
TEST_F(OptionRulesTest, InvalidSettingReturnsTheSelectionToTheLoadedStep) {
  SetRows({Step("A", {0}), Step("B", {1})});
  SetTestListIndex(form_, 0);
  form_.TxtSetting[8].text = "20";
  form_.TestList.list_index = 1;  // the user clicked row 1 before the box lost the focus
  TxtSetting_LostFocus(form_, 8);
  EXPECT_EQ(0, form_.TestList.list_index);
  EXPECT_EQ(0, form_.CurrentStepIndex);
  EXPECT_EQ("A", form_.TestName.text);
  EXPECT_EQ("20", form_.TxtSetting[8].text);
}

// A setting that failed its check when its box was left keeps its step
// shown: a click on another row is refused until that box passes its check.
TEST_F(OptionRulesTest, InvalidSettingKeepsItsStepShown) {
  SetRows({Step("A", {0}), Step("B", {1})});
  SetTestListIndex(form_, 0);
  form_.TxtSetting[kWaitTime].text = "20";
  // The failed box is remembered in invalid_setting, where -1 means none.
  EXPECT_EQ(SettingCheck::kInvalid, TxtSetting_LostFocus(form_, kWaitTime));
  EXPECT_EQ(kWaitTime, form_.invalid_setting);
  ui_.Take();
  // The click comes through the normal click path, and with a failed box on record it is undone.
  ClickTestListRow(form_, 1);
  EXPECT_EQ(0, form_.TestList.list_index);
  EXPECT_EQ(0, form_.CurrentStepIndex);
  EXPECT_EQ("A", form_.TestName.text);
  EXPECT_EQ("20", form_.TxtSetting[kWaitTime].text);  // neither stored nor loaded again
  EXPECT_EQ(Step("A", {0}), Row(0));
  // Another box passing its check does not lift the refusal.
  EXPECT_EQ(SettingCheck::kValid, TxtSetting_LostFocus(form_, kRepeatFactor));
  ClickTestListRow(form_, 1);
  EXPECT_EQ(0, form_.CurrentStepIndex);
  // Corrected and left: the click goes through and the step is stored.
  form_.TxtSetting[kWaitTime].text = "2";
  EXPECT_EQ(SettingCheck::kValid, TxtSetting_LostFocus(form_, kWaitTime));
  EXPECT_EQ(-1, form_.invalid_setting);
  ClickTestListRow(form_, 1);
  EXPECT_EQ(1, form_.TestList.list_index);
  EXPECT_EQ(1, form_.CurrentStepIndex);
  EXPECT_EQ("B", form_.TestName.text);
  EXPECT_EQ(Step("A", {0}, {"", "", "", "", "", "", "", "", "2"}), Row(0));
  EXPECT_TRUE(ui_.Take().empty());
}

// Which setting boxes show is in the form's flags alone, whatever loads or
// walks the steps: never the storage-only ones, the timing advance (with its
// unit) while its measurement is checked outside a GPRS attach.
TEST_F(OptionRulesTest, SettingBoxesShowByTheirFlagsAlone) {
  // Flag positions come from the shared tables, so the steps use the same options the form reads.
  const int call = kCallFlagPositions[kCallFromMobile];
  const int attach = kCallFlagPositions[kGprsAttach];
  const int timing = kMeasFlagPositions[kTimingAdvance];
  // Row 1 has timing advance under a call from mobile, row 2 has it under a GPRS attach, and row 3
  // has no options.
  SetRows(
      {Header(kCable), Step("TA", {call, timing}), Step("G", {attach, timing}), Step("None", {})});
  // Every box except the storage-only ones shows, apart from the timing advance box and its unit
  // label, which follow the argument.
  auto expect_shown = [this](bool timing_advance) {
    for (int i = 0; i < kSettingCount; ++i) {
      const bool shown = i == kTimingAdvanceBits ? timing_advance : !IsStorageOnlySetting(i);
      EXPECT_EQ(shown, form_.TxtSetting[static_cast<std::size_t>(i)].visible) << i;
    }
    EXPECT_EQ(timing_advance, form_.Label[kLabelBits].visible);
  };
  // Without a selection the timing advance box stays hidden.
  expect_shown(false);
  SetTestListIndex(form_, 1);
  expect_shown(true);
  // Unchecking and rechecking the measurement on the shown step toggles the box at once.
  SetCheck(form_, CheckArray::kMeas, kTimingAdvance, 0);
  expect_shown(false);
  SetCheck(form_, CheckArray::kMeas, kTimingAdvance, 1);
  expect_shown(true);
  SetTestListIndex(form_, 2);
  expect_shown(false);
  SetTestListIndex(form_, 3);
  expect_shown(false);
  // Changing the model or the GSM system and then reselecting row 1 leaves the rule unchanged.
  for (int model = 0; model < kTesterModelCount; ++model) {
    SetTestSetIndex(form_, model);
    SetTestListIndex(form_, 1);
    expect_shown(true);
  }
  for (int system = 1; system <= kLastGsmSystem; ++system) {
    SetOption(form_, OptionArray::kSystem, system, true);
    SetTestListIndex(form_, 1);
    expect_shown(true);
  }
  // Clearing the selection hides the box again.
  SetTestListIndex(form_, -1);
  expect_shown(false);
}

}  // namespace
}  // namespace t7366
