/*
 * Checks the read access that FormCompileHost gives over a MainForm, and the user calls it routes
 * through the window's services. It covers the shown step, its check boxes, options and texts, the
 * channel rows, the test-set values and the command line. SetUp starts the form with no settings
 * file, then picks system option 5 and test set 4 and fills in the set's name and network codes.
 * Each UI call made through the host is logged by the fake ui_, and Take returns that log.
 */
#include "editor/form_compile_host.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "editor/interlocks.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;

class FormCompileHostTest : public FormTest {
 protected:
  void SetUp() override {
    StartWithoutSettings();
    SetOption(form_, OptionArray::kSystem, 5, true);
    SetTestSetIndex(form_, 4);
    form_.set.name = "Set";
    form_.set.mcc = 262;
    form_.set.mnc = 7;
  }
  // host_ is built before SetUp runs, yet it reports the values SetUp writes, so it reads the form
  // each time it is asked.
  FormCompileHost host_{form_};
};

TEST_F(FormCompileHostTest, SelectingARowStoresTheStepLeftAndLoadsTheRow) {
  SetRows({Header(kCable), Step("A", {0}),
           Step("B", {25, 33, 27, 6, 29}, {"-70.0", "", "", " 1 4 "}, "x\xB7")});
  // Row 0 is a header, so selecting row 1 loads step A into the form fields.
  host_.SelectRow(1);
  form_.TestName.text = "A edited";  // typed, not yet stored
  // Moving to another row first writes the fields of the step being left back into its row, so the
  // typed name reaches row 1 before B is loaded.
  host_.SelectRow(2);
  EXPECT_EQ(Step("A edited", {0}), host_.RowText(1));
  EXPECT_EQ(2, form_.TestList.list_index);
  EXPECT_EQ("B", host_.TestName());
  // The flag positions given to Step come back as the states of the boxes and options read below.
  EXPECT_TRUE(host_.ChkCall(2));
  EXPECT_FALSE(host_.ChkCall(0));
  EXPECT_TRUE(host_.ChkMeas(16));
  EXPECT_TRUE(host_.ChkBCCH(1));
  EXPECT_TRUE(host_.OptFail(2));
  EXPECT_FALSE(host_.OptFail(0));
  EXPECT_TRUE(host_.OptULSlot(1));
  EXPECT_FALSE(host_.OptULSlot(0));
  EXPECT_EQ("-70.0", host_.TxtSetting(0));
  EXPECT_EQ(" 1 4 ", host_.TxtSetting(3));
  EXPECT_EQ("x\xB7", host_.CurrentStepTexts());
  EXPECT_EQ("GSM 1900", host_.ChkBCCHCaption(1));
  // System 5 gives six channel rows, so index 6 is already past the end and reads as empty.
  EXPECT_EQ(6, host_.TchChannelRowCount());
  EXPECT_EQ(" A 1900", host_.TchChannelRowText(3));
  EXPECT_EQ("", host_.TchChannelRowText(6));
  // Out-of-range row and setting indexes give empty strings rather than failing.
  EXPECT_EQ(3, host_.RowCount());
  EXPECT_EQ("", host_.RowText(3));
  EXPECT_EQ("", host_.TxtSetting(9));
  // Selecting the row shown again reloads it from its row.
  form_.TxtSetting[0].text = "-71.0";
  host_.SelectRow(2);
  EXPECT_EQ("-71.0", host_.TxtSetting(0));
}

// A check box is 0 or 1: the greyed 2 of the window it models is never kept,
// so the rules, the record and the compiler read every box alike.
TEST_F(FormCompileHostTest, CheckBoxesAreReadAlikeEverywhere) {
  // Writing 2 through SetCheck stores 1.
  SetCheck(form_, CheckArray::kMeas, kPeakVector, 2);
  EXPECT_EQ(1, form_.ChkMeas[kPeakVector].value);
  EXPECT_TRUE(host_.ChkMeas(kPeakVector));
  EXPECT_TRUE(IsChecked(form_.ChkMeas[kPeakVector]));
  SetCheck(form_, CheckArray::kMeas, kPeakVector, 0);
  EXPECT_FALSE(host_.ChkMeas(kPeakVector));
  form_.ChkCall[1].value = 1;
  EXPECT_TRUE(host_.ChkCall(1));
  // Indexes outside a box array, here 10 and -1, read as unchecked.
  EXPECT_FALSE(host_.ChkCall(10));
  EXPECT_FALSE(host_.ChkRelease(-1));
}

TEST_F(FormCompileHostTest, TestSetValues) {
  EXPECT_EQ("Set", host_.TestSetName());
  EXPECT_EQ(4, host_.TesterModel());
  EXPECT_EQ(262, host_.NetworkMcc());
  EXPECT_EQ(7, host_.NetworkMnc());
  // The loop runs one index past kLastGsmSystem, so an index beyond the systems must read as
  // unselected. Only the system SetUp chose reads as selected.
  for (int i = 0; i <= kLastGsmSystem + 1; ++i) {
    EXPECT_EQ(i == kSystem850_900_1900, host_.SystemSelected(i)) << i;
  }
  form_.set.file_name = "/t/x.CFG";
  EXPECT_EQ("/t/x.CFG", host_.TestSetFileName());
}

TEST_F(FormCompileHostTest, ThePersonIsReachedThroughTheWindowsServices) {
  MessageBoxSpec box;
  box.text = "ERROR: x! Continue?";
  box.title = "Download";
  box.buttons = MsgButtons::kYesNo;
  box.icon = MsgIcon::kCritical;
  // The fake gives its queued answers in order, one for each message box.
  ui_.answers = {MsgResult::kNo};
  EXPECT_EQ(MsgResult::kNo, host_.ShowMessage(box));
  host_.SetBusyCursor(true);
  host_.SetBusyCursor(false);
  // The second argument picks the kind of log entry, listing or script. The test-set name is
  // logged in brackets.
  EXPECT_TRUE(host_.ShowOutput("/t/x.TXT", true, ""));
  EXPECT_TRUE(host_.ShowOutput("/t/x.DLD", false, ""));
  // When the viewer will not start, ShowOutput returns false, and the non-empty note is added to
  // the log entry.
  ui_.viewer_starts = false;
  EXPECT_FALSE(host_.ShowOutput("/t/x.TXT", true, "Incomplete listing"));
  // The file dialog returns no file, so SaveTestSetAs logs only the dialog.
  ui_.files = {std::nullopt};
  host_.SaveTestSetAs();
  EXPECT_EQ((std::vector<std::string>{
                "message [Download] YesNo Critical: ERROR: x! Continue?", "busy on", "busy off",
                "listing /t/x.TXT [Set]", "script /t/x.DLD [Set]",
                "listing /t/x.TXT [Set] Incomplete listing", "file save [File Save As] "}),
            ui_.Take());
}

TEST_F(FormCompileHostTest, PlainScriptOnlyForTheExactCommandLine) {
  // Only the exact string counts. A trailing space, surrounding quotes or an empty command line
  // all give false.
  for (const auto& [line, plain] :
       std::vector<std::pair<std::string, bool>>{{"uvaeqkwkuoji", true},
                                                 {"uvaeqkwkuoji ", false},
                                                 {"\"uvaeqkwkuoji\"", false},
                                                 {"", false}}) {
    form_.command_line = line;
    EXPECT_EQ(plain, host_.PlainScriptRequested()) << line;
  }
}

}  // namespace
}  // namespace t7366
