/*
 * Tests the tarnvik-compile command line in two ways: ParseCliOptions is called directly for
 * option rules, and the built program is run through the shell by RunTool. For each run, the exit
 * status, stdout and stderr are compared with exact texts. CliCompileTest gives compile tests a
 * fresh folder, so scripts and listings written beside the input can be read back, and files that
 * must not appear can be checked for. The golden test runs every fixture in GOLDEN_DIR, comparing
 * bytes and error texts with the expected files stored beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli_options.h"
#include "app/exit_statuses.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;

// status is the exit code, or -1 when the process did not exit normally.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at '\n' and keeps any '\r'; a final newline adds no empty element. For example,
// "a\n\nb\n" gives {"a", "", "b"} and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Runs the tool with `args`; `prefix` is shell text run before it in the
// same shell (a resource limit).
RunResult RunTool(const std::string& args, const std::string& prefix = "") {
  // Every RunTool call in a process uses this one folder and removes it afterwards, so results
  // never come from an earlier call.
  const fs::path dir = fs::temp_directory_path() / ("t7366-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A tool that waits on a pipe fails the test instead of holding it.
  const std::string command = prefix + "timeout 60 " + std::string(TARNVIK_COMPILE_PATH) + " " +
                              args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  // system returns a wait status. If timeout stops the tool, its own exit code fails any status
  // check.
  const int raw = std::system(command.c_str());
  RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  fs::remove_all(dir);
  return result;
}

// Each row gives the arguments, whether they parse, and the expected action, input, output and
// flags. Rows that fail only need some error text. "--" makes "-odd.CFG" a file name. --help wins
// even after a file name, and a second input file is refused.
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
      {{"--listing", "--stop-on-error", "-o", "-", "a.CFG"},
       true,
       A::kCompile,
       "a.CFG",
       "-",
       false,
       true,
       true},
      {{"--plain", "a.CFG"}, true, A::kCompile, "a.CFG", "", true, false, false},
      {{"--", "-odd.CFG"}, true, A::kCompile, "-odd.CFG", "", false, false, false},
      {{"x.CFG", "--help"}, true, A::kHelp, "x.CFG", "", false, false, false},
      {{"--version", "x.CFG"}, true, A::kVersion, "", "", false, false, false},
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
    // Help and version skip the field checks, so the input and output values in their rows are
    // never compared.
    if (c.action == A::kHelp || c.action == A::kVersion) continue;
    EXPECT_EQ(c.input, parse.options->input);
    EXPECT_EQ(c.output, parse.options->output);
    EXPECT_EQ(c.plain, parse.options->plain);
    EXPECT_EQ(c.listing, parse.options->listing);
    EXPECT_EQ(c.stop, parse.options->stop_on_error);
  }
}

// Options of which one would be ignored are refused, whatever their order.
TEST(CliOptionsTest, OptionsThatCannotBeUsedTogetherAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--check", "--listing", "x.CFG"}, "--check cannot be used with --listing"},
      {{"--listing", "x.CFG", "--check"}, "--check cannot be used with --listing"},
      {{"--check", "--plain", "x.CFG"}, "--check cannot be used with --plain"},
      {{"--check", "-o", "out", "x.CFG"}, "--check cannot be used with -o"},
      {{"--check", "--stop-on-error", "x.CFG"}, "--check cannot be used with --stop-on-error"},
      {{"--decode", "--check", "x.DLD"}, "--check cannot be used with --decode"},
      {{"--decode", "--plain", "x.DLD"}, "--decode cannot be used with --plain"},
      {{"--decode", "-o", "-", "x.DLD"}, "--decode cannot be used with -o"},
      {{"--decode", "--listing", "x.DLD"}, "--decode cannot be used with --listing"},
      {{"--decode", "--stop-on-error", "x.DLD"}, "--decode cannot be used with --stop-on-error"},
      {{"--listing", "--plain", "x.CFG"}, "--listing cannot be used with --plain"},
      {{"--check", "--download", "COM1", "x.CFG"}, "--download cannot be used with --check"},
  };
  // The first two rows give the same pair in both orders and expect the same text, so the message
  // does not depend on argument order.
  for (const Case& c : cases) {
    const CliParse parse = ParseCliOptions(c.args);
    EXPECT_FALSE(parse.options.has_value()) << c.error;
    EXPECT_EQ(c.error, parse.error);
  }
  // After "--" every argument is a file name.
  EXPECT_TRUE(ParseCliOptions({"--check", "--", "--listing"}).options.has_value());
}

TEST(CliTest, HelpAndBadUsage) {
  const RunResult help = RunTool("--help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.out.find("Usage: tarnvik-compile [OPTIONS] FILE.CFG"));
  // Every line fits a terminal of 80 columns.
  for (const std::string& line : Lines(help.out)) EXPECT_LT(line.size(), 80u) << line;
  // The exit statuses are those of the program's table.
  EXPECT_NE(std::string::npos, help.out.find(ExitStatusUsage()));
  // With no arguments, the tool exits with status 2 and says so on stderr.
  const RunResult none = RunTool("");
  EXPECT_EQ(2, none.status);
  EXPECT_NE(std::string::npos, none.err.find("no test set file given"));
  const RunResult both = RunTool("--check --listing x.CFG");
  EXPECT_EQ(2, both.status);
  // A usage error prints the reason and then the hint to run --help, and nothing else.
  EXPECT_EQ(
      "tarnvik-compile: --check cannot be used with --listing\n"
      "Try 'tarnvik-compile --help'.\n",
      both.err);
}

TEST(CliTest, VersionIsTheProjects) {
  const RunResult version = RunTool("--version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(std::string("tarnvik-compile ") + PROJECT_VERSION + "\n", version.out);
  EXPECT_EQ("", version.err);
}

TEST(CliTest, CheckPrintsTheLoadersMessageOnFailure) {
  // A missing file is status 2 with the loader's exact message, and stdout stays empty.
  const RunResult missing = RunTool("--check /nonexistent/x.CFG");
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ("tarnvik-compile: File /nonexistent/x.CFG not found\n", missing.err);
  EXPECT_EQ("", missing.out);

  // The file is removed right after the run, before any check can stop the test and leave it
  // behind.
  const fs::path bad = fs::temp_directory_path() / ("t7366-bad-" + std::to_string(::getpid()));
  std::ofstream(bad, std::ios::binary) << "\"not a test set\"\r\n";
  const RunResult wrong = RunTool("--check " + bad.string());
  fs::remove(bad);
  EXPECT_EQ(2, wrong.status);
  EXPECT_EQ("tarnvik-compile: " + bad.string() + " is not a config file\n", wrong.err);

  // For a folder, only the start of the message is checked, up to the path.
  const RunResult folder = RunTool(fs::temp_directory_path().string());
  EXPECT_EQ(2, folder.status);
  EXPECT_TRUE(folder.err.starts_with("tarnvik-compile: " + fs::temp_directory_path().string()))
      << folder.err;
}

// The settings file has a test set's first line and step lines, but no plan:
// it is named for what it is, in any letter case, before it is read.
TEST(CliTest, TheSettingsFileIsNotTakenForATestSet) {
  // za7v50.ini is relative to the test's working folder and need not exist there. Getting the
  // settings message instead of "not found" shows that the name alone decides, in any letter case.
  for (const std::string& name :
       std::vector<std::string>{std::string(EXAMPLES_DIR) + "/ZA7V50.INI", "za7v50.ini"}) {
    for (const std::string& action : std::vector<std::string>{"", "--check ", "--listing -o - "}) {
      const RunResult result = RunTool(action + name);
      EXPECT_EQ(2, result.status) << action << name;
      EXPECT_EQ("tarnvik-compile: " + name +
                    " is the settings file (serial port, start values and step templates), not "
                    "a test set\n",
                result.err);
      EXPECT_EQ("", result.out);
    }
  }
}

TEST(CliTest, CheckSummarisesAnExample) {
  // The example's summary must match line for line, with both groups and their numbered steps.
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
  // The test set name contains non-ASCII letters, which must reach stdout unchanged.
  EXPECT_NE(std::string::npos, gprs.out.find("Test set: GPRS Straße µ-check\n"));  // UTF-8 out
}

// Erases from the CRLF before "File Name: " up to the next CRLF, so the line goes and one CRLF
// stays. For example, "A\r\nFile Name: x\r\nB" becomes "A\r\nB". Text without such a line is
// returned unchanged.
std::string WithoutFileNameLine(std::string text) {
  const std::size_t at = text.find("\r\nFile Name: ");
  if (at != std::string::npos) text.erase(at, text.find("\r\n", at + 2) - at);
  return text;
}

// The compiler's golden cases, compiled through the editor as the window
// compiles them, give the same bytes and report the same errors.
TEST(CliTest, GoldenCasesCompileToTheSameBytesThroughTheEditor) {
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(GOLDEN_DIR)) {
    if (entry.path().extension() != ".CFG") continue;
    // replace_extension with no argument drops ".CFG", giving the base name the other files share.
    const fs::path base = fs::path(entry.path()).replace_extension();
    SCOPED_TRACE(base.filename().string());
    std::vector<std::string> expected_errors;
    bool aborts = false;
    if (fs::exists(base.string() + ".messages")) {
      for (const std::string& line : Lines(Slurp(base.string() + ".messages"))) {
        if (line.starts_with("[No] ")) {
          aborts = true;
          // substr(5) removes the five characters of "[No] ".
          expected_errors.push_back(line.substr(5));
        } else if (!line.empty()) {
          expected_errors.push_back(line);
        }
      }
    }
    for (const char* kind : {".DLD", ".TXT"}) {
      const fs::path expected = base.string() + kind;
      if (!fs::exists(expected)) continue;
      ++cases;
      const std::string mode = std::string(kind) == ".DLD" ? "--plain" : "--listing";
      const RunResult result =
          RunTool(mode + " -o - " + entry.path().string() + (aborts ? " --stop-on-error" : ""));
      std::vector<std::string> errors;
      for (const std::string& line : Lines(result.err)) {
        const std::size_t at = line.find(": error: ");
        // The offset 9 skips ": error: ", leaving only the message as it appears in the .messages
        // file.
        if (at != std::string::npos) errors.push_back(line.substr(at + 9));
      }
      EXPECT_EQ(expected_errors, errors) << kind;
      if (aborts) {
        EXPECT_EQ(3, result.status);
        continue;
      }
      // Status 0 is expected without errors and 1 with them.
      EXPECT_EQ(expected_errors.empty() ? 0 : 1, result.status) << result.err;
      // The listing names the test set's path, which the fixtures give as a
      // stand-in.
      EXPECT_EQ(WithoutFileNameLine(Slurp(expected)), WithoutFileNameLine(result.out)) << kind;
    }
  }
  // Guards against a wrong or empty GOLDEN_DIR, where the loop would check nothing and the test
  // would pass.
  EXPECT_GT(cases, 0);
}

class CliCompileTest : public ::testing::Test {
 protected:
  // The folder is named only by process id, so SetUp recreates it empty for each test of the
  // fixture.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("t7366-cli-compile-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes bytes unchanged, in binary mode, and returns the path as text for building commands.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(CliCompileTest, ScriptBesideTheInputIsRotatedUnlessPlain) {
  const std::string input = (dir_ / "CABLE_AIR.CFG").string();
  fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", input);
  const RunResult encoded = RunTool(input);
  ASSERT_EQ(0, encoded.status) << encoded.err;
  const std::string rotated = Slurp(dir_ / "CABLE_AIR.DLD");
  const RunResult plain = RunTool("--plain -o - " + input);
  ASSERT_EQ(0, plain.status);
  ASSERT_EQ(plain.out.size(), rotated.size());
  ASSERT_TRUE(plain.out.starts_with("A\r\nAUTotest:NAME CABLE,\"Final Cable Check\"\r\n"));
  // Each byte of the default .DLD is the plain byte rotated right by one bit. For example, 'A'
  // (0x41) becomes 0x20 | 0x80 = 0xA0.
  for (std::size_t i = 0; i < rotated.size(); ++i) {
    const auto c = static_cast<unsigned char>(plain.out[i]);
    ASSERT_EQ(static_cast<unsigned char>((c >> 1) | ((c & 1) << 7)),
              static_cast<unsigned char>(rotated[i]))
        << "byte " << i;
  }
  // A listing without -o goes beside the input as CABLE_AIR.TXT.
  const RunResult listing = RunTool("--listing " + input);
  EXPECT_EQ(0, listing.status);
  EXPECT_TRUE(
      Slurp(dir_ / "CABLE_AIR.TXT").starts_with("Tarnvik 7366 Utility Software Version 3.20 "));
  const RunResult elsewhere = RunTool("--plain -o " + (dir_ / "out.txt").string() + " " + input);
  EXPECT_EQ(0, elsewhere.status);
  EXPECT_EQ(plain.out, Slurp(dir_ / "out.txt"));
}

TEST_F(CliCompileTest, ErrorsNameTheFileLineAndStep) {
  // Line 3 holds a step text with a line feed, so the second step starts on
  // line 5.
  const std::string input = Write("ERR.CFG",
                                  "\"TARNVIK 7x50 GSM Tester File111126201: Err\"\r\n\"C\"\r\n"
                                  "\"Only text\xB7"
                                  "00001\x95-60.0\xB7\xB7"
                                  "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95"
                                  "a\nb\xB7\"\r\n"
                                  "\"Release\xB7"
                                  "00011\x95-60.0\xB7\xB7"
                                  "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95\"\r\n");
  const RunResult result = RunTool("--plain " + input);
  EXPECT_EQ(1, result.status);
  // Each error line is followed by a note naming its step, group and row, and three errors are
  // reported, all in order.
  EXPECT_EQ(input + ":3: error: First Test Step needs a Call\n" + input +
                ":3: note: in test step \"Only text\" (CABLE group, row 2)\n" + input +
                ":5: error: No Call in this Test Step, but Release in previous Test Step\n" +
                input + ":5: note: in test step \"Release\" (CABLE group, row 3)\n" + input +
                ":5: error: Release from Mobile only after an established call\n" + input +
                ":5: note: in test step \"Release\" (CABLE group, row 3)\n",
            result.err);
  // Errors alone do not stop the script from being written.
  EXPECT_TRUE(fs::exists(dir_ / "ERR.DLD"));

  // The old script is removed so that the check below reflects only the --stop-on-error run.
  fs::remove(dir_ / "ERR.DLD");
  const RunResult stopped = RunTool("--stop-on-error " + input);
  // --stop-on-error gives status 3, reports only the first error and its note, and writes no
  // script.
  EXPECT_EQ(3, stopped.status);
  EXPECT_EQ(input + ":3: error: First Test Step needs a Call\n" + input +
                ":3: note: in test step \"Only text\" (CABLE group, row 2)\n",
            stopped.err);
  EXPECT_FALSE(fs::exists(dir_ / "ERR.DLD"));
}

// An error at a group header names the group instead of a step.
TEST_F(CliCompileTest, ErrorAtAGroupHeaderNamesTheGroup) {
  const std::string input = Write("NONAME.CFG",
                                  "\"TARNVIK 7x50 GSM Tester File111126201: \"\r\n\"A\"\r\n"
                                  "\"Call\xB7"
                                  "010101\x95-60.0\xB7\xB7"
                                  "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95\xB7\xB7\xB7"
                                  "CALL|Answer\xB7\"\r\n");
  const RunResult result = RunTool("--plain -o - " + input);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(input + ":2: error: Test Set Name must not be empty\n" + input +
                ":2: note: in the AIR group header (row 1)\n",
            result.err);
}

// "-o" naming the test set itself (also through a link), or a test set
// named like its script, would overwrite the test set with the script.
TEST_F(CliCompileTest, OutputThatIsTheInputIsRefused) {
  const std::string input = (dir_ / "SET.CFG").string();
  const std::string named = (dir_ / "NAMED.DLD").string();
  fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", input);
  fs::copy_file(input, named);
  fs::create_symlink(input, dir_ / "link.CFG");
  fs::create_hard_link(input, dir_ / "hard.CFG");
  const std::string original = Slurp(input);
  struct Case {
    std::string args, file, target;
  };
  const std::string link = (dir_ / "link.CFG").string(), hard = (dir_ / "hard.CFG").string();
  // The cases are: -o naming the input itself, a listing through a symbolic link, -o through a
  // hard link, and an input named .DLD whose default script would be the same file. Each case must
  // fail with status 2 and leave the file's bytes as they were.
  for (const Case& c : {Case{"-o " + input + " " + input, input, input},
                        Case{"--listing -o " + link + " " + input, input, link},
                        Case{"-o " + hard + " " + input, input, hard}, Case{named, named, named}}) {
    SCOPED_TRACE(c.args);
    const RunResult result = RunTool(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ(c.file + ": error: Cannot write " + c.target + ": it is the test set file itself\n",
              result.err);
    EXPECT_EQ(original, Slurp(c.file));
  }
  // The link must still be a link, not replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.CFG"));
}

// Errors past the first thousand are counted in one line.
TEST_F(CliCompileTest, ErrorsPastAThousandAreCounted) {
  std::string bytes = "\"TARNVIK 7x50 GSM Tester File111126201: Many\"\r\n\"C\"\r\n";
  // 300 such lines give 1500 errors; with two lines for each of the first 1000 errors plus one
  // count line, that is 2001 lines, the last reporting the remaining 500.
  for (int i = 0; i < 300; ++i) bytes += "\"x\xB7\"\r\n";  // five errors each
  const std::string input = Write("MANY.CFG", bytes);
  const RunResult result = RunTool("--plain " + input);
  EXPECT_EQ(1, result.status);
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(2001u, lines.size());
  EXPECT_EQ(input + ":3: error: No RF-Level in first Test Step", lines[0]);
  EXPECT_EQ(input + ": ... and 500 more errors", lines[2000]);
}

// Memory running out while compiling ends the run with a message and exit
// status 3; the script already on disk stays as it was. The plan's one step
// would write gigabytes: its channel and power level lists multiply.
TEST_F(CliCompileTest, NotEnoughMemoryEndsTheRunWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  // The skip is needed either way; compilers differ in how they signal the address sanitizer, so
  // both checks are made.
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
#endif
  // Each list gets 3000 entries, cycling through 0 to 2 for channels and 5 to 14 for levels.
  std::string channels = " ", levels = " ";
  for (int i = 0; i < 3000; ++i) {
    channels += std::to_string(i % 3) + " ";
    levels += std::to_string(5 + i % 10) + " ";
  }
  const std::string input =
      Write("BIG.CFG", "\"TARNVIK 7x50 GSM Tester File111126201: Big\"\r\n\"C\"\r\n\"Huge\xB7" +
                           std::string("10100000000000000001") +
                           "\x95-60.0\xB7\xB7"
                           "5\xB7" +
                           channels + "\xB7" + levels + "\xB7\xB7\xB7\xB7\xB7\x95\"\r\n");
  const std::string dld = (dir_ / "BIG.DLD").string();
  Write("BIG.DLD", "old");
  // "ulimit -v 131072" caps the shell and the tool at 128 MiB of address space.
  const RunResult result = RunTool("--plain " + input, "ulimit -v 131072; ");
  EXPECT_EQ(3, result.status);
  EXPECT_NE(std::string::npos,
            result.err.find(input + ": error: Not enough memory to compile " + input + "\n"))
      << result.err;
  // The old script must still read "old", and the folder must hold no other file, so a failed
  // compile leaves nothing half-written.
  EXPECT_EQ("old", Slurp(dld));
  EXPECT_EQ((std::vector<std::string>{"BIG.CFG", "BIG.DLD"}), [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }());
}

TEST_F(CliCompileTest, RefusedStructureWritesNothing) {
  const std::string input = Write("NOHEAD.CFG",
                                  "\"TARNVIK 7x50 GSM Tester File111126201: X\"\r\n"
                                  "\"Step\xB7"
                                  "1\x95-60.0\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\x95\"\r\n");
  // A step before any group header is refused with status 3, and no script is written.
  const RunResult result = RunTool("--plain " + input);
  EXPECT_EQ(3, result.status);
  EXPECT_EQ(input + ": error: Set Test Group Header (CABLE/AIR/COUPLER) as first test step !\n",
            result.err);
  EXPECT_FALSE(fs::exists(dir_ / "NOHEAD.DLD"));
}

// What is not a test set file is said so at once, by --check and by a
// compile: a named pipe is never opened, so nothing waits on it.
TEST_F(CliCompileTest, SpecialFilesAsInputAreRefusedAtOnce) {
  const std::string pipe = (dir_ / "pipe.CFG").string();
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0666));
  fs::create_directories(dir_ / "folder.CFG");
  const std::string folder = (dir_ / "folder.CFG").string();
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {pipe, "tarnvik-compile: " + pipe + " is a named pipe, not a test set file\n"},
      {"/dev/zero", "tarnvik-compile: /dev/zero is a device, not a test set file\n"},
      {folder, "tarnvik-compile: " + folder + " is a folder, not a test set file\n"},
  };
  for (const Case& c : cases) {
    // Each special file is tried with --check, --plain and a plain compile, and all must give
    // status 2 with the same message. The 60-second timeout in RunTool turns a hang on the pipe
    // into a failure.
    for (const char* action : {"--check ", "--plain ", ""}) {
      SCOPED_TRACE(action + c.path);
      const RunResult result = RunTool(action + c.path);
      EXPECT_EQ(2, result.status);
      EXPECT_EQ(c.message, result.err);
    }
  }
}

// An output that cannot be written is status 2 with what happened; a device
// given as the output is written into and stays a device.
TEST_F(CliCompileTest, OutputFilesThatCannotBeWrittenAndDevices) {
  const std::string input = (dir_ / "CABLE_AIR.CFG").string();
  fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", input);
  const std::string missing = (dir_ / "gone" / "x.DLD").string();
  const RunResult gone = RunTool("-o " + missing + " " + input);
  EXPECT_EQ(2, gone.status);
  // The missing parent folder gives status 2 with the system's error text.
  EXPECT_EQ(input + ": error: Cannot write " + missing + ": No such file or directory\n", gone.err);

  // A null device of our own when root: a regression must not replace the
  // system's /dev/null; without root, /dev/null cannot be replaced anyway.
  std::string device = "/dev/null";
  if (::geteuid() == 0) {
    device = (dir_ / "null").string();
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      GTEST_SKIP() << "no device nodes can be made here";
    }
  }
  // Writing to the device must succeed, and afterwards the node must still be a character device
  // with the same device number.
  const RunResult written = RunTool("-o " + device + " " + input);
  EXPECT_EQ(0, written.status) << written.err;
  struct stat info {};
  ASSERT_EQ(0, ::lstat(device.c_str(), &info));
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(makedev(1, 3), info.st_rdev);
  // Only the input may remain in the folder, apart from the node made when running as root.
  EXPECT_EQ((std::vector<std::string>{"CABLE_AIR.CFG"}), [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != "null") names.push_back(entry.path().filename());
    }
    return names;
  }()) << "nothing is left behind";
}

}  // namespace
}  // namespace t7366
