/*
 * Drives CompileTestSet end to end through a RecordHost, which holds a test set, records every
 * message box, viewer call, save-as call and busy state the run causes, and answers questions from
 * its answers list. Each TEST_F works in a fresh temporary folder named after the test, so the
 * outputs beside SET.CFG (SET.DLD for a script, SET.TXT for a listing) can be checked on disk.
 * CompileOptions switch the run between interactive use, check-only, a given output path and
 * in-memory capture. The returned CompileOutcome carries the ending, the kept errors, the output
 * path, the bytes and any script handed to the download.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/script_file.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "platform/platform.h"
#include "step_fixture.h"
#include "support/compile_ending.h"

namespace t7366::test {
namespace {

namespace fs = std::filesystem;

// What the person is told when the viewer of a listing or of a plain script
// cannot be started: Windows names its own viewer, other systems name none.
std::string ViewerMissing(const std::string& path, bool listing) {
  // The expected text follows the platform the tests run on, so the same cases pass on every
  // system; the path given is the file that was written.
  if (CurrentPlatform() == Platform::kWindows) {
    return "NOTEPAD.EXE not found !\rLoad " + path + " in any Text Editor";
  }
  return std::string("No text viewer found to show the ") + (listing ? "listing" : "script") +
         ". It was written to " + path + ".";
}

// Binary mode keeps the bytes exactly as given; used to plant an old output or a test set file
// before a run.
void WriteTextFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test its own empty folder and builds the sets the tests vary; dir_ is its only state
// and is set in SetUp.
class CompileDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name so no two tests share files; remove_all first clears
    // anything left from an earlier run.
    dir_ = fs::temp_directory_path() /
           ("t7366_compile_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved set: CABLE header, one call with release, named Final.
  TestSetState GoodSet() const {
    // The file name lies in the test folder, so outputs named from it land there too; settings[0]
    // is the RF level whose absence FaultySet turns into the one error.
    TestSetState set;
    set.name = "Final";
    set.file_name = (dir_ / "SET.CFG").string();
    set.rows = {NewStepRecord(kCable),
                StepRecordOf({.calls = {1},
                              .releases = {1},
                              .fail = 0,
                              .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                              .texts = {{4, "CALL|Answer"}}})};
    return set;
  }
  // The same set whose step has no RF level (one compile error).
  TestSetState FaultySet() const {
    // Only row 1 changes, so any difference in outcome comes from the missing RF level, reported
    // as "No RF-Level in first Test Step".
    TestSetState set = GoodSet();
    set.rows[1] = StepRecordOf({.calls = {1},
                                .releases = {1},
                                .fail = 0,
                                .settings = {"", "", "5", " 0 ", " 5 ", "", "", "", ""},
                                .texts = {{4, "CALL|Answer"}}});
    return set;
  }
  // Keeps only each box's main text, in order, so a whole sequence of boxes can be compared at
  // once.
  static std::vector<std::string> Texts(const RecordHost& host) {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Both branches show the save request first. With no name chosen the compile is refused with no
// further box; with one given, the script lands beside the new NEW.CFG as NEW.DLD and the run ends
// clean.
TEST_F(CompileDriverTest, UnsavedSetIsSavedFirstOrRefusedSilently) {
  for (const bool saved : {false, true}) {
    TestSetState set = GoodSet();
    set.file_name = "";
    RecordHost host(set);
    // Without save_as_name the save-as gives no file here, and the run ends refused.
    if (saved) host.save_as_name = Path("NEW.CFG");
    const CompileOutcome outcome = CompileTestSet(host, false);
    // The save-as is offered exactly once either way.
    EXPECT_EQ(1, host.save_as_calls);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ("Wrong Filename, save File first!", host.messages[0].text);
    EXPECT_EQ(MsgButtons::kOk, host.messages[0].buttons);
    EXPECT_EQ("", host.messages[0].title);  // the program title
    EXPECT_EQ(saved ? CompileEnding::kClean : CompileEnding::kRefused, outcome.ending);
    EXPECT_EQ(saved, FileExists(Path("NEW.DLD")));
    if (!saved) {
      EXPECT_EQ(1u, host.messages.size());
    }
  }
}

// Each error box says in its informative text where the error lies: the
// step and its group, or the group header; rows are counted from 1 at the
// top of the list. The outcome keeps the same for the Problems panel and the
// command line.
TEST_F(CompileDriverTest, ErrorsNameTheirStepOrGroupHeader) {
  // Clearing the set name makes each group header raise an error, and the rows place the other
  // errors on an unnamed first step of a group and on a named last step without a release.
  TestSetState set = GoodSet();
  set.name = "";
  const std::array<std::string, kSettingCount> settings = {"-60.0", "", "5", " 0 ", " 5 ",
                                                           "",      "", "",  ""};
  set.rows = {NewStepRecord(kCable),
              StepRecordOf({.calls = {1},
                            .releases = {1},
                            .settings = settings,
                            .texts = {{4, "CALL|Answer"}},
                            .name = "Base call"}),
              NewStepRecord(kAir), StepRecordOf({.settings = settings, .name = ""}),
              StepRecordOf({.calls = {1},
                            .settings = settings,
                            .texts = {{4, "CALL|Answer"}},
                            .name = "Call from Base"})};
  RecordHost host(set);
  CompileOptions options;
  // Not interactive and with captured bytes: the boxes are still recorded, but nobody answers them
  // and nothing is written to disk.
  options.interactive = false;
  options.capture_bytes = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);

  struct Expected {
    int row;
    bool at_step;
    int group;
    std::string step_name, message, informative;
  };
  // Rows here count from 0 while the informative text counts from 1, so row 3 reads "row 4"; the
  // header rows carry no step name.
  const std::vector<Expected> expected = {
      {0, false, kCable, "", "Test Set Name must not be empty",
       "In the CABLE group header (row 1)"},
      {2, false, kAir, "", "Test Set Name must not be empty", "In the AIR group header (row 3)"},
      {3, true, kAir, "", "First Test Step needs a Call",
       "In an unnamed test step (AIR group, row 4)"},
      {4, true, kAir, "Call from Base", "Last Test Step needs a Release",
       "In test step \"Call from Base\" (AIR group, row 5)"},
  };
  // Errors and boxes pair one to one in row order; asserting both sizes first keeps the indexed
  // checks in range.
  ASSERT_EQ(expected.size(), outcome.errors.size());
  ASSERT_EQ(expected.size(), host.messages.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const CompileError& error = outcome.errors[i];
    EXPECT_EQ(expected[i].row, error.row);
    EXPECT_EQ(expected[i].at_step, error.at_step);
    EXPECT_EQ(expected[i].group, error.group);
    EXPECT_EQ(expected[i].step_name, error.step_name);
    EXPECT_EQ(expected[i].message, error.message);
    // The box wraps the bare message as "ERROR: ...! Continue?", while the outcome keeps it bare.
    EXPECT_EQ("ERROR: " + expected[i].message + "! Continue?", host.messages[i].text);
    EXPECT_EQ(expected[i].informative, host.messages[i].informative_text);
    // ErrorInformativeText rebuilds the same text from the error alone, for callers that show no
    // box.
    EXPECT_EQ(expected[i].informative, ErrorInformativeText(error));
  }
}

// The check behind "Check Test Set": every error is listed, nobody is asked
// or told anything, nothing is written, and the test set's file name is
// left alone, also for a set never saved or named without an extension.
TEST_F(CompileDriverTest, CheckAsksNothingAndWritesNothing) {
  // A set of one step and no header fails the structure check, so that case ends refused with the
  // structure message, still without any box.
  struct Case {
    std::string file_name;
    bool faulty;
    std::vector<std::string> rows;  // empty: the set's own
    CompileEnding ending;
    std::string message;
  };
  const std::string structure = "Set Test Group Header (CABLE/AIR/COUPLER) as first test step !";
  const std::vector<Case> cases = {
      {"", true, {}, CompileEnding::kErrorsContinued, ""},
      {Path("NOEXTENSION"), true, {}, CompileEnding::kErrorsContinued, ""},
      {Path("SET.CFG"), false, {}, CompileEnding::kClean, ""},
      {Path("SET.CFG"), false, {GoodSet().rows[1]}, CompileEnding::kRefused, structure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    TestSetState set = c.faulty ? FaultySet() : GoodSet();
    set.file_name = c.file_name;
    if (!c.rows.empty()) set.rows = c.rows;
    RecordHost host(set);
    // An answer of No would stop the run and change the ending, so an unexpected question shows up
    // as a wrong ending.
    host.answers = {MsgResult::kNo};  // never asked
    CompileOptions options;
    options.check_only = true;
    const CompileOutcome outcome = CompileTestSet(host, false, options);
    EXPECT_EQ(c.ending, outcome.ending);
    EXPECT_EQ(c.message, outcome.message);
    // The faulty set has exactly one error, which is listed even though nobody is asked.
    EXPECT_EQ(c.faulty ? 1u : 0u, outcome.errors.size());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(0, host.save_as_calls);
    EXPECT_TRUE(host.viewed.empty());
    EXPECT_FALSE(host.busy());
    // No new file name comes back, even for the name without an extension, which a normal run
    // would give a dot.
    EXPECT_EQ(std::nullopt, outcome.test_set_file_name);
    EXPECT_EQ("", outcome.download_script);
    EXPECT_EQ("", outcome.output_path);
    EXPECT_EQ("", outcome.bytes);
    // The folder holds only what a run writes, since GoodSet only names SET.CFG, so an empty
    // folder proves no output was made.
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

// The rows must begin with a header, and a header needs a step after it before the next header; a
// header at the very end is accepted, as the next test shows. Each refusal ends the run with its
// message and no compile.
TEST_F(CompileDriverTest, GroupStructureIsChecked) {
  const std::string step = GoodSet().rows[1];
  const std::string cable = NewStepRecord(kCable), air = NewStepRecord(kAir);
  const std::string first = "Set Test Group Header (CABLE/AIR/COUPLER) as first test step !";
  const std::string after = "Insert at least one Test Step after Header !";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, first},
      {{step, cable}, first},
      {{cable}, after},
      {{cable, air, step}, after},
      {{cable, step, air}, ""},
      {{cable, step}, ""},
  };
  for (const auto& [rows, message] : cases) {
    TestSetState set = GoodSet();
    set.rows = rows;
    RecordHost host(set);
    CompileOptions options;
    options.interactive = false;
    options.capture_bytes = true;
    const CompileOutcome outcome = CompileTestSet(host, false, options);
    EXPECT_EQ(message.empty() ? CompileEnding::kClean : CompileEnding::kRefused, outcome.ending)
        << message;
    EXPECT_EQ(message, outcome.message);
    if (!message.empty()) {
      EXPECT_EQ(std::vector<std::string>{message}, Texts(host));
      EXPECT_EQ("", host.messages[0].informative_text);  // tied to no step
      // A refused run leaves the busy cursor off and yields no bytes, even with capture on.
      EXPECT_FALSE(host.busy());
      EXPECT_EQ("", outcome.bytes);
    }
  }
}

// The trailing AIR header, though it has no steps, still writes its name and network type after
// the last step's release and fail break.
TEST_F(CompileDriverTest, HeaderAfterLastStepGivesAGroupOfNameAndNetworkOnly) {
  TestSetState set = GoodSet();
  set.rows.push_back(NewStepRecord(kAir));
  RecordHost host(set);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  // A plain script keeps the bytes unencoded, so the text can be matched directly.
  options.plain_script = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);
  EXPECT_EQ(CompileEnding::kClean, outcome.ending);
  EXPECT_TRUE(
      outcome.bytes.ends_with("CALL:BS:RELease\r\nAUTotest:FAIL:BREak\r\n"
                              "AUTotest:NAME AIR,\"\"\r\nCALL:NETWork:TYPE GSM\r\n"));
}

// One row of the download question table: messages are the box texts in order, viewed the files
// opened in the viewer, and answer the reply to the download question.
struct QuestionCase {
  bool faulty;
  bool plain;
  MsgResult answer;
  bool viewer_available;
  std::vector<std::string> messages;
  std::vector<std::string> viewed;
  bool pending;  // the script is handed to the download
};

// After a clean compile the download question follows. Yes hands a normal script to the download
// but opens a plain script in the viewer instead, and No only keeps the file. A faulty set first
// shows its error box, and a Yes there leads to the warning question.
TEST_F(CompileDriverTest, DownloadQuestionViewerAndPendingScript) {
  const std::string ok = "File succesfully compiled! Start download?";
  const std::string warn =
      "WARNING: Errors occured while compiling file! Do you really want to download it?";
  const std::string dld = Path("SET.DLD");
  const std::string missing = ViewerMissing(dld, false);
  const std::vector<QuestionCase> cases = {
      {false, false, MsgResult::kYes, true, {ok}, {}, true},
      {false, false, MsgResult::kNo, true, {ok}, {}, false},
      {false, true, MsgResult::kYes, true, {ok}, {dld}, false},
      {false, true, MsgResult::kYes, false, {ok, missing}, {dld}, false},
      {false, true, MsgResult::kNo, true, {ok}, {}, false},
      {true,
       false,
       MsgResult::kYes,
       true,
       {"ERROR: No RF-Level in first Test Step! Continue?", warn},
       {},
       true},
  };
  for (const auto& c : cases) {
    RecordHost host(c.faulty ? FaultySet() : GoodSet());
    host.set_plain(c.plain);
    host.viewer_available = c.viewer_available;
    // The error box's Yes comes first in the answers, so the compile continues and the download
    // question follows.
    if (c.faulty) host.answers.push_back(MsgResult::kYes);
    host.answers.push_back(c.answer);
    const CompileOutcome outcome = CompileTestSet(host, false);
    EXPECT_EQ(c.messages, Texts(host));
    EXPECT_EQ(c.viewed, host.viewed);
    // Scripts are opened as non-listings: one false for each file viewed.
    EXPECT_EQ(std::vector<bool>(c.viewed.size(), false), host.viewed_listing) << "a script";
    EXPECT_EQ(c.pending ? dld : "", outcome.download_script);
    EXPECT_EQ(c.faulty ? CompileEnding::kErrorsContinued : CompileEnding::kClean, outcome.ending);
    EXPECT_TRUE(FileExists(dld));  // No keeps the script on disk
    const MessageBoxSpec& question = host.messages[c.faulty ? 1 : 0];
    EXPECT_EQ("Download", question.title);
    EXPECT_EQ(MsgButtons::kYesNo, question.buttons);
    // A faulty script's question defaults to No with the question icon; a clean one defaults to
    // Yes with the information icon.
    EXPECT_EQ(c.faulty ? MsgIcon::kQuestion : MsgIcon::kInformation, question.icon);
    EXPECT_EQ(c.faulty ? MsgResult::kNo : MsgResult::kYes, question.default_button);
    EXPECT_FALSE(host.busy());
  }
}

// Answering No to the error box stops the run: no file is written and no download question
// follows, yet the error is still returned with its row and the name "Step" that StepRecordOf
// gives when none is set.
TEST_F(CompileDriverTest, AbortedRunWritesNoScriptAndAsksNothing) {
  RecordHost host(FaultySet());
  host.answers = {MsgResult::kNo};
  const CompileOutcome outcome = CompileTestSet(host, false);
  EXPECT_EQ(CompileEnding::kAborted, outcome.ending);
  EXPECT_EQ(std::vector<std::string>{"ERROR: No RF-Level in first Test Step! Continue?"},
            Texts(host));
  EXPECT_FALSE(FileExists(Path("SET.DLD")));
  EXPECT_EQ("", outcome.download_script);
  ASSERT_EQ(1u, outcome.errors.size());
  EXPECT_EQ(1, outcome.errors[0].row);
  EXPECT_EQ("Step", outcome.errors[0].step_name);
  EXPECT_EQ("No RF-Level in first Test Step", outcome.errors[0].message);
}

// Unlike a script, a listing stopped at an error is still written up to that point and opened,
// together with a note on where it stops. The error at row 1 reads "row 2" in the note.
TEST_F(CompileDriverTest, AbortedListingIsStillWrittenAndShown) {
  RecordHost host(FaultySet());
  host.answers = {MsgResult::kNo};
  const CompileOutcome outcome = CompileTestSet(host, true);
  EXPECT_EQ(CompileEnding::kAborted, outcome.ending);
  EXPECT_EQ(Path("SET.TXT"), outcome.output_path);
  EXPECT_EQ(std::vector<std::string>{Path("SET.TXT")}, host.viewed);
  EXPECT_EQ(outcome.bytes, ReadWholeFile(Path("SET.TXT")).bytes);
  EXPECT_NE(std::string::npos, outcome.bytes.find("Test Step Name: Step"));
  // Shown with where it ends.
  EXPECT_EQ(std::vector<std::string>{"Incomplete listing: the compile was stopped at the error in "
                                     "test step \"Step\" (CABLE group, row 2); the listing ends "
                                     "there."},
            host.viewed_notes);
}

// A listing stopped only at the check after the last row lists every row.
TEST_F(CompileDriverTest, AListingStoppedAfterTheLastRowIsWhole) {
  // Dropping the release leaves only the error that is found after the last row. The note handed
  // to the viewer is then empty, as for a clean listing.
  TestSetState set = GoodSet();
  set.rows[1] = StepRecordOf({.calls = {1},
                              .fail = 0,
                              .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                              .texts = {{4, "CALL|Answer"}}});
  RecordHost host(set);
  host.answers = {MsgResult::kNo};
  const CompileOutcome outcome = CompileTestSet(host, true);
  EXPECT_EQ(CompileEnding::kAborted, outcome.ending);
  EXPECT_EQ(std::vector<std::string>{"ERROR: Last Test Step needs a Release! Continue?"},
            Texts(host));
  EXPECT_EQ(std::vector<std::string>{""}, host.viewed_notes);
}

// The listing is opened either way; without a viewer, one extra box names the file instead. The
// bytes on disk equal outcome.bytes, and the file name line shows the set's full path.
TEST_F(CompileDriverTest, ListingIsWrittenAndViewed) {
  for (const bool viewer : {true, false}) {
    RecordHost host(GoodSet());
    host.viewer_available = viewer;
    const CompileOutcome outcome = CompileTestSet(host, true);
    const std::string txt = Path("SET.TXT");
    EXPECT_EQ(txt, outcome.output_path);
    EXPECT_EQ(std::vector<std::string>{txt}, host.viewed);
    EXPECT_EQ(std::vector<bool>{true}, host.viewed_listing);
    EXPECT_EQ(std::vector<std::string>{""}, host.viewed_notes);
    EXPECT_EQ(
        viewer ? std::vector<std::string>{} : std::vector<std::string>{ViewerMissing(txt, true)},
        Texts(host));
    const std::string bytes = ReadWholeFile(txt).bytes;
    EXPECT_EQ(outcome.bytes, bytes);
    EXPECT_TRUE(bytes.starts_with("Tarnvik 7366 Utility Software Version 3.20 "));
    EXPECT_NE(std::string::npos, bytes.find("\r\nFile Name: " + GoodSet().file_name + "\r\n"));
  }
}

// A target that cannot be written (here: a folder in its place) is reported
// with what is wrong; one more attempt follows the OK, and when that fails too
// the run ends as aborted, leaving everything as it was.
TEST_F(CompileDriverTest, UnwritableScriptIsRetriedOnceThenAborted) {
  // A folder of the script's name makes the write fail. With freed, the hook removes the folder
  // while the error box is up, so the one retry after OK succeeds and the warning download
  // question follows. Without it, the run ends kWriteFailed and the folder stays as it was.
  for (const bool freed : {true, false}) {
    const std::string dld = Path("SET.DLD");
    fs::remove_all(dld);
    fs::create_directories(dld);
    RecordHost host(GoodSet());
    const std::string folder_text = "Cannot write " + dld + ": Is a directory";
    if (freed) {
      // The hook runs as each box is shown, which lets the test change the disk between the
      // failure and the retry.
      host.on_message = [&](const MessageBoxSpec& box) {
        if (box.text == folder_text) fs::remove_all(dld);
      };
    }
    const CompileOutcome outcome = CompileTestSet(host, false);
    if (freed) {
      EXPECT_EQ((std::vector<std::string>{folder_text,
                                          "WARNING: Errors occured while compiling file! Do you "
                                          "really want to download it?"}),
                Texts(host));
      EXPECT_EQ(CompileEnding::kErrorsContinued, outcome.ending);
      EXPECT_EQ(outcome.bytes, ReadWholeFile(dld).bytes);
      EXPECT_EQ(dld, outcome.download_script);
    } else {
      EXPECT_EQ(std::vector<std::string>{folder_text}, Texts(host));
      EXPECT_EQ(CompileEnding::kWriteFailed, outcome.ending);
      EXPECT_EQ("", outcome.output_path);
      EXPECT_TRUE(fs::is_directory(dld));
      EXPECT_EQ("", outcome.download_script);
    }
    // Either way the write error comes first and offers only OK.
    EXPECT_EQ(MsgButtons::kOk, host.messages[0].buttons);
  }
}

// "already exists and is write protected" only where that is true: other
// failures say what happened. The arrow is back afterwards.
TEST_F(CompileDriverTest, WriteFailuresOfScriptAndListingSayWhatHappened) {
  // The reason text is the system's own error for each failure; both a missing parent folder and
  // an overlong name fail the write, for the script and the listing alike.
  struct Case {
    const char* what;
    std::string output;
    std::string reason;
  };
  const Case cases[] = {
      {"missing folder", Path("gone/SET.DLD"), "No such file or directory"},
      {"name too long", Path(std::string(300, 'n') + ".DLD"), "File name too long"},
  };
  for (const Case& c : cases) {
    for (const bool listing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (listing ? ", listing" : ", script"));
      RecordHost host(GoodSet());
      CompileOptions options;
      options.output_path = c.output;
      const CompileOutcome outcome = CompileTestSet(host, listing, options);
      const std::string text = "Cannot write " + c.output + ": " + c.reason;
      EXPECT_EQ(std::vector<std::string>{text}, Texts(host));
      EXPECT_EQ(CompileEnding::kWriteFailed, outcome.ending);
      EXPECT_FALSE(host.busy());
    }
  }
}

// The first run writes a plain script to the given path with no boxes and nothing beside the set.
// The second run captures the bytes instead of writing them. Byte by byte, the captured script
// equals EncodeScriptChar of the plain one with argument 1, so plain_script only leaves out that
// encoding.
TEST_F(CompileDriverTest, OutputPathAndCapturedBytesForTheCommandLine) {
  RecordHost host(GoodSet());
  CompileOptions options;
  options.interactive = false;
  options.output_path = Path("out.dld");
  options.plain_script = true;
  const CompileOutcome written = CompileTestSet(host, false, options);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Path("out.dld"), written.output_path);
  EXPECT_EQ(written.bytes, ReadWholeFile(Path("out.dld")).bytes);
  EXPECT_FALSE(FileExists(Path("SET.DLD")));
  EXPECT_EQ("", written.download_script);  // nobody to ask: nothing to download

  options.capture_bytes = true;
  options.plain_script = false;
  // Removing out.dld first lets the next check show that capture writes no file.
  fs::remove(Path("out.dld"));
  const CompileOutcome captured = CompileTestSet(host, false, options);
  EXPECT_FALSE(FileExists(Path("out.dld")));
  EXPECT_EQ("", captured.output_path);
  ASSERT_EQ(written.bytes.size(), captured.bytes.size());
  for (std::size_t i = 0; i < written.bytes.size(); ++i) {
    EXPECT_EQ(EncodeScriptChar(static_cast<unsigned char>(written.bytes[i]), 1),
              static_cast<unsigned char>(captured.bytes[i]));
  }
}

// Neither group's last step has a release, so the error is raised once per group, at rows 1 and 3,
// after each header's name error at rows 0 and 2; with no one asked, the run ends with errors
// continued.
TEST_F(CompileDriverTest, ErrorsCarryTheirRowAndStep) {
  TestSetState set = GoodSet();
  set.rows = {NewStepRecord(kCable),
              StepRecordOf({.calls = {1},
                            .fail = 0,
                            .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                            .texts = {{4, "CALL|Answer"}}}),
              NewStepRecord(kAir),
              StepRecordOf({.calls = {1},
                            .fail = 0,
                            .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                            .texts = {{4, "CALL|Answer"}}})};
  set.name = "";
  RecordHost host(set);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);
  const std::vector<std::tuple<int, std::string, std::string>> expected = {
      {0, "", "Test Set Name must not be empty"},
      {1, "Step", "Last Test Step needs a Release"},
      {2, "", "Test Set Name must not be empty"},
      {3, "Step", "Last Test Step needs a Release"},
  };
  ASSERT_EQ(expected.size(), outcome.errors.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::get<0>(expected[i]), outcome.errors[i].row);
    EXPECT_EQ(std::get<1>(expected[i]), outcome.errors[i].step_name);
    EXPECT_EQ(std::get<2>(expected[i]), outcome.errors[i].message);
  }
  EXPECT_EQ(CompileEnding::kErrorsContinued, outcome.ending);
}

// A call from the base with a release, clean under the default set; `text`
// is the text the tester shows for the call.
std::string CallAndRelease(const std::string& text) {
  // Its settings match GoodSet's step; only the call text varies, which lets a test set how much
  // each row writes.
  return StepRecordOf({.calls = {1},
                       .releases = {1},
                       .fail = 0,
                       .settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""},
                       .texts = {{4, "CALL|" + text}}});
}

// The room taken for the script is estimated as the compile goes. A plan
// whose first rows write much and the rest little once made it ask for
// hundreds of megabytes here (and for tens of gigabytes with larger files);
// an estimate may take no more than a small multiple of what is written.
TEST_F(CompileDriverTest, ScriptRoomStaysNearTheScriptsSize) {
  // 600 steps with 4000-character texts come before 60000 short ones, so room scaled from the
  // first rows would far exceed the final size. Capacity at most twice the size bounds the string
  // the outcome returns.
  TestSetState set = GoodSet();
  set.rows = {NewStepRecord(kCable)};
  const std::string large = CallAndRelease(std::string(4000, 'x'));
  const std::string small = CallAndRelease("Answer");
  for (int i = 0; i < 600; ++i) set.rows.push_back(large);
  for (int i = 0; i < 60000; ++i) set.rows.push_back(small);
  RecordHost host(set);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);
  ASSERT_EQ(CompileEnding::kClean, outcome.ending);
  EXPECT_LE(outcome.bytes.capacity(), 2 * outcome.bytes.size());
}

// 300 empty steps give 1500 errors. 1000 are kept and the other 500 only counted: rows 1 to 200
// hold 200 steps times 5 errors, so kept error 999 is the last one of row 200.
TEST_F(CompileDriverTest, RunKeepsTheFirstThousandErrorsAndCountsTheRest) {
  TestSetState set = GoodSet();
  // A step with nothing checked: five errors each.
  set.rows = {NewStepRecord(kCable)};
  for (int i = 0; i < 300; ++i) set.rows.push_back(StepRecordOf({}));
  RecordHost host(set);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);
  EXPECT_EQ(1500u, host.messages.size());  // each one still asked
  ASSERT_EQ(kMaxKeptErrors, outcome.errors.size());
  EXPECT_EQ(500u, outcome.errors_not_kept);
  EXPECT_EQ("No RF-Level in first Test Step", outcome.errors[0].message);
  EXPECT_EQ(1, outcome.errors[0].row);
  EXPECT_EQ(200, outcome.errors[999].row);
  EXPECT_EQ(CompileEnding::kErrorsContinued, outcome.ending);
}

// A host whose memory runs out when the compile selects a given row.
class ShortOfMemoryHost : public RecordHost {
 public:
  // SelectRow is called by the compile as it reaches each row, so throwing bad_alloc there stands
  // for memory running out partway through; the cases pass -1 when no row should fail.
  ShortOfMemoryHost(TestSetState set, int failing_row)
      : RecordHost(std::move(set)), failing_row_(failing_row) {}
  void SelectRow(int row) override {
    if (row == failing_row_) throw std::bad_alloc();
    RecordHost::SelectRow(row);
  }

 private:
  int failing_row_;
};

// A run given up (memory ran out, or the output would pass its limit) says
// so, writes nothing, hands nothing to the download and leaves the busy
// cursor off; the plan of the second case asks for tens of megabytes from
// one step whose channel and power level lists multiply.
TEST_F(CompileDriverTest, RunGivenUpForMemoryOrSizeWritesNothing) {
  // many has 51 steps after the header, enough for row 30 to exist and for a listing to pass 4096
  // bytes. multiplied puts 600 channels (cycling 0 to 2) and 600 levels (cycling 5 to 14) into one
  // step with a measurement.
  TestSetState many = GoodSet();
  for (int i = 0; i < 50; ++i) many.rows.push_back(GoodSet().rows[1]);
  TestSetState multiplied = GoodSet();
  std::string channels = " ", levels = " ";
  for (int i = 0; i < 600; ++i) {
    channels += std::to_string(i % 3) + " ";
    levels += std::to_string(5 + i % 10) + " ";
  }
  multiplied.rows[1] =
      StepRecordOf({.calls = {1},
                    .releases = {1},
                    .meas = {1},
                    .fail = 0,
                    .settings = {"-60.0", "", "5", channels, levels, "", "", "", ""},
                    .texts = {{4, "CALL|Answer"}}});
  struct Case {
    const char* what;
    TestSetState set;
    int failing_row;
    std::size_t limit;
    bool listing;
    std::string message;
  };
  const std::string set_path = Path("SET.CFG");
  const std::vector<Case> cases = {
      {"memory, script", many, 30, kMaxOutputBytes, false,
       "Not enough memory to compile " + set_path},
      {"memory, listing", many, 30, kMaxOutputBytes, true,
       "Not enough memory to compile " + set_path},
      {"limit, script", multiplied, -1, 100000, false,
       "Cannot compile " + set_path + ": the script would be larger than 100000 bytes"},
      {"limit, listing", many, -1, 4096, true,
       "Cannot compile " + set_path + ": the listing would be larger than 4096 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = Path(c.listing ? "SET.TXT" : "SET.DLD");
    // The old contents must survive: a run that gives up writes nothing, not even part of a file.
    WriteTextFile(out, "old");
    ShortOfMemoryHost host(c.set, c.failing_row);
    CompileOptions options;
    // The memory cases keep the normal limit, so only the thrown bad_alloc ends them.
    options.max_output_bytes = c.limit;
    const CompileOutcome outcome = CompileTestSet(host, c.listing, options);
    // A failing row picks out the memory cases; the rest must end for size.
    EXPECT_EQ(c.failing_row >= 0 ? CompileEnding::kOutOfMemory : CompileEnding::kTooLarge,
              outcome.ending);
    EXPECT_EQ(c.message, outcome.message);
    EXPECT_EQ(c.message, host.messages.back().text);
    EXPECT_EQ(MsgButtons::kOk, host.messages.back().buttons);
    EXPECT_EQ("old", ReadWholeFile(out).bytes);
    EXPECT_EQ("", outcome.bytes);
    EXPECT_EQ("", outcome.download_script);
    EXPECT_TRUE(host.viewed.empty());
    EXPECT_FALSE(host.busy());
  }
}

// The script or listing beside a test set named like it (A.DLD), or an
// output given as the test set itself or a link to it, would overwrite the
// test set.
TEST_F(CompileDriverTest, OutputThatIsTheTestSetIsRefused) {
  // Each case starts from an empty folder and writes its set file. The hard link always points at
  // the case's own set file, and the symbolic link at SET.CFG, which only the SET.CFG cases
  // target.
  const std::string cfg = Path("SET.CFG");
  const std::string dld_named = Path("NAMED.DLD");
  const std::string symlink = Path("link.DLD"), hardlink = Path("hard.DLD");
  struct Case {
    std::string set_file;
    std::optional<std::string> output;
    bool listing;
  };
  const std::vector<Case> cases = {
      {dld_named, std::nullopt, false},
      {Path("NAMED.TXT"), std::nullopt, true},
      {cfg, cfg, false},
      {cfg, symlink, false},
      {cfg, hardlink, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set_file + " -> " + c.output.value_or("(beside)"));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    TestSetState set = GoodSet();
    set.file_name = c.set_file;
    WriteTextFile(c.set_file, "the test set");
    // Windows gives symbolic links only to some users.
    std::error_code no_links;
    fs::create_symlink(cfg, symlink, no_links);
    // Only the case that targets the symbolic link is skipped when none could be made; the others
    // do not use it.
    if (no_links && c.output == symlink) continue;
    // Both links are made before the run, so the output check must see through them to the set
    // file.
    fs::create_hard_link(c.set_file, hardlink);
    RecordHost host(set);
    CompileOptions options;
    options.output_path = c.output;
    const CompileOutcome outcome = CompileTestSet(host, c.listing, options);
    const std::string target = c.output.value_or(c.set_file);
    EXPECT_EQ(CompileEnding::kOutputIsInput, outcome.ending);
    EXPECT_EQ(
        std::vector<std::string>{"Cannot write " + target + ": it is the test set file itself"},
        Texts(host));
    // The set keeps its contents, so the refusal came before any write.
    EXPECT_EQ("the test set", ReadWholeFile(c.set_file).bytes);
    // The symbolic link itself is not replaced by a plain file.
    EXPECT_TRUE(no_links || fs::is_symlink(symlink));
    EXPECT_EQ("", outcome.download_script);
    EXPECT_FALSE(host.busy());
  }
}

// A run that writes no script hands nothing to the download.
TEST_F(CompileDriverTest, RunWithoutAScriptLeavesNothingToHandOver) {
  // Without its header the set is refused. GoodSet is skipped only for a script, which it would
  // write, so every run left here is either refused or a listing.
  TestSetState unstructured = GoodSet();
  unstructured.rows.erase(unstructured.rows.begin());
  for (const bool listing : {false, true}) {
    for (const TestSetState& set : {unstructured, GoodSet()}) {
      if (!listing && set.rows.size() == GoodSet().rows.size()) continue;  // writes a script
      RecordHost host(set);
      EXPECT_EQ("", CompileTestSet(host, listing).download_script) << listing;
    }
  }
}

// A test set file name without an extension is given a "." to name the
// output from; the run reads the host only, and hands the new name back for
// the program to keep.
TEST_F(CompileDriverTest, NameWithoutExtensionGetsADotInTheOutcome) {
  // The host's file name stays unchanged; the dotted name appears only in the outcome and in the
  // listing's File Name line, and both outputs are named from it.
  for (const bool listing : {false, true}) {
    TestSetState set = GoodSet();
    set.file_name = Path("NOEXTENSION");
    RecordHost host(set);
    const CompileOutcome outcome = CompileTestSet(host, listing);
    EXPECT_EQ(CompileEnding::kClean, outcome.ending);
    EXPECT_EQ(Path("NOEXTENSION."), outcome.test_set_file_name);
    EXPECT_EQ(Path(listing ? "NOEXTENSION.TXT" : "NOEXTENSION.DLD"), outcome.output_path);
    EXPECT_EQ(Path("NOEXTENSION"), host.TestSetFileName());
    if (listing) {
      EXPECT_NE(std::string::npos,
                outcome.bytes.find("\r\nFile Name: " + Path("NOEXTENSION.") + "\r\n"));
    }
  }
  // A name that already has an extension gives no new name back.
  RecordHost with_extension(GoodSet());
  EXPECT_EQ(std::nullopt, CompileTestSet(with_extension, false).test_set_file_name);
}

// Each example set under EXAMPLES_DIR must load and compile as script and as listing with no box
// at all, ending clean with some output; any box text fails the test with its file name.
TEST(CompileExamplesTest, ExamplesCompileWithoutErrors) {
  for (const char* file : {"CABLE_AIR.CFG", "GPRS_7252.CFG", "BER_DUALBAND.CFG"}) {
    for (const bool listing : {false, true}) {
      TestSetState set;
      ASSERT_EQ(std::nullopt,
                LoadTestSetFile(set, false, std::string(EXAMPLES_DIR) + "/" + file).error);
      RecordHost host(set);
      CompileOptions options;
      options.interactive = false;
      options.capture_bytes = true;
      const CompileOutcome outcome = CompileTestSet(host, listing, options);
      std::vector<std::string> texts;
      for (const auto& m : host.messages) texts.push_back(m.text);
      EXPECT_EQ(std::vector<std::string>{}, texts) << file;
      EXPECT_EQ(CompileEnding::kClean, outcome.ending) << file;
      EXPECT_FALSE(outcome.bytes.empty()) << file;
    }
  }
}

}  // namespace
}  // namespace t7366::test
