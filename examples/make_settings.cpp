// Writes examples/ZA7V50.INI: the start values and the step templates a
// technician uses every day. Each template is entered through the editor's
// own main window (controls set, then stored), so the file holds records in
// exactly the form the editor stores and loads them unchanged.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editor/batch_ui.h"
#include "editor/interlocks.h"
#include "editor/main_form.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/file_io.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

struct Template {
  std::string name;
  std::vector<int> calls, releases, meas;
  int fail = 1;  // OptFail: 0 End of Test, 1 Next Step, 2 Continue
  std::vector<std::pair<int, std::string>> settings;  // TxtSetting index, text
  std::vector<int> channel_rows, level_rows;          // TCHList(3) and (4) rows
  std::vector<std::pair<int, std::string>> texts;     // step text fields
};

// Enters a template into a fresh step of the window and returns the row the
// window stores.
std::string Enter(MainForm& form, const Template& t) {
  ClearRows(form);
  AppendRows(form, {NewStepRecord(kNewStep)});
  form.CurrentStepIndex = -1;
  SetTestListIndex(form, 0);
  SetTestName(form, Utf8ToCp1252(t.name));
  for (int i : t.calls) SetCheck(form, CheckArray::kCall, i, 1);
  for (int i : t.releases) SetCheck(form, CheckArray::kRelease, i, 1);
  for (int i : t.meas) SetCheck(form, CheckArray::kMeas, i, 1);
  SetOption(form, OptionArray::kFail, t.fail, true);
  for (TextBox& box : form.TxtSetting) box.text.clear();
  for (const auto& [i, text] : t.settings) form.TxtSetting[static_cast<std::size_t>(i)].text = text;
  for (int j : t.channel_rows) SetTchSelected(form, 3, j, true);
  for (int j : t.level_rows) SetTchSelected(form, 4, j, true);
  form.CurrentStepTexts.clear();
  for (const auto& [field, text] : t.texts)
    SetStepText(form.CurrentStepTexts, field, Utf8ToCp1252(text));
  StoreStep(form, 0);
  return form.set.rows.front();
}

// "New Test", which "&Add Test" inserts, is a blank step. Every other
// template names a traffic channel and a TCH power level: a step with
// a connect option sets the channel up from them and the BCCH power level,
// and a step without one that runs during a call (a measurement, a release)
// is a handover step, which reads both lists and hands the call over when
// they differ from where the call is. Channel B at level 10 is where "Call
// from Base" sets its call up.
std::vector<Template> Templates() {
  const std::vector<int> channel_b = {1};
  const std::vector<int> level_10 = {10};
  return {
      {"New Test", {}, {}, {}, 1, {}, {}, {}, {}},
      {"Call from Mobile",
       {0},
       {},
       {1, 2, 3, 4},
       1,
       {{0, "-60.0"}, {2, "10"}, {7, "1"}, {8, "2"}},
       {0, 1, 2},
       {5, 10, 15},
       {{kConnectTextField, "Dial 1234 and press Send"}}},
      {"Call from Base",
       {1},
       {},
       {1, 4},
       1,
       {{0, "-60.0"}, {2, "10"}, {8, "2"}},
       channel_b,
       level_10,
       {{kCallFromBaseTextField, "Answer the incoming call"}}},
      {"Location Update",
       {3},
       {},
       {},
       1,
       {{0, "-70.0"}, {2, "10"}, {8, "5"}},
       channel_b,
       level_10,
       {}},
      {"Release from Mobile",
       {},
       {0},
       {},
       1,
       {{8, "1"}},
       channel_b,
       level_10,
       {{kReleaseTextField, "End the call on the mobile"}}},
      {"Release from Base", {}, {1}, {}, 1, {{8, "1"}}, channel_b, level_10, {}},
      {"Audio Loop",
       {},
       {},
       {0},
       2,
       {},
       channel_b,
       level_10,
       {{kAudioLoopTextField, "Speak into the microphone"}}},
      {"BER/FER -102 dBm",
       {},
       {},
       {9},
       1,
       {},
       channel_b,
       level_10,
       {{BerLevelField(0), "-102.0"},
        {BerLimitField(0), "2.44"},
        {FerLimitField(0), "1.00"},
        {kBerSamplesField, "10000"}}},
      {"GPRS Attach",
       {2},
       {},
       {16},
       1,
       {{0, "-70.0"}, {2, "10"}},
       channel_b,
       level_10,
       {{kBlerBlocksField, "1000"},
        {kBlerDownlinkSlotsField, "1"},
        {kGprsAttachTextField, "Switch the mobile on for GPRS"},
        {BlerLevelField(0), "-100.0"},
        {BlerUsfLimitField(0), "10.00"}}},
      {"SMS from Mobile",
       {8},
       {},
       {},
       1,
       {{0, "-60.0"}, {2, "10"}},
       channel_b,
       level_10,
       {{kSmsMobileTextField, "SMS|Send 'Hello World'"}}},
  };
}

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  using namespace t7366;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  BatchUi ui;
  MainForm form = MakeBatchForm(ui);
  SetTestSetIndex(form, 1);

  TestSetState values;
  values.com_port = 1;
  values.baud_rate_index = 1;
  values.system = 1;
  values.model = 1;
  values.mcc = 262;
  values.mnc = 1;
  std::string bytes;
  AppendQuotedLine(bytes, BuildHeaderLine(values) + "Tarnvik 7366 standard tests");
  for (const Template& t : Templates()) AppendQuotedLine(bytes, RowToFileLine(Enter(form, t)));
  // Entering the templates must not have asked anything.
  for (const std::string& message : ui.messages) {
    std::fprintf(stderr, "unexpected message: %s\n", message.c_str());
  }
  if (!ui.messages.empty()) return 1;

  const std::string path = SettingsFilePath(argv[1]);
  if (const WriteResult written = WriteFileSafely(path, bytes); !written.ok()) {
    std::fprintf(stderr, "%s\n", DescribeWriteFailure(path, written).c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
