#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/script_file.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "step_fixture.h"

namespace t7366::test {
namespace {

namespace fs = std::filesystem;

class CompileDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("t7366_compile_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved set: CABLE header, one call with release, named Final.
  TestSetState GoodSet() const {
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
    TestSetState set = GoodSet();
    set.rows[1] = StepRecordOf({.calls = {1},
                                .releases = {1},
                                .fail = 0,
                                .settings = {"", "", "5", " 0 ", " 5 ", "", "", "", ""},
                                .texts = {{4, "CALL|Answer"}}});
    return set;
  }
  static std::vector<std::string> Texts(const RecordHost& host) {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(CompileDriverTest, UnsavedSetIsSavedFirstOrRefusedSilently) {
  for (const bool saved : {false, true}) {
    TestSetState set = GoodSet();
    set.file_name = "";
    RecordHost host(set);
    if (saved) host.save_as_name = Path("NEW.CFG");
    const CompileOutcome outcome = CompileTestSet(host, false);
    EXPECT_EQ(1, host.save_as_calls);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ("Wrong Filename, save File first!", host.messages[0].text);
    EXPECT_EQ(MsgButtons::kOk, host.messages[0].buttons);
    EXPECT_EQ("", host.messages[0].title);  // the program title
    EXPECT_EQ(!saved, outcome.refused);
    EXPECT_EQ(saved, FileExists(Path("NEW.DLD")));
    if (!saved) {
      EXPECT_EQ(1u, host.messages.size());
    }
  }
}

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
    EXPECT_EQ(!message.empty(), outcome.refused) << message;
    EXPECT_EQ(message, outcome.refusal);
    if (!message.empty()) {
      EXPECT_EQ(std::vector<std::string>{message}, Texts(host));
      EXPECT_FALSE(host.busy());
      EXPECT_EQ("", outcome.bytes);
    }
  }
}

TEST_F(CompileDriverTest, HeaderAfterLastStepGivesAGroupOfNameAndNetworkOnly) {
  TestSetState set = GoodSet();
  set.rows.push_back(NewStepRecord(kAir));
  RecordHost host(set);
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  options.plain_script = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);
  EXPECT_EQ(0, outcome.state);
  EXPECT_TRUE(
      outcome.bytes.ends_with("CALL:BS:RELease\r\nAUTotest:FAIL:BREak\r\n"
                              "AUTotest:NAME AIR,\"\"\r\nCALL:NETWork:TYPE GSM\r\n"));
}

struct QuestionCase {
  bool faulty;
  bool plain;
  MsgResult answer;
  bool viewer_available;
  std::vector<std::string> messages;
  std::vector<std::string> viewed;
  bool pending;  // PendingScriptFile holds the script afterwards
};

TEST_F(CompileDriverTest, DownloadQuestionViewerAndPendingScript) {
  const std::string ok = "File succesfully compiled! Start download?";
  const std::string warn =
      "WARNING: Errors occured while compiling file! Do you really want to download it?";
  const std::string dld = Path("SET.DLD");
  const std::string missing = "NOTEPAD.EXE not found !\rLoad " + dld + " in any Text Editor";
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
    if (c.faulty) host.answers.push_back(MsgResult::kYes);
    host.answers.push_back(c.answer);
    const CompileOutcome outcome = CompileTestSet(host, false);
    EXPECT_EQ(c.messages, Texts(host));
    EXPECT_EQ(c.viewed, host.viewed);
    EXPECT_EQ(c.pending ? dld : "", host.PendingScriptFile());
    EXPECT_EQ(c.faulty ? -1 : 0, outcome.state);
    EXPECT_TRUE(FileExists(dld));  // No keeps the script on disk
    const MessageBoxSpec& question = host.messages[c.faulty ? 1 : 0];
    EXPECT_EQ("Download", question.title);
    EXPECT_EQ(MsgButtons::kYesNo, question.buttons);
    EXPECT_EQ(c.faulty ? MsgIcon::kQuestion : MsgIcon::kInformation, question.icon);
    EXPECT_EQ(c.faulty ? MsgResult::kNo : MsgResult::kYes, question.default_button);
    EXPECT_FALSE(host.busy());
  }
}

TEST_F(CompileDriverTest, AbortedRunWritesNoScriptAndAsksNothing) {
  RecordHost host(FaultySet());
  host.PendingScriptFile() = "before";
  host.answers = {MsgResult::kNo};
  const CompileOutcome outcome = CompileTestSet(host, false);
  EXPECT_EQ(-9, outcome.state);
  EXPECT_EQ(std::vector<std::string>{"ERROR: No RF-Level in first Test Step! Continue?"},
            Texts(host));
  EXPECT_FALSE(FileExists(Path("SET.DLD")));
  EXPECT_EQ("before", host.PendingScriptFile());
  ASSERT_EQ(1u, outcome.errors.size());
  EXPECT_EQ(1, outcome.errors[0].row);
  EXPECT_EQ("Step", outcome.errors[0].step_name);
  EXPECT_EQ("No RF-Level in first Test Step", outcome.errors[0].message);
}

TEST_F(CompileDriverTest, AbortedListingIsStillWrittenAndShown) {
  RecordHost host(FaultySet());
  host.answers = {MsgResult::kNo};
  const CompileOutcome outcome = CompileTestSet(host, true);
  EXPECT_EQ(-9, outcome.state);
  EXPECT_EQ(std::vector<std::string>{Path("SET.TXT")}, host.viewed);
  EXPECT_EQ(outcome.bytes, ReadWholeFile(Path("SET.TXT")).bytes);
  EXPECT_NE(std::string::npos, outcome.bytes.find("Test Step Name: Step"));
}

TEST_F(CompileDriverTest, ListingIsWrittenAndViewed) {
  for (const bool viewer : {true, false}) {
    RecordHost host(GoodSet());
    host.viewer_available = viewer;
    const CompileOutcome outcome = CompileTestSet(host, true);
    const std::string txt = Path("SET.TXT");
    EXPECT_EQ(txt, outcome.output_path);
    EXPECT_EQ(std::vector<std::string>{txt}, host.viewed);
    EXPECT_EQ(viewer ? std::vector<std::string>{}
                     : std::vector<std::string>{"NOTEPAD.EXE not found !\rLoad " + txt +
                                                " in any Text Editor"},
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
  for (const bool freed : {true, false}) {
    const std::string dld = Path("SET.DLD");
    fs::remove_all(dld);
    fs::create_directories(dld);
    RecordHost host(GoodSet());
    host.PendingScriptFile() = "before";
    const std::string folder_text = "Cannot write " + dld + ": Is a directory";
    if (freed) {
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
      EXPECT_EQ(-1, outcome.state);
      EXPECT_EQ(outcome.bytes, ReadWholeFile(dld).bytes);
      EXPECT_EQ(dld, host.PendingScriptFile());
    } else {
      EXPECT_EQ(std::vector<std::string>{folder_text}, Texts(host));
      EXPECT_EQ(-9, outcome.state);
      EXPECT_TRUE(outcome.write_failed);
      EXPECT_TRUE(fs::is_directory(dld));
      EXPECT_EQ("before", host.PendingScriptFile());
    }
    EXPECT_EQ(MsgButtons::kOk, host.messages[0].buttons);
  }
}

// "already exists and is write protected" only where that is true: other
// failures say what happened.
TEST_F(CompileDriverTest, WriteFailuresOfScriptAndListingSayWhatHappened) {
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
      EXPECT_TRUE(outcome.write_failed);
      EXPECT_EQ(-9, outcome.state);
    }
  }
}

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
  EXPECT_EQ("", host.PendingScriptFile());

  options.capture_bytes = true;
  options.plain_script = false;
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
  EXPECT_EQ(-1, outcome.state);
}

TEST(CompileExamplesTest, ExamplesCompileWithoutErrors) {
  for (const char* file : {"CABLE_AIR.CFG", "GPRS_7252.CFG", "BER_DUALBAND.CFG"}) {
    for (const bool listing : {false, true}) {
      TestSetState set;
      ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, std::string(EXAMPLES_DIR) + "/" + file));
      RecordHost host(set);
      CompileOptions options;
      options.interactive = false;
      options.capture_bytes = true;
      const CompileOutcome outcome = CompileTestSet(host, listing, options);
      std::vector<std::string> texts;
      for (const auto& m : host.messages) texts.push_back(m.text);
      EXPECT_EQ(std::vector<std::string>{}, texts) << file;
      EXPECT_EQ(0, outcome.state) << file;
      EXPECT_FALSE(outcome.bytes.empty()) << file;
    }
  }
}

}  // namespace
}  // namespace t7366::test
