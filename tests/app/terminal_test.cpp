// Nothing raw reaches a terminal: tarnvik-compile run on a pseudo-terminal
// with hostile files shows their control characters escaped and their text
// in the terminal's encoding, while a pipe gets the bytes as they are. And
// what the program tells of files: interrupted saves, names cut to a
// readable length, files too large.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/terminal_text.h"
#include "support/left_save.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(ForTerminalTest, ControlsAreEscapedAndTextConverted) {
  struct Case {
    std::string cp1252;
    TerminalCharset charset;
    std::string shown;
  };
  const Case cases[] = {
      {"Stra\xDF"
       "e\tx\r\n",
       TerminalCharset::kUtf8,
       "Stra\xC3\x9F"
       "e\tx\n"},
      {"Stra\xDF"
       "e",
       TerminalCharset::kLatin1,
       "Stra\xDF"
       "e"},
      {"\x1B]0;owned\x07\x1B[2J", TerminalCharset::kUtf8, "\\x1b]0;owned\\x07\\x1b[2J"},
      {"a\x7F"
       "b\x9D"
       "c\x81\x8D\x8F\x90",
       TerminalCharset::kUtf8, "a\\x7fb\\x9dc\\x81\\x8d\\x8f\\x90"},
      {"\xB7\x95\x80", TerminalCharset::kUtf8, "\xC2\xB7\xE2\x80\xA2\xE2\x82\xAC"},
      {"\xB7\x95\x80", TerminalCharset::kLatin1, "\xB7??"},
      {std::string("nul\0", 4), TerminalCharset::kUtf8, "nul\\x00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, ForTerminal(c.cp1252, c.charset)) << c.cp1252;
}

TEST(ForTerminalTest, TheLocaleNamesTheCharset) {
  EXPECT_EQ(TerminalCharset::kLatin1, TerminalCharsetOf("de_DE.ISO-8859-1"));
  EXPECT_EQ(TerminalCharset::kLatin1, TerminalCharsetOf("de_DE.iso88591@euro"));
  EXPECT_EQ(TerminalCharset::kUtf8, TerminalCharsetOf("de_DE.UTF-8"));
  EXPECT_EQ(TerminalCharset::kUtf8, TerminalCharsetOf("C"));
  EXPECT_EQ(TerminalCharset::kUtf8, TerminalCharsetOf(""));
}

struct ToolRun {
  int status = -1;
  std::string out;  // everything the terminal got (or standard output)
  std::string err;  // standard error, when not on the terminal
};

class TerminalTest : public ::testing::Test {
 protected:
  // The tool with standard output and error on a pseudo-terminal.
  ToolRun OnTerminal(const std::vector<std::string>& args) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return {};
    if (pid == 0) Exec(args);
    ToolRun run;
    char buffer[4096];
    for (;;) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) break;
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // EIO once the tool is gone
      run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
  }
  // The tool with standard output and error into files.
  ToolRun Piped(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::freopen(dir_.Path("out").c_str(), "wb", stdout);
      std::freopen(dir_.Path("err").c_str(), "wb", stderr);
      Exec(args);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempDir::Read(dir_.Path("out")),
            TempDir::Read(dir_.Path("err"))};
  }
  [[noreturn]] void Exec(const std::vector<std::string>& args) {
    std::vector<std::string> text{TARNVIK_COMPILE_PATH};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    TempDir::Write(dir_.Path(name), bytes);
    return dir_.Path(name);
  }

  TempDir dir_{"t7366-terminal"};
};

constexpr char kHostile[] =
    "\x1B]0;owned\x07\x1B[2J\x9B"
    "31m";

// A test set whose names and texts hold terminal commands, and a step that
// raises an error.
std::string HostileTestSet() {
  return std::string(
             "\"TARNVIK 7x50 GSM Tester File111126201: Set Stra\xDF"
             "e") +
         kHostile + "\"\r\n\"C\"\r\n\"Step" + kHostile +
         "\xB7"
         "00001\x95-60.0\xB7\xB7"
         "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95\"\r\n";
}

TEST_F(TerminalTest, HostileFilesReachATerminalEscaped) {
  const std::string input = Write("HOSTILE.CFG", HostileTestSet());
  const ToolRun check = OnTerminal({"--check", input});
  EXPECT_EQ(0, check.status) << check.out;
  EXPECT_NE(std::string::npos, check.out.find("Step\\x1b]0;owned\\x07\\x1b[2J")) << check.out;

  // Errors name the step; the plain script holds the texts.
  const ToolRun compiled = OnTerminal({"--plain", "-o", "-", input});
  EXPECT_EQ(1, compiled.status) << compiled.out;
  EXPECT_NE(std::string::npos, compiled.out.find("Stra\xC3\x9F"
                                                 "e"))
      << compiled.out;
  ASSERT_LE(Piped({input}).status, 1);
  const ToolRun decoded = OnTerminal({"--decode", dir_.Path("HOSTILE.DLD")});
  EXPECT_EQ(0, decoded.status);
  EXPECT_NE(std::string::npos, decoded.out.find("Stra\xC3\x9F"
                                                "e"))
      << decoded.out;

  for (const ToolRun* run : {&check, &compiled, &decoded}) {
    EXPECT_EQ(std::string::npos, run->out.find('\x1B')) << run->out;
    EXPECT_EQ(std::string::npos, run->out.find('\x07')) << run->out;
    EXPECT_EQ(std::string::npos, run->out.find("\xC2\x9B")) << run->out;
  }

  // Into a pipe or a file, the script's bytes are exactly its own.
  const ToolRun piped = Piped({"--plain", "-o", "-", input});
  EXPECT_NE(std::string::npos, piped.out.find(std::string("Stra\xDF"
                                                          "e") +
                                              kHostile));
  const ToolRun decoded_piped = Piped({"--decode", dir_.Path("HOSTILE.DLD")});
  EXPECT_EQ(piped.out, decoded_piped.out);
}

TEST_F(TerminalTest, NamesInMessagesAreCutToAReadableLength) {
  const std::string long_name(1 << 20, 'N');
  std::string bytes = HostileTestSet();
  bytes.replace(bytes.find("Step"), 4, long_name);
  const std::string input = Write("LONG.CFG", bytes);
  const ToolRun run = Piped({"--plain", "-o", dir_.Path("LONG.out"), input});
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.err.find("note: in test step \"" + std::string(200, 'N') + "...\" (CABLE group"))
      << run.err.substr(0, 400);
  EXPECT_LT(run.err.size(), 2000u);
  const ToolRun check = Piped({"--check", input});
  EXPECT_NE(std::string::npos, check.out.find("1. " + std::string(200, 'N') + "...\n"));
}

TEST_F(TerminalTest, AScriptFileOverTheLimitIsSaidToBeTooLarge) {
  const std::string path = dir_.Path("HUGE.DLD");
  TempDir::Write(path, "A\r\n");
  fs::resize_file(path, std::uintmax_t{300} << 20);
  const ToolRun run = Piped({"--decode", path});
  EXPECT_EQ(2, run.status);
  EXPECT_EQ("tarnvik-compile: " + path +
                " is too large for a script file: 300 MB (the limit is 256 MB)\n",
            run.err);
}

// A save of the test set or its script that was cut short is told before
// either is read or written over.
TEST_F(TerminalTest, InterruptedSavesOfTheInputAndOutputAreTold) {
  const std::string input = dir_.Path("SET.CFG");
  const std::string whole = TempDir::Read(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG");
  const std::string copy = test::LeaveInterruptedSave(input, whole, whole + "more", whole, 1);
  // The file is wholly old: nothing to tell, and the record is swept.
  ToolRun run = Piped({"--check", input});
  EXPECT_EQ("", run.err);
  EXPECT_FALSE(fs::exists(copy));

  std::string mixed = whole;
  mixed.replace(mixed.find("Final Cable Check"), 17, "Final Cable Chexx");
  const std::string input_copy = test::LeaveInterruptedSave(input, whole, "new", mixed, 2);
  const std::string dld = dir_.Path("SET.DLD");
  const std::string dld_copy = test::LeaveInterruptedSave(dld, "A\r\n", "new", "mixed", 3);
  run = Piped({"--plain", input});
  EXPECT_EQ(
      "tarnvik-compile: warning: The save of " + input +
          " was interrupted, so the file may be incomplete. Its previous version is kept in " +
          input_copy + ".\ntarnvik-compile: warning: The save of " + dld +
          " was interrupted, so the file may be incomplete. Its previous version is kept in " +
          dld_copy + ".\n",
      run.err);
  EXPECT_TRUE(fs::exists(input_copy)) << "the copies stay for the user";
  EXPECT_TRUE(fs::exists(dld_copy));
  // The script was written whole since: its record is done with, the input's
  // is told again.
  run = Piped({"--plain", input});
  EXPECT_EQ(
      "tarnvik-compile: warning: The save of " + input +
          " was interrupted, so the file may be incomplete. Its previous version is kept in " +
          input_copy + ".\n",
      run.err);
  EXPECT_TRUE(fs::exists(dld_copy));
}

}  // namespace
}  // namespace t7366
