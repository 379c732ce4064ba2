#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli_options.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunResult RunTool(const std::string& args) {
  const fs::path dir = fs::temp_directory_path() / ("t7366-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string command = std::string(TARNVIK_COMPILE_PATH) + " " + args + " >" +
                              (dir / "out").string() + " 2>" + (dir / "err").string();
  const int raw = std::system(command.c_str());
  RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  fs::remove_all(dir);
  return result;
}

TEST(CliOptionsTest, Parsing) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    CliOptions::Action action;
    std::string input, output;
    bool plain, listing, stop;
  };
  using A = CliOptions::Action;
  const Case cases[] = {
      {{"x.CFG"}, true, A::kCompile, "x.CFG", "", false, false, false},
      {{"--check", "x.CFG"}, true, A::kCheck, "x.CFG", "", false, false, false},
      {{"--plain", "--listing", "--stop-on-error", "-o", "-", "a.CFG"},
       true,
       A::kCompile,
       "a.CFG",
       "-",
       true,
       true,
       true},
      {{"--", "-odd.CFG"}, true, A::kCompile, "-odd.CFG", "", false, false, false},
      {{"x.CFG", "--help"}, true, A::kHelp, "x.CFG", "", false, false, false},
      {{}, false, A::kCompile, "", "", false, false, false},
      {{"-o"}, false, A::kCompile, "", "", false, false, false},
      {{"--frobnicate", "x.CFG"}, false, A::kCompile, "", "", false, false, false},
      {{"a.CFG", "b.CFG"}, false, A::kCompile, "", "", false, false, false},
  };
  for (const auto& c : cases) {
    const CliParse parse = ParseCliOptions(c.args);
    ASSERT_EQ(c.ok, parse.options.has_value()) << parse.error;
    if (!c.ok) {
      EXPECT_FALSE(parse.error.empty());
      continue;
    }
    EXPECT_EQ(c.action, parse.options->action);
    if (c.action == A::kHelp) continue;
    EXPECT_EQ(c.input, parse.options->input);
    EXPECT_EQ(c.output, parse.options->output);
    EXPECT_EQ(c.plain, parse.options->plain);
    EXPECT_EQ(c.listing, parse.options->listing);
    EXPECT_EQ(c.stop, parse.options->stop_on_error);
  }
}

TEST(CliTest, HelpAndBadUsage) {
  const RunResult help = RunTool("--help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.out.find("Usage: tarnvik-compile [OPTIONS] FILE.CFG"));
  const RunResult none = RunTool("");
  EXPECT_EQ(2, none.status);
  EXPECT_NE(std::string::npos, none.err.find("no test set file given"));
}

TEST(CliTest, CheckPrintsTheLoadersMessageOnFailure) {
  const RunResult missing = RunTool("--check /nonexistent/x.CFG");
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ("File /nonexistent/x.CFG not found\n", missing.err);
  EXPECT_EQ("", missing.out);

  const fs::path bad = fs::temp_directory_path() / ("t7366-bad-" + std::to_string(::getpid()));
  std::ofstream(bad, std::ios::binary) << "\"not a test set\"\r\n";
  const RunResult wrong = RunTool("--check " + bad.string());
  fs::remove(bad);
  EXPECT_EQ(2, wrong.status);
  EXPECT_EQ(bad.string() + " is not a config file\n", wrong.err);
}

TEST(CliTest, CheckSummarisesAnExample) {
  const RunResult result = RunTool(std::string("--check ") + EXAMPLES_DIR + "/CABLE_AIR.CFG");
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(
      "Test set: Final Cable Check\n"
      "Tester model: 7250\n"
      "GSM system: 850/900\n"
      "MCC: 262  MNC: 02\n"
      "CABLE group\n"
      "  1. Call from Mobile\n"
      "  2. Receiver at -85 dBm\n"
      "  3. Release from Base\n"
      "AIR group\n"
      "  1. Location Update\n"
      "  2. Call from Base, audio\n"
      "  3. Release from Mobile\n",
      result.out);
  const RunResult gprs = RunTool(std::string("--check ") + EXAMPLES_DIR + "/GPRS_7252.CFG");
  EXPECT_EQ(0, gprs.status);
  EXPECT_NE(std::string::npos, gprs.out.find("Test set: GPRS Straße µ-check\n"));  // UTF-8 out
}

}  // namespace
}  // namespace t7366
