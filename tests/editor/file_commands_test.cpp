/*
 * Tests of the main form's file commands: choosing a file name, saving, loading and adding test
 * set files, and reading and rewriting the settings file when the form starts. Each test drives
 * the form through the FormTest fixture. Dialog answers are queued in ui_.files and ui_.answers,
 * and the dialog calls the form made are checked through ui_.Take(), which the tests also call to
 * throw away earlier calls. form_.write_limiter is given an offset and a wanted size and returns
 * how many bytes a write may store, so a test can make a save or rewrite fail part way. Most
 * checks are about what stays as it was after a cancel or a failure: the rows, the set name, the
 * file name, the caption and the modified flag.
 */
#include "editor/file_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "editor/dialogs/network_dialog.h"
#include "editor/form_fixture.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "model/step_record.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;
using test::TempDir;
using test::W;

// Wraps a value in double quotes and ends it with CR LF, which is how each line of the files
// written here is formed; Line("C") gives "\"C\"\r\n".
std::string Line(const std::string& value) {
  return "\"" + value + "\"\r\n";
}
// Every valid file built here starts its first line with this text. Digits and ": name" follow it
// in each test. A first line without it is reported as "not a config file", or as "destroyed" for
// the settings file.
const std::string kMagic = "TARNVIK 7x50 GSM Tester File";

// Adds a temporary folder for the files a test writes; the form and the fake UI come from
// FormTest.
class FileCommandsTest : public FormTest {
 protected:
  TempDir dir_{"t7366-files"};
};

// The dialog always opens at the name passed in, and ".CFG" is appended only when the chosen path
// holds no dot anywhere. "C:\\my.dir\\test" has its dot in a folder name, so it stays unchanged.
TEST_F(FileCommandsTest, ChooseFileAppendsCfgOnlyToPathsWithoutAnyDot) {
  struct Case {
    std::optional<std::string> answer;
    bool chosen;
    std::string name;
  };
  // nullopt stands for a cancelled dialog, which returns false and keeps "/old.CFG". An empty
  // answer also returns false, but it does replace the name with "".
  const std::vector<Case> cases = {
      {std::string("/t/test"), true, "/t/test.CFG"},
      {std::string("C:\\my.dir\\test"), true, "C:\\my.dir\\test"},
      {std::string("/t/x.cfg"), true, "/t/x.cfg"},
      {std::nullopt, false, "/old.CFG"},
      {std::string(""), false, ""},
  };
  for (const Case& c : cases) {
    ui_.files = {c.answer};
    std::string name = "/old.CFG";
    EXPECT_EQ(c.chosen, ChooseFile(form_, "File Load", name, false));
    EXPECT_EQ(c.name, name);
    EXPECT_EQ((std::vector<std::string>{"file open [File Load] /old.CFG"}), ui_.Take());
    EXPECT_EQ("Config Files (*.CFG)|*.cfg|All Files (*.*)|*.*", ui_.last_filter);
  }
}

// With no file name the caption is the program name, trailing space included; once a file name is
// set, it replaces the caption whole.
TEST_F(FileCommandsTest, TitleShowsThePathOrTheProgramName) {
  UpdateTitle(form_);
  EXPECT_EQ("Tarnvik 7366 Utility Software ", form_.caption);
  form_.set.file_name = "/t/a.CFG";
  UpdateTitle(form_);
  EXPECT_EQ("/t/a.CFG", form_.caption);
}

// With no file name the Save As dialog opens empty. Answering No to the overwrite question opens
// the dialog again at the refused path. "fresh" has no dot, so it gets ".CFG" and is written
// without a question because no file by that name exists.
TEST_F(FileCommandsTest, SaveAsAsksBeforeOverwriting) {
  StartWithoutSettings(dir_.str());
  SetRows({Header(kCable), Step("A", {0})});
  form_.set.modified = true;
  const std::string taken = dir_.Path("taken.CFG");
  TempDir::Write(taken, "old");
  const std::string fresh = dir_.Path("fresh");
  ui_.files = {taken, fresh};
  ui_.answers = {MsgResult::kNo};
  SaveTestSet(form_, false);
  EXPECT_EQ((std::vector<std::string>{
                "file save [File Save As] ",
                "message [" + taken + "] YesNo Question: File already exist! Overwrite?",
                "file save [File Save As] " + taken}),
            ui_.Take());
  EXPECT_EQ("old", TempDir::Read(taken));
  EXPECT_EQ(fresh + ".CFG", form_.set.file_name);
  EXPECT_EQ(fresh + ".CFG", form_.caption);
  EXPECT_FALSE(form_.set.modified);
  EXPECT_EQ(SerializeTestSet(form_.set), TempDir::Read(fresh + ".CFG"));

  // Answering Yes overwrites "taken" with the serialized set. A later cancelled Save As leaves the
  // file name at "taken".
  ui_.files = {taken};
  ui_.answers = {MsgResult::kYes};
  SaveTestSet(form_, true);
  EXPECT_EQ(SerializeTestSet(form_.set), TempDir::Read(taken));
  ui_.Take();
  ui_.files = {std::nullopt};
  SaveTestSet(form_, true);  // cancelled
  EXPECT_EQ(taken, form_.set.file_name);
}

// A limiter that returns 0 lets no byte be written. The save fails, the old file keeps "old", and
// the set stays modified.
TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  StartWithoutSettings(dir_.str());
  const std::string path = dir_.Path("a.CFG");
  TempDir::Write(path, "old");
  SetRows({Step("A", {0})});
  form_.set.modified = true;
  form_.set.file_name = path;
  form_.write_limiter = [](std::size_t, std::size_t) { return std::size_t{0}; };
  SaveTestSet(form_, false);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: File " + path + " saving error"}),
            ui_.Take());
  EXPECT_EQ("old", TempDir::Read(path));
  EXPECT_TRUE(form_.set.modified);

  // With no limiter, a path inside a folder that does not exist fails when the file is created,
  // which gives a different message from a failed write.
  form_.write_limiter = nullptr;
  form_.set.file_name = dir_.Path("gone/x.CFG");
  SaveTestSet(form_, false);
  EXPECT_EQ(
      (std::vector<std::string>{"message [] OK: Cannot create File " + dir_.Path("gone/x.CFG")}),
      ui_.Take());
}

// A "Save File As" that fails leaves the test set its old name, in the title
// too: the next "Save File" writes where the set was saved before, never to
// the name that just failed.
TEST_F(FileCommandsTest, FailedSaveAsKeepsTheOldName) {
  StartWithoutSettings(dir_.str());
  const std::string path = dir_.Path("a.CFG");
  SetRows({Header(kCable), Step("A", {0})});
  form_.set.file_name = path;
  UpdateTitle(form_);
  form_.set.modified = true;
  const std::string failing = dir_.Path("gone/b.CFG");
  ui_.files = {failing};
  SaveTestSet(form_, true);
  EXPECT_EQ((std::vector<std::string>{"file save [File Save As] " + path,
                                      "message [] OK: Cannot create File " + failing}),
            ui_.Take());
  EXPECT_EQ(path, form_.set.file_name);
  EXPECT_EQ(path, form_.caption);
  EXPECT_TRUE(form_.set.modified);
  SaveTestSet(form_, false);
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ(SerializeTestSet(form_.set), TempDir::Read(path));
  EXPECT_FALSE(form_.set.modified);
}

// A missing file still empties the list and takes the file name into the title and the caption.
// The modified flag is cleared, and the set name stays as it was.
TEST_F(FileCommandsTest, LoadingAMissingFileEmptiesTheList) {
  StartWithoutSettings(dir_.str());
  SetRows({Step("A", {0})});
  form_.set.name = "Kept";
  const std::string missing = dir_.Path("missing.CFG");
  LoadTestSet(form_, false, missing);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: File " + missing + " not found"}),
            ui_.Take());
  EXPECT_TRUE(form_.set.rows.empty());
  EXPECT_EQ(missing, form_.set.file_name);
  EXPECT_EQ(missing, form_.caption);
  EXPECT_FALSE(form_.set.modified);
  EXPECT_EQ("Kept", form_.set.name);
}

// Cancel at the save question stops the load before any file dialog opens. The question names the
// reason, here that the set was never saved.
TEST_F(FileCommandsTest, LoadAsksToSaveAndHonoursCancel) {
  StartWithoutSettings(dir_.str());
  SetRows({Step("A", {0})});
  form_.set.modified = true;
  ui_.answers = {MsgResult::kCancel};
  LoadTestSet(form_, false, "");
  const std::string never_saved = " / The test set has not been saved to a file yet";
  EXPECT_EQ((std::vector<std::string>{
                "message [File Load] YesNoCancel Question: File not saved! Save?" + never_saved}),
            ui_.Take());
  EXPECT_EQ(1u, form_.set.rows.size());

  // No drops the changes and clears the modified flag. The cancelled file dialog then leaves the
  // single row as it was.
  ui_.answers = {MsgResult::kNo};
  ui_.files = {std::nullopt};
  LoadTestSet(form_, true, "");
  EXPECT_EQ((std::vector<std::string>{
                "message [File Add] YesNoCancel Question: File not saved! Save?" + never_saved,
                "file open [File Add] "}),
            ui_.Take());
  EXPECT_EQ(1u, form_.set.rows.size());
  EXPECT_FALSE(form_.set.modified);  // "No" drops the changes
}

// Menu item 0 of mnuFile is "File New". Yes followed by a cancelled Save As leaves the save
// unfinished, so New clears nothing.
TEST_F(FileCommandsTest, UnfinishedSaveStopsTheCommandThatAskedForIt) {
  StartWithoutSettings(dir_.str());
  SetRows({Step("A", {0})});
  form_.set.modified = true;
  const std::string question = "message [File New] YesNoCancel Question: File not saved! Save?";
  ui_.answers = {MsgResult::kYes};
  ui_.files = {std::nullopt};
  mnuFile_Click(form_, 0);
  EXPECT_EQ((std::vector<std::string>{question + " / The test set has not been saved to a file yet",
                                      "file save [File Save As] "}),
            ui_.Take());
  EXPECT_EQ(1u, form_.set.rows.size());
  EXPECT_TRUE(form_.set.modified);

  // With a file name set, a save that the limiter stops makes AskSaveIfModified return false. The
  // question text names the file with unsaved changes.
  form_.set.file_name = dir_.Path("a.CFG");
  form_.write_limiter = [](std::size_t, std::size_t) { return std::size_t{0}; };
  ui_.answers = {MsgResult::kYes};
  EXPECT_FALSE(AskSaveIfModified(form_, "File New"));
  EXPECT_EQ((std::vector<std::string>{
                question + " / The changes to " + dir_.Path("a.CFG") + " are not saved",
                "message [] OK: File " + dir_.Path("a.CFG") + " saving error"}),
            ui_.Take());

  // With the limiter removed, Yes saves first and New then empties the list. The file on disk ends
  // with the step's line.
  form_.write_limiter = nullptr;
  ui_.answers = {MsgResult::kYes};
  mnuFile_Click(form_, 0);
  EXPECT_TRUE(form_.set.rows.empty());
  EXPECT_TRUE(TempDir::Read(dir_.Path("a.CFG")).ends_with(Line(RowToFileLine(Step("A", {0})))));
}

// Adding appends the other file's steps and drops its header rows, the AIR header included. It
// takes the model, MCC and MNC from the file but keeps this set's system (1, not 5), its name and
// its file name, and it marks the set modified.
TEST_F(FileCommandsTest, AddAppendsStepsAndTakesModelAndNetworkCodes) {
  StartWithoutSettings(dir_.str());
  TestSetState other;
  other.name = "Other";
  other.model = 4;
  other.system = 5;
  other.mcc = 262;
  other.mnc = 2;
  other.rows = {Header(kCable), Step("X", {0}), Header(kAir), Step("Y", {1})};
  const std::string path = dir_.Path("other.CFG");
  ASSERT_EQ(std::nullopt, SaveTestSetFile(other, path).error);

  SetRows({Header(kCable), Step("A", {0})});
  form_.set.name = "Mine";
  form_.set.file_name = "/t/mine.CFG";
  LoadTestSet(form_, true, path);
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ(
      (std::vector<std::string>{Header(kCable), Step("A", {0}), Step("X", {0}), Step("Y", {1})}),
      form_.set.rows);
  EXPECT_EQ(4, form_.set.model);
  EXPECT_EQ(262, form_.set.mcc);
  EXPECT_EQ(2, form_.set.mnc);
  EXPECT_EQ(1, form_.set.system);
  EXPECT_EQ("Mine", form_.set.name);
  EXPECT_EQ("/t/mine.CFG", form_.set.file_name);
  EXPECT_TRUE(form_.set.modified);
}

// The third line "Q" fails to load. The step read before it stays, expanded with the TABs a full
// row holds, and the name and system from the first line stay too.
TEST_F(FileCommandsTest, LoadFailureKeepsTheRowsReadSoFar) {
  StartWithoutSettings(dir_.str());
  const std::string path = dir_.Path("bad.CFG");
  TempDir::Write(path, Line(kMagic + "1121262" + "01: Bad") + Line(W("A·1•")) + Line("Q"));
  LoadTestSet(form_, false, path);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: File " + path + " loading error"}),
            ui_.Take());
  EXPECT_EQ((std::vector<std::string>{W("A\t\t\t\t\t·1•")}), form_.set.rows);
  EXPECT_EQ("Bad", form_.set.name);
  EXPECT_EQ(2, form_.set.system);

  // This first line is refused, and the system loaded before, 2, stays.
  TempDir::Write(path, Line(kMagic + "1191262" + "01: Nine"));
  LoadTestSet(form_, false, path);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: File " + path + " loading error"}),
            ui_.Take());
  EXPECT_EQ(2, form_.set.system);

  TempDir::Write(path, Line("something else"));
  LoadTestSet(form_, false, path);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: " + path + " is not a config file"}),
            ui_.Take());
}

// A file beyond the limits is refused before anything changes: the list, the
// name, the file name and the modified flag stay, as after a cancelled load.
TEST_F(FileCommandsTest, FileTooLargeLeavesTheTestSetAsItWas) {
  // Before loading or adding, the size is checked, so neither command changes the list, the name,
  // the file name or the modified flag.
  StartWithoutSettings(dir_.str());
  SetRows({Header(kCable), Step("A", {0})});
  form_.set.name = "Kept";
  form_.set.file_name = "/t/kept.CFG";
  form_.set.modified = true;
  const std::string huge = dir_.Path("huge.CFG");
  TempDir::Write(huge, "");
  // truncate makes a sparse file of 300 << 20 = 314,572,800 bytes, which is 300 MB, without
  // writing data, and that is above the 256 MB limit the message names.
  ASSERT_EQ(0, ::truncate(huge.c_str(), off_t{300} << 20));
  for (const bool add : {false, true}) {
    LoadTestSet(form_, add, huge);
    EXPECT_EQ((std::vector<std::string>{"message [] OK: " + huge +
                                        " is too large for a test set file: 300 MB (the limit is "
                                        "256 MB)"}),
              ui_.Take());
    EXPECT_EQ((std::vector<std::string>{Header(kCable), Step("A", {0})}), form_.set.rows);
    EXPECT_EQ("Kept", form_.set.name);
    EXPECT_EQ("/t/kept.CFG", form_.set.file_name);
    EXPECT_TRUE(form_.set.modified);
  }
}

// Adding may not make a test set that, saved, could not be loaded again.
TEST_F(FileCommandsTest, AddingBeyondTheRowLimitIsRefused) {
  StartWithoutSettings(dir_.str());
  // Each repetition of the fragment gives one row, as the ASSERT below confirms. Two loads hold 2
  // × (L/2 + 1) rows: for an even limit L that is L + 2, which is over the limit, so the add must
  // be refused.
  const std::size_t half = kMaxTestSetRows / 2 + 1;
  std::string file = Line(kMagic + "1111262" + "01: Half");
  for (std::size_t i = 0; i < half; ++i) file += "\xB7s,";
  const std::string path = dir_.Path("half.CFG");
  TempDir::Write(path, file);
  LoadTestSet(form_, false, path);
  ASSERT_EQ(half, form_.set.rows.size());
  LoadTestSet(form_, true, path);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: " + path +
                                      " cannot be added: the test set would have more than "
                                      "1000000 rows or 256 MB, more than a test set file may "
                                      "hold"}),
            ui_.Take());
  // A refused add leaves the rows read by the first load as they were, and the set stays
  // unmodified.
  EXPECT_EQ(half, form_.set.rows.size());
  EXPECT_FALSE(form_.set.modified);
}

// A folder is not "not found"; it is handled like a file that cannot be
// opened (the list is emptied and the name taken).
TEST_F(FileCommandsTest, FolderGivenAsTestSetIsNamedAsSuch) {
  // A folder empties the list and takes the file name, as an unopenable file does, but its message
  // says it is a folder.
  StartWithoutSettings(dir_.str());
  SetRows({Step("A", {0})});
  const std::string folder = dir_.Path("folder.CFG");
  std::filesystem::create_directories(folder);
  LoadTestSet(form_, false, folder);
  EXPECT_EQ(
      (std::vector<std::string>{"message [] OK: " + folder + " is a folder, not a test set file"}),
      ui_.Take());
  EXPECT_TRUE(form_.set.rows.empty());
  EXPECT_EQ(folder, form_.set.file_name);
}

// No memory for the steps of a file: a message, and the test set as it was.
TEST_F(FileCommandsTest, NoMemoryForAFileLeavesTheTestSetAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer the address space limit below cannot be used, so the test is skipped.
  GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
#endif
#endif
  // Writes a file of about 100 MB: a first line, a "C" line, then one step whose text is 100
  // blocks of 1 MiB each.
  StartWithoutSettings(dir_.str());
  const std::string path = dir_.Path("big.CFG");
  {
    std::ofstream out(path, std::ios::binary);
    out << Line(kMagic + "1111262" + "01: Big") << "\"C\"\r\n\"Huge\xB7";
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) out << block;
    out << "\"\r\n";
  }
  // The address space limit is set inside a child process so that it cannot affect the test
  // process. The child returns the recorded dialog calls plus any changes to the rows or name, and
  // the parent expects only the out-of-memory message.
  const test::ChildOutcome outcome = test::RunInChild([&]() -> std::string {
    SetRows({Header(kCable), Step("A", {0})});
    form_.set.name = "Kept";
    ui_.Take();
    // Room for the file's bytes but not for its steps besides.
    long pages = 0;
    // The first field of /proc/self/statm is the process's total size in pages. Multiplied by the
    // page size and increased by 150 MiB, it leaves room for the roughly 100 MB of file bytes but
    // not for the steps built from them as well.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                        (rlim_t{150} << 20);
    const rlimit limit{room, room};
    // If the limit cannot be set, the report "no limit" fails the expectation instead of passing
    // without a limit.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return "no limit";
    LoadTestSet(form_, false, path);
    std::string report;
    for (const std::string& call : ui_.Take()) report += call + "\n";
    if (form_.set.rows != std::vector<std::string>{Header(kCable), Step("A", {0})}) {
      report += "rows changed\n";
    }
    if (form_.set.name != "Kept") report += "name changed\n";
    return report;
  });
  EXPECT_EQ("message [] OK: Not enough memory to load " + path + "\n", outcome.text);
}

// A step name drops the separators typed into it, so that its record loads
// back as saved; the test set name keeps them and comes back whole.
TEST_F(FileCommandsTest, NamesLoadBackAsTyped) {
  // SetTestName drops the separators typed into a step name, so W("A·b•c") is stored as "Abc".
  // SetTestSetName keeps them. After a save and a load, the rows, the name and the loaded step's
  // boxes match what was typed.
  StartWithoutSettings(dir_.str());
  SetRows({Header(kCable), Step("A", {0, 8}, {"-60.0"})});
  SetTestListIndex(form_, 1);
  SetTestName(form_, W("A·b•c"));
  EXPECT_EQ("Abc", form_.TestName.text);
  SetTestSetName(form_, W("Set·1•"));
  EXPECT_EQ(W("Set·1•"), form_.set.name);
  const std::vector<std::string> rows = {Header(kCable), Step("Abc", {0, 8}, {"-60.0"})};
  EXPECT_EQ(rows, form_.set.rows);

  const std::string path = dir_.Path("names.CFG");
  ASSERT_EQ(std::nullopt, SaveTestSetFile(form_.set, path).error);
  SetRows({});
  LoadTestSet(form_, false, path);
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ(rows, form_.set.rows);
  EXPECT_EQ(W("Set·1•"), form_.set.name);
  EXPECT_FALSE(form_.set.modified);
  SetTestListIndex(form_, 1);
  EXPECT_EQ("Abc", form_.TestName.text);
  EXPECT_EQ(1, form_.ChkCall[0].value);
  EXPECT_EQ(1, form_.ChkMeas[1].value);
  EXPECT_EQ("-60.0", form_.TxtSetting[0].text);
}

TEST_F(FileCommandsTest, NamesWithSeparatorsInAFileLoadWhole) {
  StartWithoutSettings(dir_.str());
  // What an earlier version wrote for a step name typed with a middle dot
  // (the line keeps the five TABs before the option flags) and for one with a
  // bullet, and a test set name with both.
  std::string dotted = Step("Name", {0, 8}, {"-60.0"}, W("x·"));
  dotted.insert(2, W("·"));
  std::string bulleted = Step("Bb", {1});
  bulleted.insert(1, W("•"));
  const std::string path = dir_.Path("old.CFG");
  TempDir::Write(path, Line(kMagic + "1121262" + W("01: Old·Set•")) + Line("C") +
                           Line(RowToFileLine(dotted)) + Line(RowToFileLine(bulleted)));
  LoadTestSet(form_, false, path);
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_EQ((std::vector<std::string>{Header(kCable), Step("Name", {0, 8}, {"-60.0"}, W("x·")),
                                      Step("Bb", {1})}),
            form_.set.rows);
  EXPECT_EQ(W("Old·Set•"), form_.set.name);  // as the file holds it
  EXPECT_FALSE(form_.set.modified);
  SetTestListIndex(form_, 1);
  EXPECT_EQ("Name", form_.TestName.text);
  EXPECT_EQ(1, form_.ChkMeas[1].value);
  // Selecting the second step does not mark the set modified, because the loaded rows are already
  // in the form that storing a step produces.
  SetTestListIndex(form_, 2);
  EXPECT_FALSE(form_.set.modified) << "the loaded records are whole already";
}

// For each case the dialog either refuses the codes, leaving the MCC at 1, or stores them. Stored
// codes are saved, set to 7, and loaded back, so a load that did not read them would fail the
// checks.
TEST_F(FileCommandsTest, EveryNetworkCodeTheDialogTakesComesBackFromTheFile) {
  StartWithoutSettings(dir_.str());
  SetRows({Header(kCable), Step("A", {0})});
  SetTestSetIndex(form_, 2);
  struct Case {
    const char* mcc;
    const char* mnc;
  };
  // The edges of the file's three and two digits, and values outside them.
  const Case cases[] = {{"0", "0"},   {"999", "99"}, {"262", "2"},  {"1000", "1"},
                        {"1", "100"}, {"-5", "2"},   {"262", "-1"}, {"32767", "1"}};
  const std::string path = dir_.Path("codes.CFG");
  for (const Case& c : cases) {
    form_.set.mcc = 1;
    form_.set.mnc = 1;
    dialogs::NetworkDialog dialog = dialogs::OpenNetworkDialog(form_.set.mcc, form_.set.mnc);
    dialog.boxes[dialogs::kMccBox].text = c.mcc;
    dialog.boxes[dialogs::kMncBox].text = c.mnc;
    if (!dialogs::PressNetworkOk(dialog, form_.set.mcc, form_.set.mnc).stored) {
      EXPECT_EQ(1, form_.set.mcc) << c.mcc << " " << c.mnc;
      continue;
    }
    const int mcc = form_.set.mcc;
    const int mnc = form_.set.mnc;
    ASSERT_EQ(std::nullopt, SaveTestSetFile(form_.set, path).error);
    form_.set.mcc = form_.set.mnc = 7;
    LoadTestSet(form_, false, path);
    EXPECT_TRUE(ui_.Take().empty());
    EXPECT_EQ(mcc, form_.set.mcc) << c.mcc << " " << c.mnc;
    EXPECT_EQ(mnc, form_.set.mnc) << c.mcc << " " << c.mnc;
    // The model chosen by SetTestSetIndex(form_, 2) comes back from the file too.
    EXPECT_EQ(2, form_.set.model);
  }
}

// Ini() is the settings file inside the temporary folder, and Start loads the form with that
// folder as its settings directory.
class SettingsTest : public FormTest {
 protected:
  TempDir dir_{"t7366-ini"};
  std::string Ini() const { return dir_.Path("ZA7V50.INI"); }
  void Start() { Form_Load(form_, "", dir_.str()); }
};

// With a single template line, only mnuStandard[0] is visible, and clicking test item 1 appends
// that template as a row. The COM port and system come from the first line, and the set starts
// unmodified.
TEST_F(SettingsTest, OneTemplateFeedsAddTestOnly) {
  TempDir::Write(Ini(), Line(kMagic + "2061262" + "01: ") + Line(W("Only·1•·········•")));
  Start();
  EXPECT_TRUE(ui_.Take().empty());
  EXPECT_TRUE(form_.mnuStandard[0].visible);
  EXPECT_FALSE(form_.mnuStandard[1].visible);
  EXPECT_EQ(2, form_.set.com_port);
  EXPECT_TRUE(form_.mnuComPort[2].checked);
  EXPECT_TRUE(form_.mnuBaudRate[0].checked);
  EXPECT_EQ(6, form_.set.system);
  EXPECT_EQ(1, form_.set.model);
  EXPECT_FALSE(form_.set.modified);
  mnuTest_Click(form_, 1);
  EXPECT_EQ((std::vector<std::string>{W("Only\t\t\t\t\t·1•·········•")}), form_.set.rows);
}

// With several templates, the first feeds item 0, which stays hidden. The second and third become
// visible standard tests 1 and 2, item 3 stays hidden, and clicking item 1 appends "Second".
TEST_F(SettingsTest, FurtherTemplatesBecomeStandardTests) {
  TempDir::Write(Ini(), Line(kMagic + "1111262" + "01: ") + Line(W("Add·1•·········•")) +
                            Line(W("Second·•·········•")) + Line(W("Third·•·········•")));
  Start();
  EXPECT_FALSE(form_.mnuStandard[0].visible);
  EXPECT_EQ("Second", form_.mnuStandard[1].caption);
  EXPECT_EQ("Third", form_.mnuStandard[2].caption);
  EXPECT_TRUE(form_.mnuStandard[2].visible);
  EXPECT_FALSE(form_.mnuStandard[3].visible);
  mnuStandard_Click(form_, 1);
  EXPECT_EQ((std::vector<std::string>{W("Second\t\t\t\t\t·•·········•")}), form_.set.rows);
}

// Choosing a baud rate or a COM port rewrites the first line and keeps the template lines byte for
// byte, the odd ",x" included. The menus end with exactly one item checked in each group.
TEST_F(SettingsTest, ChoosingABaudRateRewritesTheHeaderOnly) {
  const std::string tail = Line(W("Add·1•·········•")) + Line(W("Second·•,x·········•"));
  TempDir::Write(Ini(), Line(kMagic + "1111262" + "01: bench 3") + tail);
  Start();
  mnuBaudRate_Click(form_, 2);
  EXPECT_EQ(Line(kMagic + "1211262" + "01: bench 3") + tail, TempDir::Read(Ini()));
  EXPECT_TRUE(form_.mnuBaudRate[2].checked);
  EXPECT_FALSE(form_.mnuBaudRate[1].checked);
  mnuComPort_Click(form_, 3);
  EXPECT_EQ(Line(kMagic + "3211262" + "01: bench 3") + tail, TempDir::Read(Ini()));
  int checked = 0;
  for (const MenuItem& item : form_.mnuComPort) checked += item.checked ? 1 : 0;
  EXPECT_EQ(1, checked);
  EXPECT_TRUE(form_.mnuComPort[3].checked);
  EXPECT_TRUE(ui_.Take().empty());
}

// If the rewrite stops part way, the user is warned, the old file keeps its bytes, the temporary
// "Standard.$$$" file is removed, and the chosen port is still applied in memory.
TEST_F(SettingsTest, RewriteFailureWarnsAndKeepsTheOldFile) {
  const std::string old = Line(kMagic + "1111262" + "01: ") + Line(W("Add·1•·········•"));
  TempDir::Write(Ini(), old);
  Start();
  // Tracing the limiter: a write at offset 0 stores min(wanted, 10) bytes, a write at offset 10
  // stores up to 10 more, and a write at offset 20 stores 0, so at most 20 bytes get written.
  form_.write_limiter = [](std::size_t offset, std::size_t wanted) {
    return offset > 10 ? 0 : std::min<std::size_t>(wanted, 10);
  };
  mnuComPort_Click(form_, 4);
  EXPECT_EQ((std::vector<std::string>{"message [] OK: WARNING: Cannot write " + Ini() +
                                      ": No space left on device!"}),
            ui_.Take());
  EXPECT_EQ(old, TempDir::Read(Ini()));
  EXPECT_FALSE(TempDir::Exists(dir_.Path("Standard.$$$")));
  EXPECT_EQ(4, form_.set.com_port);
}

TEST_F(SettingsTest, MissingOrDamagedFileKeepsDefaultsAndIsNeverRewritten) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;
    std::string message;
    int port;
  };
  // In the "bad template" case the port 2 from the first line stays even though the file is
  // reported as destroyed; the other cases keep the default port 1.
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "File ZA7V50.INI must be in Directory " + dir_.str(), 1},
      {"no magic", Line("KESTREL 1111262: "), "File ZA7V50.INI is destroyed", 1},
      {"port 7", Line(kMagic + "7111262" + "01: ") + Line(W("Add·1•")),
       "File ZA7V50.INI is destroyed", 1},
      {"bad template", Line(kMagic + "2111262" + "01: ") + Line(W("Add·1•")) + Line("no dot"),
       "File ZA7V50.INI is destroyed", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses a new form and fake UI, so no settings directory or state carries over from
    // the case before.
    test::FakeUiServices ui;
    MainForm form = MakeMainForm(ui);
    std::filesystem::remove(Ini());
    if (c.bytes) TempDir::Write(Ini(), *c.bytes);
    Form_Load(form, "", dir_.str());
    EXPECT_EQ((std::vector<std::string>{"message [] OK: " + c.message}), ui.Take());
    EXPECT_EQ("", form.SettingsDirectory);
    EXPECT_EQ(c.port, form.set.com_port);
    EXPECT_EQ(1, form.set.baud_rate_index);
    EXPECT_EQ(1, form.set.system);
    // With SettingsDirectory empty, choosing a baud rate writes nothing. A damaged file keeps its
    // bytes, and a missing file stays missing.
    mnuBaudRate_Click(form, 3);
    EXPECT_TRUE(ui.Take().empty());
    EXPECT_EQ(c.bytes.has_value(), TempDir::Exists(Ini()));
    if (c.bytes) {
      EXPECT_EQ(*c.bytes, TempDir::Read(Ini()));
    }
  }
}

}  // namespace
}  // namespace t7366
