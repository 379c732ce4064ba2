// The recovery files' contents, the question of the next start and the
// restore; where and when they are written is tested with the window.
#include "editor/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/file_commands.h"
#include "editor/menu_commands.h"
#include "model/cfg_file.h"
#include "support/fake_ui_services.h"
#include "support/temp_dir.h"

namespace t7366::test {
namespace {

// The example sets used by the fixture are read from this folder.
const std::string kExamples = EXAMPLES_DIR;

// Reads a file as raw bytes, so line ends compare exactly as written.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The NUL case uses the length constructor, because a plain C string would end at the NUL.
TEST(RecoveryNoteTest, ReadsBackWhatItWrites) {
  // Any path reads back exactly: one with a newline would otherwise be cut
  // and the restored set saved somewhere else.
  const RecoveryNote notes[] = {{"/home/tech/CABLE_AIR.CFG", "Final Cable Check"},
                                {"", ""},
                                {"/home/tech/x\n/etc/passwd", "two\nlines"},
                                {std::string("/t/nul\0.CFG", 11), "T"}};
  for (const RecoveryNote& note : notes) {
    // A round trip: serialise, then parse, must give back both fields unchanged.
    const std::optional<RecoveryNote> read = ParseRecoveryNote(SerializeRecoveryNote(note));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(note.file_name, read->file_name);
    EXPECT_EQ(note.set_name, read->set_name);
  }
}

TEST(RecoveryNoteTest, RefusesWhatIsNotANote) {
  // Refused bytes include a version 1 note cut short and a test set file header. In version 2, the
  // prefix before each colon must match the field's length: "8:" fits "/a/b.CFG", "9:" does not.
  // Refused too are notes missing their second field or carrying trailing bytes.
  for (const char* bytes : {"", "T7366 RECOVERY 1\n", "T7366 RECOVERY 1\n/a/b.CFG",
                            "\"TARNVIK 7x50 GSM Tester File\"\r\n", "T7366 RECOVERY 2\n",
                            "T7366 RECOVERY 2\n8:/a/b.CFG\n", "T7366 RECOVERY 2\n9:/a/b.CFG\n1:x\n",
                            "T7366 RECOVERY 2\n8:/a/b.CFG\n1:x\nmore"}) {
    EXPECT_FALSE(ParseRecoveryNote(bytes).has_value()) << bytes;
  }
}

// Notes of earlier versions, a line each, are still read.
TEST(RecoveryNoteTest, ReadsNotesOfEarlierVersions) {
  // A version 1 note gives each field its own line, with no length prefix.
  const std::optional<RecoveryNote> note =
      ParseRecoveryNote("T7366 RECOVERY 1\n/home/tech/CABLE_AIR.CFG\nFinal Cable Check\n");
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ("/home/tech/CABLE_AIR.CFG", note->file_name);
  EXPECT_EQ("Final Cable Check", note->set_name);
}

TEST(RecoveryQuestionTest, NamesTheFileOrTheSet) {
  struct Case {
    RecoveryNote note;
    const char* question;
  };
  // Control characters are shown as \x and two hex digits, so neither a newline nor a terminal
  // escape reaches the dialog raw. An empty file name falls back to the set name, and an empty set
  // name to Untitled.
  const Case cases[] = {
      // The whole path: a note naming another folder shows it.
      {{"/home/tech/sets/CABLE_AIR.CFG", "Final"},
       "Restore unsaved changes to /home/tech/sets/CABLE_AIR.CFG from 10:42?"},
      {{"/home/tech/x\n/etc/passwd", "Final"},
       "Restore unsaved changes to /home/tech/x\\x0a/etc/passwd from 10:42?"},
      {{"", "Final\x1b]0;x\x07"}, "Restore unsaved changes to Final\\x1b]0;x\\x07 from 10:42?"},
      {{"", "Final Cable Check"}, "Restore unsaved changes to Final Cable Check from 10:42?"},
      {{"", ""}, "Restore unsaved changes to Untitled from 10:42?"},
  };
  // The time is passed in as text and shown as given.
  for (const Case& c : cases) EXPECT_EQ(c.question, RecoveryQuestion(c.note, "10:42"));
}

class RecoveryTest : public ::testing::Test {
 protected:
  // Each test starts with CABLE_AIR.CFG loaded from the examples. Take empties the messages
  // recorded so far, so later checks see only their own.
  RecoveryTest() : form_(MakeMainForm(ui_)) {
    Form_Load(form_, "", kExamples);
    LoadTestSet(form_, false, kExamples + "/CABLE_AIR.CFG");
    ui_.Take();
  }

  FakeUiServices ui_;
  MainForm form_;
  test::TempDir tmp_{"t7366-recovery"};
  std::filesystem::path dir_{tmp_.str()};
};

// A recovery write must copy the set without acting as a save: the modified flag, the file name
// and the user's file all stay as they were.
TEST_F(RecoveryTest, TheRecoveryFileIsWhatASaveWritesAndLeavesTheSetUnsaved) {
  SetTestSetName(form_, "Changed but not saved");
  ASSERT_TRUE(form_.set.modified);
  const std::string original = ReadAll(kExamples + "/CABLE_AIR.CFG");
  const std::string set_path = (dir_ / "1.CFG").string();
  const std::string note_path = (dir_ / "1.note").string();
  ASSERT_TRUE(WriteRecoveryFiles(form_, set_path, note_path).ok());
  // The recovery file holds exactly the bytes SerializeTestSet gives for the set.
  EXPECT_EQ(SerializeTestSet(form_.set), ReadAll(set_path));
  EXPECT_TRUE(form_.set.modified);
  EXPECT_EQ(kExamples + "/CABLE_AIR.CFG", form_.set.file_name);
  EXPECT_EQ(original, ReadAll(kExamples + "/CABLE_AIR.CFG")) << "the user's file is untouched";
}

TEST_F(RecoveryTest, TheNoteNamesTheFileByItsFullPath) {
  // A file named on the command line relative to the folder started in: the
  // next start may be in another folder.
  const std::filesystem::path here = std::filesystem::current_path();
  // Makes the relative name below resolve in the examples folder while the files are written.
  std::filesystem::current_path(kExamples);
  form_.set.file_name = "CABLE_AIR.CFG";
  const FileResult written =
      WriteRecoveryFiles(form_, (dir_ / "3.CFG").string(), (dir_ / "3.note").string());
  // The folder is restored before any assertion, so a failure cannot leave later tests running
  // elsewhere.
  std::filesystem::current_path(here);
  ASSERT_TRUE(written.ok());
  const std::optional<RecoveryNote> note = ParseRecoveryNote(ReadAll((dir_ / "3.note").string()));
  ASSERT_TRUE(note.has_value());
  // Compared as paths, not strings, so separator spelling does not matter.
  EXPECT_EQ(std::filesystem::path(kExamples) / "CABLE_AIR.CFG",
            std::filesystem::path(note->file_name));
}

// Restores into a fresh form, as the next start would do.
TEST_F(RecoveryTest, ARestoredSetKeepsTheOriginalNameAndIsModified) {
  SetTestSetName(form_, "Changed but not saved");
  const std::string expected = SerializeTestSet(form_.set);
  const std::string set_path = (dir_ / "2.CFG").string();
  ASSERT_TRUE(WriteRecoveryFiles(form_, set_path, (dir_ / "2.note").string()).ok());

  FakeUiServices ui;
  MainForm next = MakeMainForm(ui);
  Form_Load(next, "", kExamples);
  const RecoveryNote note{kExamples + "/CABLE_AIR.CFG", "Changed but not saved"};
  // The restored set takes its name and caption from the note and stays modified, so it still has
  // to be saved.
  ASSERT_TRUE(RestoreRecoveredSet(next, set_path, note));
  EXPECT_EQ(expected, SerializeTestSet(next.set));
  EXPECT_EQ(note.file_name, next.set.file_name);
  EXPECT_EQ(note.file_name, next.caption);
  EXPECT_TRUE(next.set.modified);
}

// A recovery file that is a link restores nothing, whatever it points at;
// a link where the recovery file is written is replaced, not followed.
TEST_F(RecoveryTest, LinksInTheRecoveryFolderAreNeverFollowed) {
  // A copy of a real set serves as the link's target, so following the link would have restored
  // something.
  const std::string secret = (dir_ / "secret.CFG").string();
  std::filesystem::copy_file(kExamples + "/CABLE_AIR.CFG", secret);
  std::filesystem::create_symlink(secret, dir_ / "4.CFG");
  FakeUiServices ui;
  MainForm next = MakeMainForm(ui);
  Form_Load(next, "", kExamples);
  // Restore refuses the link with one OK message naming it, and leaves the fresh form's rows
  // empty.
  EXPECT_FALSE(RestoreRecoveredSet(next, (dir_ / "4.CFG").string(), RecoveryNote{"/t/x.CFG", ""}));
  EXPECT_EQ(
      (std::vector<std::string>{"message [] OK: The recovery file " + (dir_ / "4.CFG").string() +
                                " is not a plain file and was not restored"}),
      ui.Take());
  EXPECT_TRUE(next.set.rows.empty());

  const std::string before = ReadAll(secret);
  // Writing through this link would overwrite the secret. The check after the write shows the
  // secret unchanged and the link replaced by a real file.
  std::filesystem::create_symlink(secret, dir_ / "5.note");
  ASSERT_TRUE(
      WriteRecoveryFiles(form_, (dir_ / "5.CFG").string(), (dir_ / "5.note").string()).ok());
  EXPECT_EQ(before, ReadAll(secret));
  EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "5.note"));
}

// A missing recovery file restores nothing: the note's name is not adopted and a message is shown.
TEST_F(RecoveryTest, ARecoveryFileThatCannotBeReadNamesNothing) {
  FakeUiServices ui;
  MainForm next = MakeMainForm(ui);
  Form_Load(next, "", kExamples);
  const RecoveryNote note{kExamples + "/CABLE_AIR.CFG", ""};
  EXPECT_FALSE(RestoreRecoveredSet(next, (dir_ / "gone.CFG").string(), note));
  EXPECT_NE(note.file_name, next.set.file_name);
  EXPECT_FALSE(ui.Take().empty()) << "the user is told";
}

}  // namespace
}  // namespace t7366::test
