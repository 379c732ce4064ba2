/*
 * Checks the small helpers of a compile run with fixed inputs and expected results. It covers the
 * banner line, the search for a file name's extension dot, the change memory that tells whether a
 * setting or step text differs from the last value seen, and the error report that asks whether to
 * continue. The stateful helpers run on a CompileRun taken from a LoadedStep fixture, whose host
 * records the message boxes and plays back the queued answers.
 */
#include "compiler/compile_run.h"

#include <gtest/gtest.h>

#include "step_fixture.h"

namespace t7366::test {
namespace {

TEST(CompileRunTest, MakeBannerLine) {
  // The line is always 80 characters when the text fits: "GPRS Detach" takes 3 fill, a space, 11
  // letters and a space (16), then 64 fill. A 76-letter text gives 81 characters and no trailing
  // fill, while 74 letters leave room for exactly one.
  const std::vector<std::tuple<std::string, char, std::string>> cases = {
      {"", '*', std::string(80, '*')},
      {"GPRS Detach", '+', "+++ GPRS Detach " + std::string(64, '+')},
      {std::string(76, 'x'), '-', "--- " + std::string(76, 'x') + " "},
      {std::string(74, 'x'), '=', "=== " + std::string(74, 'x') + " ="},
  };
  for (const auto& [text, fill, line] : cases) EXPECT_EQ(line, MakeBannerLine(text, fill)) << text;
}

TEST(CompileRunTest, FindExtensionDot) {
  // The dot is a 1-based position. A name without an accepted dot gets one appended at length plus
  // one, so "SET" at 8 letters gives 9. "A.B" and "" give 0 and stay unchanged.
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"C:\\T\\SET.CFG", 9, "C:\\T\\SET.CFG"},
      {"C:\\T\\SET", 9, "C:\\T\\SET."},
      {"A.TEXT", 7, "A.TEXT."},
      {"A.B", 0, "A.B"},
      {"AB.C", 3, "AB.C"},
      {"", 0, ""},
  };
  for (const auto& [name, dot, after] : cases) {
    const ExtensionDot found = FindExtensionDot(name);
    EXPECT_EQ(dot, found.dot) << name;
    EXPECT_EQ(after, found.name) << name;
  }
}

TEST(CompileRunTest, SettingChangedRemembersNonEmptyChanges) {
  // The fixture holds one non-empty setting and step text 31, so only those can ever count as
  // changed.
  LoadedStep step({.settings = {"-60.0", "", "", "", "", "", "", "", ""}, .texts = {{31, "20.0"}}});
  CompileRun& run = step.run;
  EXPECT_TRUE(SettingChanged(run, kSettingMemory, kRfLevel));
  EXPECT_FALSE(SettingChanged(run, kSettingMemory, kRfLevel));        // unchanged
  EXPECT_FALSE(SettingChanged(run, kSettingMemory, kSpareSetting1));  // empty
  EXPECT_TRUE(SettingChanged(run, kStepTextMemory, 31));
  EXPECT_FALSE(SettingChanged(run, kStepTextMemory, 31));
  EXPECT_FALSE(SettingChanged(run, kStepTextMemory, 32));            // empty field
  EXPECT_FALSE(SettingChanged(run, 2, kRfLevel));                    // unknown kind
  EXPECT_FALSE(SettingChanged(run, kSettingMemory, kSettingCount));  // no such setting
  // Forgetting the remembered values makes the same unchanged values report a change again.
  ResetChangeMemory(run);
  EXPECT_TRUE(SettingChanged(run, kSettingMemory, kRfLevel));
  EXPECT_TRUE(SettingChanged(run, kStepTextMemory, 31));
}

TEST(CompileRunTest, ReportCompileErrorAsksAndAbortsOnNo) {
  LoadedStep step({});
  // Answers are used in order, one per box: Yes keeps compiling, No ends the run.
  step.host.answers = {MsgResult::kYes, MsgResult::kNo};
  ReportCompileError(step.run, "One");
  EXPECT_EQ(CompileState::kErrorsContinued, step.run.state);
  ReportCompileError(step.run, "Two");
  EXPECT_EQ(CompileState::kAborted, step.run.state);
  // Once aborted, a report shows no box and takes no answer, so only two boxes are recorded.
  ReportCompileError(step.run, "Three");  // nothing after an abort
  ASSERT_EQ(2u, step.host.messages.size());
  const MessageBoxSpec& box = step.host.messages[0];
  EXPECT_EQ("ERROR: One! Continue?", box.text);
  EXPECT_EQ("Download", box.title);
  EXPECT_EQ(MsgButtons::kYesNo, box.buttons);
  EXPECT_EQ(MsgIcon::kCritical, box.icon);
  EXPECT_EQ(MsgResult::kNo, box.default_button);
  EXPECT_TRUE(step.host.busy());  // the hourglass comes back after the box
  EXPECT_EQ(CompileState::kAborted, step.run.state);
}

}  // namespace
}  // namespace t7366::test
