// The golden cases compiled through the main window itself: the test set is
// loaded by the window's file command and every row is selected and read
// through the window's controls. The bytes and messages must be those of the
// golden files, so the window and the command line compile alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "editor/file_commands.h"
#include "editor/form_compile_host.h"
#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "golden_cases.h"
#include "support/fake_ui_services.h"

namespace t7366::test {
namespace {

void RunThroughWindow(const std::string& name, bool listing) {
  SCOPED_TRACE(name + (listing ? " (listing)" : " (script)"));
  const ReadResult golden = ReadWholeFile(Path(name, listing ? ".TXT" : ".DLD"));
  if (golden.failure && listing) return;
  FakeUiServices ui;
  MainForm form = MakeMainForm(ui);
  Form_Load(form, "", "/nonexistent-t7366");
  LoadTestSet(form, false, Path(name, ".CFG"));
  ASSERT_EQ(Path(name, ".CFG"), form.set.file_name);
  form.set.file_name = ShownPath(name);
  const std::vector<ExpectedMessage> expected = ReadMessages(name);
  for (const auto& m : expected)
    ui.answers.push_back(m.answer_no ? MsgResult::kNo : MsgResult::kYes);
  ui.boxes.clear();

  FormCompileHost host(form);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  options.plain_script = true;
  const CompileOutcome outcome = CompileTestSet(host, listing, options);

  std::vector<std::string> shown, wanted;
  for (const auto& box : ui.boxes) shown.push_back(box.text);
  for (const auto& m : expected) wanted.push_back("ERROR: " + m.text + "! Continue?");
  EXPECT_EQ(wanted, shown);
  EXPECT_EQ(golden.failure ? std::string() : golden.bytes, outcome.bytes);
}

class EditorGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EditorGoldenTest, ScriptMatches) {
  RunThroughWindow(GetParam(), false);
}
TEST_P(EditorGoldenTest, ListingMatchesWhenGiven) {
  RunThroughWindow(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorGoldenTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace t7366::test
