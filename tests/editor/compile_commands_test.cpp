#include "editor/compile_commands.h"

#include <gtest/gtest.h>

#include "editor/form_fixture.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::TempDir;
using test::W;

// The compile commands apply what a run changes: the compiler only reads the
// window and hands the changes back in its outcome.
class CompileCommandsTest : public FormTest {
 protected:
  void SetUp() override {
    StartWithoutSettings();
    SetRows({Header(kCable),
             Step("Call",
                  {kCallFlagPositions[kCallFromBase], kReleaseFlagPositions[kReleaseFromBase],
                   kFailFlagPositions[kFailEndOfTest]},
                  {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""}, W("···CALL|Answer·"))});
    SetTestSetName(form_, "Set");
    form_.set.file_name = dir_.Path("SET.CFG");
  }
  TempDir dir_{"t7366-compile-commands"};
};

TEST_F(CompileCommandsTest, DownloadGetsOnlyTheScriptOfTheLastAnsweredRun) {
  form_.PendingScriptFile = "/t/OLD.DLD";
  ui_.answers = {MsgResult::kYes};
  EXPECT_EQ(CompileEnding::kClean, CompileForm(form_, false).ending);
  EXPECT_EQ(dir_.Path("SET.DLD"), form_.PendingScriptFile);
  ui_.answers = {MsgResult::kNo};
  CompileForm(form_, false);
  EXPECT_EQ("", form_.PendingScriptFile);

  // A run from the command line asks nobody and leaves it alone.
  form_.PendingScriptFile = "/t/OLD.DLD";
  CompileOptions options;
  options.interactive = false;
  CompileForm(form_, false, options);
  EXPECT_EQ("/t/OLD.DLD", form_.PendingScriptFile);
}

TEST_F(CompileCommandsTest, FileNameWithoutExtensionKeepsTheDotItsOutputWasNamedBy) {
  form_.set.file_name = dir_.Path("NOEXTENSION");
  CompileForm(form_, true);
  EXPECT_EQ(dir_.Path("NOEXTENSION."), form_.set.file_name);
  EXPECT_TRUE(TempDir::Exists(dir_.Path("NOEXTENSION.TXT")));
}

}  // namespace
}  // namespace t7366
