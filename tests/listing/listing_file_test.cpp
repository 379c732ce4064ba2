/*
 * Checks reading, saving and opening a listing file through the fake UI services. Each test starts
 * with PLAN.TXT written in a temporary folder holding `file_.bytes`. The fake's queued `files` and
 * `answers` play the part of the file dialog and the questions. `Take()` hands back the calls it
 * recorded, in order, as strings the tests compare whole.
 */
#include "listing/listing_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "compiler/compiler.h"
#include "support/fake_ui_services.h"
#include "support/literals.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FakeUiServices;
using test::TempDir;

class ListingFileTest : public ::testing::Test {
 protected:
  ListingFileTest() {
    file_.source.path = dir_.Path("PLAN.TXT");
    file_.source.test_set_name = "Plan";
    // Non-ASCII letters and CR LF line ends in the content let the byte-for-byte checks catch any
    // change in encoding or line ends.
    file_.bytes = test::W("Tarnvik 7366\r\n    Limit Power Level: +/- 2 dB · ä\r\n");
    TempDir::Write(file_.source.path, file_.bytes);
  }
  TempDir dir_{"listing-file"};
  ListingFile file_;
  FakeUiServices ui_;
};

TEST_F(ListingFileTest, ReadsTheFileByteForByte) {
  ListingFile read;
  read.source = file_.source;
  EXPECT_TRUE(ReadListingFile(read).ok());
  EXPECT_EQ(file_.bytes, read.bytes);
}

// A failed read gives an error naming the path and the reason, and leaves `bytes` as they were. A
// folder given as a plain script gets its own message.
TEST_F(ListingFileTest, AFileThatCannotBeReadIsNamedAndTheShownBytesStay) {
  ListingFile read;
  read.bytes = "shown before";
  read.source.path = dir_.Path("GONE.TXT");
  EXPECT_EQ("Cannot read " + dir_.Path("GONE.TXT") + ": No such file or directory",
            ReadListingFile(read).error);
  read.source.path = dir_.str();
  read.source.plain_script = true;
  EXPECT_EQ(dir_.str() + " is a folder, not a script file", ReadListingFile(read).error);
  EXPECT_EQ("shown before", read.bytes);
}

TEST_F(ListingFileTest, SaveAsWritesTheBytesShown) {
  // Not the file on disk: what the window shows is what is saved.
  TempDir::Write(file_.source.path, "changed since");
  ui_.files = {dir_.Path("COPY.TXT")};
  EXPECT_EQ(dir_.Path("COPY.TXT"), SaveListingAs(ui_, file_));
  EXPECT_EQ(file_.bytes, TempDir::Read(dir_.Path("COPY.TXT")));
  // The dialog is asked for once, with its title, starting at the listing's own path.
  EXPECT_EQ(std::vector<std::string>{"file save [Save Listing As] " + file_.source.path},
            ui_.Take());
  EXPECT_EQ("Text Files (*.TXT)|*.txt|All Files (*.*)|*.*", ui_.last_filter);
}

TEST_F(ListingFileTest, ANameWithoutExtensionGetsTheFilesKind) {
  ui_.files = {dir_.Path("copy")};
  // The added extension follows the file's kind: .TXT for a listing, and .DLD once `plain_script`
  // is set.
  EXPECT_EQ(dir_.Path("copy.TXT"), SaveListingAs(ui_, file_));
  file_.source.plain_script = true;
  ui_.files = {dir_.Path("script")};
  EXPECT_EQ(dir_.Path("script.DLD"), SaveListingAs(ui_, file_));
  EXPECT_EQ(file_.bytes, TempDir::Read(dir_.Path("script.DLD")));
  EXPECT_EQ("Script Files (*.DLD)|*.dld|All Files (*.*)|*.*", ui_.last_filter);
}

TEST_F(ListingFileTest, AnExistingFileIsReplacedOnlyWhenThePersonSaysSo) {
  const std::string old_file = dir_.Path("OLD.TXT");
  TempDir::Write(old_file, "old");
  // The first No sends the person back to the dialog, which the second queued name answers. The
  // Yes then lets the write replace OLD.TXT, so the question shows up twice in the record.
  ui_.files = {old_file, old_file};
  ui_.answers = {MsgResult::kNo, MsgResult::kYes};
  EXPECT_EQ(old_file, SaveListingAs(ui_, file_));
  const std::string question =
      "message [" + old_file + "] YesNo Question: File already exist! Overwrite?";
  EXPECT_EQ((std::vector<std::string>{"file save [Save Listing As] " + file_.source.path, question,
                                      "file save [Save Listing As] " + old_file, question}),
            ui_.Take());
  EXPECT_EQ(file_.bytes, TempDir::Read(old_file));
}

TEST_F(ListingFileTest, CancelWritesNothing) {
  // A nullopt in `files` is a cancelled dialog: the one dialog call is all that is recorded, and
  // no path is returned.
  ui_.files = {std::nullopt};
  EXPECT_EQ(std::nullopt, SaveListingAs(ui_, file_));
  EXPECT_EQ(1u, ui_.Take().size());
}

TEST_F(ListingFileTest, AFailedWriteIsReportedAndTheOldFileStays) {
  const std::string missing = dir_.Path("no such folder/COPY.TXT");
  ui_.files = {missing};
  EXPECT_EQ(std::nullopt, SaveListingAs(ui_, file_));
  EXPECT_EQ("message [] OK: Cannot write " + missing + ": No such file or directory",
            ui_.Take().back());

  // A folder of that name, which the person agreed to replace.
  const std::string folder = dir_.Path("FOLDER.TXT");
  // A folder carrying a file's name: after the Yes the write still fails, is reported, and the
  // folder's contents stay as they were.
  std::filesystem::create_directory(folder);
  TempDir::Write(folder + "/inside", "kept");
  ui_.files = {folder};
  ui_.answers = {MsgResult::kYes};
  EXPECT_EQ(std::nullopt, SaveListingAs(ui_, file_));
  EXPECT_TRUE(ui_.Take().back().starts_with("message [] OK: Cannot write " + folder + ": "));
  EXPECT_EQ("kept", TempDir::Read(folder + "/inside"));
}

TEST_F(ListingFileTest, OpenInTextEditorStartsTheViewerOrSaysWhereTheFileIs) {
  OpenListingInTextEditor(ui_, file_);
  EXPECT_EQ(std::vector<std::string>{"viewer " + file_.source.path}, ui_.Take());

  // With no viewer starting, the start is still tried and then a message follows. Its second
  // argument is true for a listing and false for a script, so both texts are covered.
  ui_.viewer_starts = false;
  for (const bool script : {false, true}) {
    file_.source.plain_script = script;
    OpenListingInTextEditor(ui_, file_);
    EXPECT_EQ((std::vector<std::string>{
                  "viewer " + file_.source.path,
                  "message [] OK: " + ViewerMissingMessage(file_.source.path, !script)}),
              ui_.Take());
  }
}

}  // namespace
}  // namespace t7366
