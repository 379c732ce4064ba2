// The editor tells of a save that was cut short, when the file is loaded or
// saved and at start, and puts the previous version back when asked.
#include "editor/interrupted_saves.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/file_commands.h"
#include "editor/menu_commands.h"
#include "model/cfg_file.h"
#include "support/fake_ui_services.h"
#include "support/left_save.h"
#include "support/temp_dir.h"

namespace t7366::test {
namespace {

const std::string kExamples = EXAMPLES_DIR;

class InterruptedSavesTest : public ::testing::Test {
 protected:
  // The form starts in the examples folder. CABLE_AIR.CFG becomes the previous version, and path_
  // is left holding only its first 100 characters, with the full text in copy_. Take drops the
  // calls made during setup so that each test sees only its own.
  InterruptedSavesTest() : form_(MakeMainForm(ui_)) {
    Form_Load(form_, "", kExamples);
    old_ = TempDir::Read(kExamples + "/CABLE_AIR.CFG");
    path_ = tmp_.Path("x.CFG");
    copy_ = LeaveInterruptedSave(path_, old_, "whatever was written", old_.substr(0, 100));
    ui_.Take();
  }

  // This is the exact log entry the fake records for the prompt, naming both the file and the
  // copy.
  std::string Question() const {
    return "message [Interrupted Save] YesNo Exclamation: The save of " + path_ +
           " was interrupted, so the file may be incomplete. Its previous version is kept in " +
           copy_ +
           ".\n\nPut the previous version back? No keeps the file as it is, and the copy where "
           "it is.";
  }

  FakeUiServices ui_;
  MainForm form_;
  TempDir tmp_{"t7366-interrupted"};
  std::string old_;
  std::string path_;
  std::string copy_;
};

TEST_F(InterruptedSavesTest, LoadingOffersThePreviousVersionFirst) {
  // Yes writes the copy back over the file, loads that version and removes the copy. A second load
  // asks nothing.
  ui_.answers = {MsgResult::kYes};
  LoadTestSet(form_, false, path_);
  EXPECT_EQ(std::vector<std::string>{Question()}, ui_.Take());
  EXPECT_EQ(old_, TempDir::Read(path_));
  EXPECT_EQ(old_, SerializeTestSet(form_.set)) << "the previous version is what was loaded";
  EXPECT_FALSE(TempDir::Exists(copy_));
  LoadTestSet(form_, false, path_);
  EXPECT_TRUE(ui_.Take().empty()) << "told once";
}

TEST_F(InterruptedSavesTest, NoKeepsTheFileAndTheCopy) {
  // No leaves the cut file and the copy as they are, and the question is not asked again.
  ui_.answers = {MsgResult::kNo};
  LoadTestSet(form_, false, path_);
  ASSERT_FALSE(ui_.Take().empty());
  EXPECT_EQ(old_.substr(0, 100), TempDir::Read(path_));
  EXPECT_EQ(old_, TempDir::Read(copy_)) << "the copy stays where the user was told";
  LoadTestSet(form_, false, path_);
  for (const std::string& call : ui_.Take()) {
    EXPECT_EQ(std::string::npos, call.find("Interrupted Save")) << "not asked again";
  }
}

TEST_F(InterruptedSavesTest, SavingAndStartingTellToo) {
  // A window closed without an answer: asked again later.
  ui_.answers = {MsgResult::kCancel};
  OfferAllInterruptedSaves(form_);
  EXPECT_EQ(std::vector<std::string>{Question()}, ui_.Take());
  EXPECT_TRUE(TempDir::Exists(copy_));

  // A sound set is loaded and then given path_ as its name, so saving it meets the interrupted
  // save first. After Yes, the save still writes the set.
  LoadTestSet(form_, false, kExamples + "/CABLE_AIR.CFG");
  form_.set.file_name = path_;
  ui_.Take();
  ui_.answers = {MsgResult::kYes};
  mnuFile_Click(form_, kFileSave);
  EXPECT_EQ(std::vector<std::string>{Question()}, ui_.Take());
  EXPECT_EQ(SerializeTestSet(form_.set), TempDir::Read(path_)) << "then the save goes on";

  // The command-line compiler says so itself.
  form_.offer_interrupted_saves = false;
  LeaveInterruptedSave(path_, old_, "new", "mixed", 1);
  OfferAllInterruptedSaves(form_);
  LoadTestSet(form_, false, path_);
  for (const std::string& call : ui_.Take()) {
    EXPECT_EQ(std::string::npos, call.find("Interrupted Save"));
  }
}

}  // namespace
}  // namespace t7366::test
