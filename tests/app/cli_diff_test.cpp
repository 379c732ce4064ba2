// tarnvik-compile --diff and --describe as a person and git run them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/cli_options.h"
#include "app/run_tool.h"
#include "compare/step_fixture.h"
#include "model/cfg_file.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::Flags;
using test::RunResult;
using test::RunTool;
using test::Step;
using test::TempDir;

// Single quotes keep spaces in a path together on a shell command line, as in the git test's
// std::system calls.
std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

class CliDiffTest : public ::testing::Test {
 protected:
  // The plan of the tests: a CABLE group of four steps.
  static TestSetState Plan() {
    // Five rows, a CABLE header and four steps; each Step gives a name, flags, settings by index
    // and numbered entries, and the expected outputs below depend on these values.
    TestSetState set;
    set.name = "Plan";
    set.model = kModel7250;
    set.mcc = 262;
    set.mnc = 2;
    set.rows = {NewStepRecord(kCable),
                Step({"Call",
                      Flags({0, 4, 8}),
                      {{kRfLevel, "-60.0"}, {kTchPowerLevels, " 5 6 "}},
                      {{1, "CALL|Press SEND"}, {15, "2.0"}}}),
                Step({"Receiver", Flags({13, 14}), {{kRfLevel, "-85.0"}}, {{35, "4"}}}),
                Step({"Audio", Flags({1, 7}), {{kRfLevel, "-70.0"}}, {{3, "AUDIO|Speak"}}}),
                Step({"Release", Flags({3}), {{kWaitTime, "2"}}})};
    return set;
  }

  // A failed save is recorded as a test failure, but the path is still returned so the later
  // checks report their own.
  std::string Save(const std::string& name, TestSetState set) {
    const std::string path = dir_.Path(name);
    EXPECT_TRUE(SaveTestSetFile(set, path).ok());
    return path;
  }

  // A fresh directory for each test, so file names repeat safely across tests.
  TempDir dir_{"t7366-cli-diff"};
};

// The statuses follow diff's convention: 0 for the same files, 1 for different ones, 2 for
// trouble.
TEST_F(CliDiffTest, ExitStatusesAreThoseOfDiff) {
  const std::string plan = Save("PLAN.CFG", Plan());
  TestSetState other = Plan();
  other.rows.pop_back();
  const std::string shorter = Save("SHORTER.CFG", other);
  // A file holding only a quoted line, which the tool rejects as not a config file.
  TempDir::Write(dir_.Path("BAD.CFG"), "\"not a test set\"\r\n");
  struct Case {
    std::string args;
    int status;
    std::string err;  // empty: nothing; else found in the error output
  };
  // The third case puts the first file before --diff, so options and files may come in any order.
  const Case cases[] = {
      {"--diff " + Quoted(plan) + " " + Quoted(plan), 0, ""},
      {"--diff " + Quoted(plan) + " " + Quoted(shorter), 1, ""},
      {Quoted(plan) + " --diff " + Quoted(shorter), 1, ""},
      {"--diff " + Quoted(dir_.Path("NONE.CFG")) + " " + Quoted(plan), 2,
       "File " + dir_.Path("NONE.CFG") + " not found\n"},
      {"--diff " + Quoted(plan) + " " + Quoted(dir_.Path("NONE.CFG")), 2,
       "File " + dir_.Path("NONE.CFG") + " not found\n"},
      {"--diff " + Quoted(plan) + " " + Quoted(dir_.Path("BAD.CFG")), 2,
       dir_.Path("BAD.CFG") + " is not a config file\n"},
      {"--diff " + Quoted(plan), 2, "--diff compares two test set files"},
      {"--diff " + Quoted(plan) + " " + Quoted(plan) + " " + Quoted(plan), 2,
       "--diff compares two test set files"},
      {"--diff --listing " + Quoted(plan) + " " + Quoted(plan), 2,
       "--listing cannot be used with --diff"},
      {"--describe " + Quoted(plan), 0, ""},
      {"--describe " + Quoted(dir_.Path("NONE.CFG")), 2,
       "File " + dir_.Path("NONE.CFG") + " not found\n"},
      {"--describe -o x " + Quoted(plan), 2, "-o cannot be used with --describe"},
      {"--describe " + Quoted(plan) + " " + Quoted(plan), 2, "only one test set file can be given"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunTool(c.args);
    EXPECT_EQ(c.status, result.status) << c.args << "\n" << result.err;
    if (c.err.empty()) {
      EXPECT_EQ("", result.err) << c.args;
    } else {
      // Only a substring is checked, since the error output may say more around the message.
      EXPECT_NE(std::string::npos, result.err.find(c.err)) << c.args << "\n" << result.err;
    }
    // The same files: nothing to say.
    if (c.status == 0 && c.args.starts_with("--diff")) {
      EXPECT_EQ("", result.out) << c.args;
    }
  }
}

TEST_F(CliDiffTest, EachChangeIsNamedUnderItsStepWithItsRows) {
  const TestSetState plan = Plan();
  TestSetState edited = plan;
  edited.name = "Plan 2";
  edited.rows[1] = Step({"Call",
                         Flags({0, 5, 8, 14}),
                         {{kRfLevel, "-70.0"}, {kTchPowerLevels, " 5 6 7 "}},
                         {{1, "CALL|Dial"}, {15, "3.0"}}});
  // Swapping before erasing keeps the plan's indices valid; the rows end as header, Call, Release,
  // Audio, then the AIR header and Extra at new rows 5 and 6, counting from 1.
  std::swap(edited.rows[3], edited.rows[4]);   // Audio moved below Release
  edited.rows.erase(edited.rows.begin() + 2);  // Receiver removed
  edited.rows.push_back(NewStepRecord(kAir));
  edited.rows.push_back(Step({"Extra", Flags({20})}));
  const RunResult result =
      RunTool("--diff " + Quoted(Save("OLD.CFG", plan)) + " " + Quoted(Save("NEW.CFG", edited)));
  // Status 1 because the files differ.
  EXPECT_EQ(1, result.status) << result.err;
  EXPECT_EQ(
      "Test set changed:\n"
      "  Name: 'Plan' -> 'Plan 2'\n"
      "Changed step \"Call\" (old row 2, new row 2):\n"
      "  Measurements: Rx Qual checked\n"
      "  On Fail Goto: End of Test -> Next Step\n"
      "  RF Level: -60.0 -> -70.0 dBm\n"
      "  TCH Power Levels: 5 6 -> 5 6 7\n"
      "  Text: Call from Mobile, Text 'Press SEND' -> 'Dial'\n"
      "  Limits: Level 5 +/- 2.0 -> 3.0 dB\n"
      "Removed step \"Receiver\" (old row 3)\n"
      // Audio and Release swapped: one of them stays, the other moved.
      "Moved step \"Audio\" (old row 4, new row 4)\n"
      "Added AIR group header (new row 5)\n"
      "Added step \"Extra\" (new row 6)\n",
      result.out);
}

TEST_F(CliDiffTest, DescribeGivesOneBlockPerStep) {
  const std::string plan = Save("PLAN.CFG", Plan());
  const RunResult result = RunTool("--describe " + Quoted(plan));
  EXPECT_EQ(0, result.status) << result.err;
  const std::string expected_start =
      "Test set 'Plan'\n"
      "  Tester model: 7250\n"
      "  GSM system: 850/900\n"
      "  MCC: 262\n"
      "  MNC: 02\n"
      "\n"
      "-------------- CABLE Test Group --------------\n"
      "\n"
      "Step \"Call\"\n"
      "  Connect: Call from Mobile\n"
      "  Measurements: Power Level\n"
      "  On Fail Goto: End of Test\n"
      "  RF Level: -60.0 dBm\n"
      "  TCH Power Levels: 5 6\n"
      "  Text: Call from Mobile, Subject 'CALL'\n"
      "  Text: Call from Mobile, Text 'Press SEND'\n"
      "  Limits: Level 5 +/- 2.0 dB\n"
      "\n"
      "Step \"Receiver\"\n"
      "  Measurements: Rx Level\n"
      "  Measurements: Rx Qual\n"
      "  RF Level: -85.0 dBm\n"
      "  Limits: Rx-Level +/- 4 dB\n";
  // Only the beginning is pinned: the header, the set's fields and the first two steps.
  EXPECT_EQ(expected_start, result.out.substr(0, expected_start.size()));
  // The same file, the same text.
  EXPECT_EQ(result.out, RunTool("--describe " + Quoted(plan)).out);
}

// git shows the difference of two versions of a test set through the
// textconv driver that the README sets up.
TEST_F(CliDiffTest, GitDiffThroughTheTextconvDriver) {
  // Skipped where git is not installed.
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  const std::string repo = dir_.Path("repo");
  // GIT_CONFIG_NOSYSTEM and an empty global file keep the machine's git settings out; the identity
  // is given with -c so that commit works.
  const std::string git = "cd " + Quoted(repo) +
                          " && GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null "
                          "git -c user.name=T -c user.email=t@example.invalid ";
  ASSERT_EQ(0, std::system(("mkdir -p " + Quoted(repo) + " && " + git + "init -q").c_str()));
  // Sends every .CFG file through the diff driver configured next.
  TempDir::Write(repo + "/.gitattributes", "*.CFG diff=tarnvik\n");
  // git runs the tool with --describe on each version and diffs the texts it prints.
  ASSERT_EQ(0, std::system((git + "config diff.tarnvik.textconv " +
                            Quoted(std::string(TARNVIK_COMPILE_PATH) + " --describe"))
                               .c_str()));
  TestSetState plan = Plan();
  ASSERT_TRUE(SaveTestSetFile(plan, repo + "/PLAN.CFG").ok());
  ASSERT_EQ(0, std::system((git + "add -A && " + git + "commit -q -m plan").c_str()));
  // Only the Receiver's RF level changes, from -85.0 to -90.0.
  plan.rows[2] = Step({"Receiver", Flags({13, 14}), {{kRfLevel, "-90.0"}}, {{35, "4"}}});
  ASSERT_TRUE(SaveTestSetFile(plan, repo + "/PLAN.CFG").ok());

  const std::string out = dir_.Path("git.out");
  // Plain git diff exits 0 even when there are differences.
  ASSERT_EQ(0, std::system((git + "diff --no-color > " + Quoted(out)).c_str()));
  const std::string diff = TempDir::Read(out);
  EXPECT_NE(std::string::npos, diff.find("\n-  RF Level: -85.0 dBm\n+  RF Level: -90.0 dBm\n"))
      << diff;
  // The step's own line is among the lines around the change.
  EXPECT_NE(std::string::npos, diff.find("\n Step \"Receiver\"\n")) << diff;
}

TEST(CliOptionsTest, DiffAndDescribe) {
  const CliParse diff = ParseCliOptions({"--diff", "a.CFG", "b.CFG"});
  ASSERT_TRUE(diff.options) << diff.error;
  EXPECT_EQ(CliOptions::Action::kDiff, diff.options->action);
  EXPECT_EQ("a.CFG", diff.options->input);
  EXPECT_EQ("b.CFG", diff.options->second_input);
  // "--" ends the options, so "-a.CFG" is taken as a file name.
  const CliParse describe = ParseCliOptions({"--describe", "--", "-a.CFG"});
  ASSERT_TRUE(describe.options) << describe.error;
  EXPECT_EQ(CliOptions::Action::kDescribe, describe.options->action);
  EXPECT_EQ("-a.CFG", describe.options->input);
  // The action given first stays, and the later option is the one refused.
  EXPECT_EQ("--download cannot be used with --diff",
            ParseCliOptions({"--diff", "--download", "COM1", "a", "b"}).error);
  // Another action with them is refused, whichever comes first.
  EXPECT_EQ("--check cannot be used with --diff",
            ParseCliOptions({"--diff", "--check", "a", "b"}).error);
  EXPECT_EQ("--decode cannot be used with --describe",
            ParseCliOptions({"--describe", "--decode", "a"}).error);
  // With --describe first, --diff is the option refused.
  EXPECT_EQ("--diff cannot be used with --describe",
            ParseCliOptions({"--describe", "--diff", "a", "b"}).error);
}

}  // namespace
}  // namespace t7366
