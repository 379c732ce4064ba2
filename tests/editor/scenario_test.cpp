// A technician's session at the main window, start to finish, with the
// example settings file: every record, file and question is checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FakeUiServices;
using test::Header;
using test::Step;
using test::TempDir;
using test::W;

std::vector<std::string> Strings(std::initializer_list<std::string> list) {
  return list;
}

// The step texts of a record: everything after its second bullet.
std::string TextsOf(const std::string& record) {
  const std::size_t first = record.find(kBullet);
  return record.substr(record.find(kBullet, first + 1) + 1);
}

class ExampleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/ZA7V50.INI", dir_.Path("ZA7V50.INI"));
    Form_Load(form_, "", dir_.str());
  }
  TempDir dir_{"t7366-scenario"};
  FakeUiServices ui_;
  MainForm form_ = MakeMainForm(ui_);
};

TEST_F(ExampleSettingsTest, TemplatesLoadCleanlyAndStoreUnchanged) {
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ(dir_.str(), form_.SettingsDirectory);
  EXPECT_EQ(262, form_.set.mcc);
  EXPECT_EQ(1, form_.set.mnc);
  EXPECT_EQ(1, form_.set.model);
  EXPECT_TRUE(form_.mnuComPort[1].checked);
  EXPECT_TRUE(form_.mnuBaudRate[1].checked);
  const std::vector<std::string> names = {
      "Call from Mobile",    "Call from Base",    "Location Update",
      "Release from Mobile", "Release from Base", "Audio Loop",
      "BER/FER -102 dBm",    "GPRS Attach",       "SMS from Mobile"};
  EXPECT_FALSE(form_.mnuStandard[0].visible);
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(names[k], form_.mnuStandard[k + 1].caption);
    EXPECT_TRUE(form_.mnuStandard[k + 1].visible);
  }
  EXPECT_FALSE(form_.mnuStandard[names.size() + 1].visible);
  EXPECT_EQ("New Test", RowCaption(form_.StandardTests[0]));

  for (std::size_t k = 0; k <= names.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string& tmpl = form_.StandardTests[k];
    ClearRows(form_);
    AppendRows(form_, {tmpl, Header(kAir)});
    form_.set.modified = false;
    SetTestListIndex(form_, 0);
    EXPECT_EQ(SettingCheck::kValid, ErrMainFrmTxt(form_));
    SetTestListIndex(form_, 1);
    EXPECT_EQ(tmpl, form_.set.rows[0]);
    EXPECT_FALSE(form_.set.modified);
  }
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ(W("SMS|Send 'Hello World'"), GetStepText(TextsOf(form_.StandardTests[9]), 100));
}

// A plan strung together from the example templates in the obvious order
// compiles without an error, through the window's own commands: a group
// header from the Tests menu, the templates from "&Standard Tests", and a
// blank step from "&Add Test" that is given one option, channel B and TCH
// power level 10 ("+NAME" below, NAME the option's caption).
struct TemplatePlan {
  int model;
  std::vector<std::string> steps;  // "[CABLE]", "[AIR]", a template, "+option"
};
void PrintTo(const TemplatePlan& plan, std::ostream* out) {
  *out << ::testing::PrintToString(plan.steps);
}

class TemplatePlanTest : public ExampleSettingsTest,
                         public ::testing::WithParamInterface<TemplatePlan> {
 protected:
  void AddHeader(int item) {
    const int last = static_cast<int>(form_.set.rows.size()) - 1;
    if (last < 0) {
      mnuTest_Click(form_, item);
      SetTestListIndex(form_, 0);
      return;
    }
    // A header goes in above the selected row: it is put in above the last
    // one and moved below it.
    SetTestListIndex(form_, last);
    mnuTest_Click(form_, item);
    SetTestListIndex(form_, last);
    mnuTest_Click(form_, kTestMoveDown);
  }
  void AddTemplate(const std::string& name) {
    for (int i = 1; i < kStandardTemplates; ++i) {
      if (form_.mnuStandard[static_cast<std::size_t>(i)].visible &&
          form_.mnuStandard[static_cast<std::size_t>(i)].caption == name) {
        mnuStandard_Click(form_, i);
        return;
      }
    }
    ADD_FAILURE() << "no template " << name;
  }
  void AddStepWithOption(const std::string& caption) {
    mnuTest_Click(form_, kTestAdd);
    SetTchSelected(form_, kTchChannels, 1, true);
    for (int row = 0; row < static_cast<int>(form_.TCHList[kTchPowerLevels].items.size()); ++row) {
      if (TchRowToNumber(row) == 10) SetTchSelected(form_, kTchPowerLevels, row, true);
    }
    for (CheckArray array : {CheckArray::kCall, CheckArray::kRelease, CheckArray::kMeas}) {
      for (int i = 0; i < CheckCount(array); ++i) {
        if (Check(form_, array, i).caption == caption) {
          SetCheck(form_, array, i, 1);
          return;
        }
      }
    }
    ADD_FAILURE() << "no option " << caption;
  }
};

TEST_P(TemplatePlanTest, CompilesWithoutErrors) {
  const TemplatePlan& plan = GetParam();
  SetTestSetIndex(form_, plan.model);
  SetTestSetName(form_, "Plan");
  for (const std::string& step : plan.steps) {
    if (step == "[CABLE]") {
      AddHeader(kTestCableHeader);
    } else if (step == "[AIR]") {
      AddHeader(kTestAirHeader);
    } else if (step.starts_with("+")) {
      AddStepWithOption(step.substr(1));
    } else {
      AddTemplate(step);
    }
  }
  std::vector<std::string> names;
  for (const std::string& row : form_.set.rows) names.emplace_back(RowCaption(row));
  SCOPED_TRACE(::testing::PrintToString(names));
  ConnectCompiler(form_);
  form_.set.file_name = dir_.Path("PLAN.CFG");
  ui_.Take();

  const CheckResult check = CheckTestSet(form_);
  EXPECT_EQ("No problems found", check.summary);
  for (const CompileError& e : form_.problems.errors)
    ADD_FAILURE() << ErrorPlace(e) << ": " << e.message;

  ui_.answers = {MsgResult::kNo};
  mnuCom_Click(form_, kComDownload);
  mnuFile_Click(form_, kFilePrint);
  std::vector<std::string> shown;
  for (const std::string& call : ui_.Take()) {
    if (!call.starts_with("busy ")) shown.push_back(call);
  }
  EXPECT_EQ(
      (std::vector<std::string>{
          "message [Download] YesNo Information: File succesfully compiled! Start download? / "
          "The script goes to COM1 at 19200 baud",
          "listing " + dir_.Path("PLAN.TXT") + " [Plan]"}),
      shown);
}

INSTANTIATE_TEST_SUITE_P(
    ObviousOrders, TemplatePlanTest,
    ::testing::Values(TemplatePlan{kModel7250,
                                   {"[CABLE]", "Call from Mobile", "Audio Loop", "BER/FER -102 dBm",
                                    "Release from Mobile"}},
                      TemplatePlan{kModel7250,
                                   {"[CABLE]", "Call from Base", "Audio Loop", "BER/FER -102 dBm",
                                    "Release from Base"}},
                      TemplatePlan{kModel7250,
                                   {"[AIR]", "Call from Mobile", "Release from Base",
                                    "Call from Base", "Release from Mobile"}},
                      TemplatePlan{kModel7250, {"[AIR]", "Location Update"}},
                      TemplatePlan{kModel7250, {"[CABLE]", "SMS from Mobile"}},
                      TemplatePlan{
                          kModel7250R,
                          {"[CABLE]", "Location Update", "Call from Mobile", "+Power Level",
                           "Audio Loop", "Release from Mobile", "SMS from Mobile", "[AIR]",
                           "Call from Base", "BER/FER -102 dBm", "Release from Base"}},
                      TemplatePlan{kModel7252GprsMeas, {"[CABLE]", "GPRS Attach", "+GPRS Detach"}},
                      TemplatePlan{kModel7252GprsGoNoGo, {"[CABLE]", "GPRS Attach"}}));

TEST_F(ExampleSettingsTest, TechnicianBuildsSavesAndReloadsATestSet) {
  Form_Activate(form_);
  EXPECT_EQ(Strings({"message [] OK: Tarnvik 7366 Utility Software Version 3.20\rEditor and "
                     "compiler of automatic test plans for GSM radio testers"}),
            ui_.Take());
  EXPECT_EQ("Tarnvik 7366 Utility Software ", form_.caption);

  // A new test set with a CABLE group: "&Add Test", then a standard test.
  mnuFile_Click(form_, 0);
  SetTestSetName(form_, "Bench \"A\"");
  mnuTest_Click(form_, 7);
  SetTestListIndex(form_, 0);
  mnuTest_Click(form_, 1);
  mnuStandard_Click(form_, 1);
  EXPECT_TRUE(ui_.Take().empty());
  ASSERT_EQ(3u, form_.set.rows.size());
  EXPECT_EQ(Header(kCable), form_.set.rows[0]);
  EXPECT_EQ(form_.StandardTests[0], form_.set.rows[1]);
  EXPECT_EQ(form_.StandardTests[1], form_.set.rows[2]);
  EXPECT_EQ(2, form_.CurrentStepIndex);
  EXPECT_TRUE(form_.BtnText[1].visible);  // the call's text button

  // Edit the new step: a call from base with power level, release from base.
  SetTestListIndex(form_, 1);
  SetTestName(form_, "Base call");
  SetCheck(form_, CheckArray::kCall, 1, 1);
  SetCheck(form_, CheckArray::kMeas, 1, 1);
  SetCheck(form_, CheckArray::kRelease, 1, 1);
  SetTchSelected(form_, 3, 2, true);
  SetTchSelected(form_, 4, 21, true);
  form_.TxtSetting[0].text = "-150";
  TxtSetting_LostFocus(form_, 0);
  const std::string refused =
      "message [] OK: Insert Value between -117 and -38 / RF Level (dBm) of step \"Base call\"";
  EXPECT_EQ(Strings({refused, "focus TxtSetting 0"}), ui_.Take());
  // The commands refuse until the value is corrected.
  mnuTest_Click(form_, 11);
  mnuFile_Click(form_, 3);
  EXPECT_EQ(Strings({refused, "focus TxtSetting 0", refused, "focus TxtSetting 0"}), ui_.Take());
  form_.TxtSetting[0].text = "-75";
  TxtSetting_LostFocus(form_, 0);
  EXPECT_EQ("-75.0", form_.TxtSetting[0].text);
  form_.TxtSetting[8].text = "3";
  TxtSetting_LostFocus(form_, 8);
  EXPECT_TRUE(ui_.Take().empty());

  // Dual band: the walk over the steps ends on the step shown before; the
  // BCCH band of the call is chosen, then the standard test is moved above
  // the edited step.
  SetOption(form_, OptionArray::kSystem, 4, true);
  EXPECT_TRUE(form_.Frame[7].visible);
  EXPECT_EQ(1, form_.CurrentStepIndex);
  SetTestListIndex(form_, 1);
  SetCheck(form_, CheckArray::kBcch, 1, 1);
  SetCheck(form_, CheckArray::kBcch, 0, 1);
  EXPECT_EQ(0, form_.ChkBCCH[1].value);
  const std::string base_call =
      Step("Base call", {1, 3, 5, 8, 28}, {"-75.0", "", "", " 2 ", " 30 ", "", "", "", "3"});
  SetTestListIndex(form_, 2);
  EXPECT_EQ(base_call, form_.set.rows[1]);
  mnuTest_Click(form_, 11);
  EXPECT_EQ((std::vector<std::string>{Header(kCable), form_.StandardTests[1], base_call}),
            form_.set.rows);
  EXPECT_EQ(1, form_.TestList.list_index);

  // An AIR group with a copy of the base call, and a row removed.
  SetTestListIndex(form_, 2);
  mnuTest_Click(form_, 2);
  SetTestListIndex(form_, 3);
  mnuTest_Click(form_, 8);
  EXPECT_EQ(Header(kAir), form_.set.rows[3]);
  mnuStandard_Click(form_, 5);  // "Release from Base" below the copy
  ui_.answers = {MsgResult::kYes};
  SetTestListIndex(form_, 5);
  mnuTest_Click(form_, 3);
  EXPECT_EQ(Strings({"message [Remove Test] YesNo: Are you sure? / Removes test step \"Release "
                     "from Base\" (AIR group, row 6)"}),
            ui_.Take());
  const std::vector<std::string> rows = {Header(kCable), form_.StandardTests[1], base_call,
                                         Header(kAir), base_call};
  EXPECT_EQ(rows, form_.set.rows);
  EXPECT_TRUE(form_.set.modified);

  // Save: the name is asked for, the file written, the title set.
  const std::string path = dir_.Path("bench");
  ui_.files = {path};
  mnuFile_Click(form_, 3);
  EXPECT_EQ(Strings({"file save [File Save As] "}), ui_.Take());
  EXPECT_EQ(path + ".CFG", form_.caption);
  EXPECT_FALSE(form_.set.modified);
  std::string expected;
  AppendQuotedLine(expected,
                   "TARNVIK 7x50 GSM Tester File1141262"
                   "01: Bench 'A'");
  AppendQuotedLine(expected, "C");
  AppendQuotedLine(expected, RowToFileLine(form_.StandardTests[1]));
  AppendQuotedLine(expected, RowToFileLine(base_call));
  AppendQuotedLine(expected, "A");
  AppendQuotedLine(expected, RowToFileLine(base_call));
  EXPECT_EQ(expected, TempDir::Read(path + ".CFG"));

  // New, then load it back.
  mnuFile_Click(form_, 0);
  EXPECT_TRUE(form_.set.rows.empty());
  ui_.files = {path + ".CFG"};
  mnuFile_Click(form_, 1);
  EXPECT_EQ(Strings({"file open [File Load] "}), ui_.Take());
  EXPECT_EQ(rows, form_.set.rows);
  EXPECT_EQ("Bench 'A'", form_.set.name);
  EXPECT_EQ(4, form_.set.system);
  EXPECT_EQ(path + ".CFG", form_.caption);
  EXPECT_EQ(-1, form_.CurrentStepIndex);

  // "&Add File" appends the steps without their group headers.
  ui_.files = {path + ".CFG"};
  mnuFile_Click(form_, 2);
  EXPECT_EQ(Strings({"file open [File Add] " + path + ".CFG"}), ui_.Take());
  std::vector<std::string> added = rows;
  added.insert(added.end(), {form_.StandardTests[1], base_call, base_call});
  EXPECT_EQ(added, form_.set.rows);
  EXPECT_TRUE(form_.set.modified);
  EXPECT_EQ(path + ".CFG", form_.set.file_name);

  // Changing the baud rate rewrites the settings file with the current
  // system; quitting asks to save and honours Cancel.
  mnuBaudRate_Click(form_, 0);
  EXPECT_TRUE(TempDir::Read(dir_.Path("ZA7V50.INI"))
                  .starts_with("\"TARNVIK 7x50 GSM Tester File1041262"
                               "01: Tarnvik 7366 standard tests\"\r\n"));
  ui_.answers = {MsgResult::kCancel, MsgResult::kYes};
  EXPECT_FALSE(Form_Unload(form_));
  EXPECT_TRUE(Form_Unload(form_));
  const std::string save_question =
      "message [Quit] YesNoCancel Question: File not saved! Save? / The changes to " +
      dir_.Path("bench.CFG") + " are not saved";
  EXPECT_EQ(Strings({save_question, save_question}), ui_.Take());
  EXPECT_FALSE(form_.set.modified);
  TestSetState reread;
  EXPECT_EQ(std::nullopt, LoadTestSetFile(reread, false, path + ".CFG").error);
  EXPECT_EQ(added, reread.rows);
}

}  // namespace
}  // namespace t7366
