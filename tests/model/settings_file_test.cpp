/*
 * Exercises the settings file reader and writer. ParseSettingsBytes decodes a quoted header of
 * magic, single digits for port, baud index, system and model, three MCC and two MNC digits and
 * free text after ": ", followed by step template lines. ReadSettingsFile and WriteSettingsFile
 * apply this to ZA7V50.INI in a given directory. A write takes its new header from a TestSetState,
 * keeps the old free text and templates, and goes through the temporary "Standard.$$$". On any
 * failure the old file must stay whole, with no temporary left behind. Later tests cover links and
 * folders in the way, an unreadable file, two processes saving at once, and a temporary locked by
 * another process.
 */
#include "model/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/literals.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::TempDir;
using test::W;

// Wraps a value as one quoted line ending in CRLF, the form the reader accepts for both the header
// and the templates.
std::string Line(const std::string& value) {
  return "\"" + value + "\"\r\n";
}

// The magic that must open the header; the setting digits follow it directly, with no blank
// between.
const std::string kHeader = "TARNVIK 7x50 GSM Tester File";

// The header digits "2363262" plus "07" read as port 2, baud index 3, system 6, model 3, MCC 262
// and MNC 7. Each kept template gets five tabs after its caption. The "x" line is not kept, and
// the menu lists every template except the first.
TEST(SettingsParseTest, HeaderFieldsAndTemplates) {
  const std::string bytes = Line(kHeader + "2363262" + "07: free text") + Line(W("New Test·•••")) +
                            Line("x") + Line(W("Call A·1•-60.0·········•")) +
                            Line(W("Release·0001•"));
  const SettingsReadResult result = ParseSettingsBytes(bytes);
  ASSERT_FALSE(result.error);
  EXPECT_EQ(2, result.data.com_port);
  EXPECT_EQ(3, result.data.baud_rate_index);
  EXPECT_EQ(6, result.data.system);
  EXPECT_EQ(3, result.data.model);
  EXPECT_EQ(262, result.data.mcc);
  EXPECT_EQ(7, result.data.mnc);
  const std::vector<std::string> templates = {W("New Test\t\t\t\t\t·•••"),
                                              W("Call A\t\t\t\t\t·1•-60.0·········•"),
                                              W("Release\t\t\t\t\t·0001•")};
  EXPECT_EQ(templates, result.data.templates);
  EXPECT_EQ((std::vector<std::string>{"Call A", "Release"}), result.data.menu_captions);
}

// The unquoted third line is still read as a template. Its double quotes come back as apostrophes
// in both the template and its menu caption.
TEST(SettingsParseTest, UnquotedTemplateLineHoldsNoDoubleQuote) {
  const SettingsReadResult result = ParseSettingsBytes(
      Line(kHeader + "1111262" + "01: ") + Line(W("New Test·•••")) + W("Say \"hi\"·•••\r\n"));
  ASSERT_FALSE(result.error);
  EXPECT_EQ(W("Say 'hi'\t\t\t\t\t·•••"), result.data.templates.at(1));
  EXPECT_EQ((std::vector<std::string>{"Say 'hi'"}), result.data.menu_captions);
}

TEST(SettingsParseTest, ShortHeaderReadsDefaultsLikeTheTestSetReader) {
  // ": " right after the system digit: no model, MCC or MNC fields.
  const SettingsReadResult result = ParseSettingsBytes(Line(kHeader + "410: x"));
  ASSERT_FALSE(result.error);
  // When ": " follows the third digit, port is 4 and baud index 1. Model, MCC and MNC fall back to
  // 0, 1 and 1.
  EXPECT_EQ(4, result.data.com_port);
  EXPECT_EQ(1, result.data.baud_rate_index);
  EXPECT_EQ(1, result.data.system);  // 0 reads as 1
  EXPECT_EQ(0, result.data.model);
  EXPECT_EQ(1, result.data.mcc);
  EXPECT_EQ(1, result.data.mnc);
  EXPECT_TRUE(result.data.templates.empty());
}

TEST(SettingsParseTest, HeaderWithoutColonReadsLeniently) {
  // No ": ": port, baud rate and system are read, model 0, MCC and MNC 1,
  // and the templates are kept.
  const SettingsReadResult result =
      ParseSettingsBytes(Line(kHeader + "3251262" + "07 bench") + Line(W("New Test·•••")) +
                         Line(W("Call·1•·········•")));
  ASSERT_FALSE(result.error) << *result.error;
  // The model digit 1 and MCC 262 are present in the text but not taken: without ": " only the
  // first three digits are read.
  EXPECT_EQ(3, result.data.com_port);
  EXPECT_EQ(2, result.data.baud_rate_index);
  EXPECT_EQ(5, result.data.system);
  EXPECT_EQ(0, result.data.model);
  EXPECT_EQ(1, result.data.mcc);
  EXPECT_EQ(1, result.data.mnc);
  EXPECT_EQ(2u, result.data.templates.size());
  EXPECT_EQ((std::vector<std::string>{"Call"}), result.data.menu_captions);
}

// An unreadable digit is not an error; the fields stay unset rather than taking a default.
TEST(SettingsParseTest, UnreadableDigitsKeepTheCallersValues) {
  const SettingsReadResult result = ParseSettingsBytes(Line(kHeader + "x: "));
  ASSERT_FALSE(result.error);
  EXPECT_FALSE(result.data.com_port);
  EXPECT_FALSE(result.data.baud_rate_index);
  EXPECT_FALSE(result.data.system);
}

// One damaged file: a label for the trace, its bytes, and how many templates the result still
// holds despite the error.
struct DamagedCase {
  const char* what;
  std::string bytes;
  int templates_kept;
};

TEST(SettingsParseTest, DamagedFilesAreDestroyedAndKeepWhatWasRead) {
  // 22 template lines, T0 to T21. The reader keeps at most 21 of them, so the 22nd makes it report
  // damage while keeping T0 to T20.
  std::string many = Line(kHeader + "1111262" + "01: ");
  for (int i = 0; i < 22; ++i) many += Line(W("T" + std::to_string(i) + "·•••"));
  // Among the digits these tests use, port 0 and 5, baud 4, system 9 and model 5 are refused. A
  // missing or misspelled magic, or an empty file, counts as damage too.
  const std::vector<DamagedCase> cases = {
      {"no magic", Line("TARNVIK 7x50 GSM Tester Fil 1111262: "), 0},
      {"empty file", "", 0},
      {"port 0", Line(kHeader + "0111262" + "01: "), 0},
      {"port 5", Line(kHeader + "5111262" + "01: "), 0},
      {"baud 4", Line(kHeader + "1411262" + "01: "), 0},
      {"system 9", Line(kHeader + "1191262" + "01: "), 0},
      {"model 5", Line(kHeader + "1115262" + "01: "), 0},
      {"template without dot", Line(kHeader + "1111262" + "01: ") + Line(W("A·•••")) + Line("AB"),
       1},
      {"22 templates", many, 21},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsReadResult result = ParseSettingsBytes(c.bytes);
    // Every kind of damage gives this one message, whatever the cause.
    EXPECT_EQ("File ZA7V50.INI is destroyed", result.error.value_or(""));
    EXPECT_EQ(c.templates_kept, static_cast<int>(result.data.templates.size()));
  }
  // The 21st template stays the one its menu entry names.
  const SettingsReadResult full = ParseSettingsBytes(many);
  EXPECT_EQ(W("T20\t\t\t\t\t·•••"), full.data.templates.back());
  EXPECT_EQ("T20", full.data.menu_captions.back());
}

// The header digits are read in order and reading stops at the first bad one. Port 3 is kept, baud
// 9 is refused, and baud and system stay unset.
TEST(SettingsParseTest, BaudFaultKeepsThePortReadBeforeIt) {
  const SettingsReadResult result = ParseSettingsBytes(Line(kHeader + "3911262" + "01: "));
  EXPECT_TRUE(result.error);
  EXPECT_EQ(3, result.data.com_port);
  EXPECT_FALSE(result.data.baud_rate_index);
  EXPECT_FALSE(result.data.system);
}

// A second magic is accepted as well. Here baud digit 0 passes, system is 2 and the model digit 1
// is read.
TEST(SettingsParseTest, LegacyMagicIsRead) {
  const SettingsReadResult result =
      ParseSettingsBytes(Line("KESTRAN 6903 GSM Tester File" + std::string("2021262") + "01: "));
  ASSERT_FALSE(result.error);
  EXPECT_EQ(2, result.data.system);
  EXPECT_EQ(1, result.data.model);
}

// Each test gets its own temporary directory. Ini and Temp name the settings file and the
// rewrite's temporary inside it.
class SettingsFileTest : public ::testing::Test {
 protected:
  TempDir dir_{"t7366-settings"};
  std::string Ini() const { return dir_.Path("ZA7V50.INI"); }
  std::string Temp() const { return dir_.Path("Standard.$$$"); }
};

TEST_F(SettingsFileTest, MissingFileMessageNamesTheDirectory) {
  const SettingsReadResult result = ReadSettingsFile(dir_.str());
  EXPECT_EQ("File ZA7V50.INI must be in Directory " + dir_.str(), result.error.value_or(""));
}

// The new header "3284001" plus "99" is port 3, baud 2, system 8, model 4, MCC 1 padded to three
// digits and MNC 99. The free text after ": " and every template line are copied byte for byte.
TEST_F(SettingsFileTest, RewriteKeepsFreeTextAndTemplatesAndTakesNewHeader) {
  const std::string old = Line(kHeader + "1111262" + "01: my tester, bench 2") +
                          Line(W("New Test·•••")) + Line(W("Call·1•,comma·········•"));
  TempDir::Write(Ini(), old);
  TestSetState values;
  values.com_port = 3;
  values.baud_rate_index = 2;
  values.system = 8;
  values.model = 4;
  values.mcc = 1;
  values.mnc = 99;
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), values).error);
  EXPECT_EQ(Line(kHeader + "3284001" + "99: my tester, bench 2") + Line(W("New Test·•••")) +
                Line(W("Call·1•,comma·········•")),
            TempDir::Read(Ini()));
  EXPECT_FALSE(TempDir::Exists(Temp()));
}

// An empty file has nothing to keep, so only a header is written. A default TestSetState writes
// "1110000" and "00", with empty free text.
TEST_F(SettingsFileTest, FileEmptiedSinceTheStartGetsAHeaderOnly) {
  TempDir::Write(Ini(), "");
  TestSetState values;
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), values).error);
  EXPECT_EQ(Line(kHeader + "1110000" + "00: "), TempDir::Read(Ini()));
}

TEST_F(SettingsFileTest, FailedRewriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string old = Line(kHeader + "1111262" + "01: ") + Line(W("New Test·•••"));
  TempDir::Write(Ini(), old);
  TestSetState values;
  values.baud_rate_index = 2;
  // A full disk is said as such, not as a protected file.
  const std::string warning = "WARNING: Cannot write " + Ini() + ": No space left on device!";
  // Each limit cuts the write at a different point: before the first byte, after one byte, inside
  // the header, and one byte short of the whole file.
  for (std::size_t allowed : {std::size_t{0}, std::size_t{1}, std::size_t{40}, old.size() - 1}) {
    SCOPED_TRACE(allowed);
    // Each request at an offset gets at most the bytes left below allowed. With allowed 40, a
    // request for 100 bytes at offset 0 gets 40 and the next at offset 40 gets 0. The writer
    // reports that short write as a full disk.
    const WriteLimiter limiter = [allowed](std::size_t offset, std::size_t wanted) {
      return offset >= allowed ? 0 : std::min(wanted, allowed - offset);
    };
    EXPECT_EQ(warning, WriteSettingsFile(dir_.str(), values, limiter).error.value_or(""));
    EXPECT_EQ(old, TempDir::Read(Ini()));
    EXPECT_FALSE(TempDir::Exists(Temp()));
  }
}

// A folder on the temporary's name cannot be removed, so the write gives up before touching the
// settings file and leaves the folder as it was.
TEST_F(SettingsFileTest, TemporaryNameTakenByAFolderLeavesTheOldFile) {
  const std::string old = Line(kHeader + "1111262" + "01: ");
  TempDir::Write(Ini(), old);
  std::filesystem::create_directory(Temp());
  EXPECT_EQ(
      "WARNING: Cannot write " + Ini() + ": " + Temp() + " is in the way and cannot be removed!",
      WriteSettingsFile(dir_.str(), TestSetState{}).error.value_or(""));
  EXPECT_EQ(old, TempDir::Read(Ini()));
  EXPECT_TRUE(std::filesystem::is_directory(Temp()));
}

// A missing folder and a missing file both give the write-protected warning, and the writer does
// not create the file.
TEST_F(SettingsFileTest, MissingFolderOrFileGivesTheWarning) {
  const std::string gone = dir_.Path("no-such-folder");
  EXPECT_EQ("WARNING: File " + gone + "/ZA7V50.INI is write protected or not available!",
            WriteSettingsFile(gone, TestSetState{}).error.value_or(""));
  EXPECT_EQ("WARNING: File " + Ini() + " is write protected or not available!",
            WriteSettingsFile(dir_.str(), TestSetState{}).error.value_or(""));
  EXPECT_FALSE(TempDir::Exists(Ini()));
}

// Whatever the reader accepts is written back so that it reads the same.
TEST_F(SettingsFileTest, RewrittenFileReadsAsTheOldOneDid) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case is a form the reader accepts away from the plain quoted layout. The forms are double
  // quotes inside unquoted lines, values split by commas and blanks with an unclosed quote, and a
  // header with no ": ".
  const Case cases[] = {
      {"unquoted template with a double quote",
       Line(kHeader + "1111262" + "01: x") + Line(W("New Test·•••")) + W("Say \"hi\"·•••\r\n")},
      {"unquoted header with a double quote in its free text",
       kHeader + "1111262" + "01: my \"bench\"\r\n" + Line(W("New Test·•••"))},
      {"values after commas, blanks and an unclosed quote",
       kHeader + "1111262" + "01: a,  " + W("Two·•••  ,\"Three·1•\r\nrest")},
      {"header without \": \"", Line(kHeader + "2131262" + "01") + Line(W("New Test·•••"))},
  };
  // The same bytes are parsed before the rewrite and read back from disk after it. Templates and
  // captions must match, and the port must be the new one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsReadResult before = ParseSettingsBytes(c.bytes);
    ASSERT_FALSE(before.error) << *before.error;
    TempDir::Write(Ini(), c.bytes);
    TestSetState values;
    values.com_port = 4;
    EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), values).error);
    const SettingsReadResult after = ReadSettingsFile(dir_.str());
    ASSERT_FALSE(after.error) << *after.error;
    EXPECT_EQ(before.data.templates, after.data.templates);
    EXPECT_EQ(before.data.menu_captions, after.data.menu_captions);
    EXPECT_EQ(4, after.data.com_port);
  }
  // The free text is kept (its double quotes as apostrophes); a header
  // without ": " has none.
  TempDir::Write(Ini(), kHeader + "1111262" + "01: my \"bench\", 2\r\n");
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), TestSetState{}).error);
  // The comma ends the unquoted free text. The "2" after it becomes a value of its own and is
  // written back as a separate quoted line.
  EXPECT_EQ(Line(kHeader + "1110000" + "00: my 'bench'") + Line("2"), TempDir::Read(Ini()));
  TempDir::Write(Ini(), Line(kHeader + "2131262" + "01"));
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), TestSetState{}).error);
  // A header without ": " has no free text, so the rewrite writes an empty one after the new ": ".
  EXPECT_EQ(Line(kHeader + "1110000" + "00: "), TempDir::Read(Ini()));
}

// "Standard.$$$" is created afresh: a stale file of a crash is removed, but
// a link there is never followed and nothing but a regular file is removed.
TEST_F(SettingsFileTest, TemporaryFileIsCreatedExclusivelyAndNeverThroughALink) {
  const std::string old = Line(kHeader + "1111262" + "01: ") + Line(W("New Test·•••"));
  TestSetState values;
  values.baud_rate_index = 3;
  // The expected bytes come from the old bytes and the values alone, without touching the disk.
  const std::string written = RewriteSettingsBytes(old, values);

  TempDir::Write(Ini(), old);
  // A leftover temporary that is a regular file is removed and the write goes ahead.
  TempDir::Write(Temp(), "stale content of an interrupted rewrite");
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), values).error);
  EXPECT_EQ(written, TempDir::Read(Ini()));
  EXPECT_FALSE(TempDir::Exists(Temp()));

  const std::string victim = dir_.Path("victim");
  TempDir::Write(victim, "not to be touched");
  TempDir::Write(Ini(), old);
  // A link on the temporary's name is neither followed nor removed. The victim keeps its text, the
  // link stays, and the settings file is unchanged.
  std::filesystem::create_symlink(victim, Temp());
  EXPECT_EQ(
      "WARNING: Cannot write " + Ini() + ": " + Temp() + " is in the way and cannot be removed!",
      WriteSettingsFile(dir_.str(), values).error.value_or(""));
  EXPECT_EQ("not to be touched", TempDir::Read(victim));
  EXPECT_TRUE(std::filesystem::is_symlink(Temp()));
  EXPECT_EQ(old, TempDir::Read(Ini()));
}

TEST_F(SettingsFileTest, LinkedSettingsFileIsRewrittenWhereItIs) {
  const std::string old = Line(kHeader + "1111262" + "01: ") + Line(W("New Test·•••"));
  std::filesystem::create_directories(dir_.Path("shared"));
  const std::string real = dir_.Path("shared/ZA7V50.INI");
  TempDir::Write(real, old);
  // The link is relative to the settings directory. The writer rewrites the file it points to and
  // keeps the link itself, leaving no temporary beside either.
  std::filesystem::create_symlink("shared/ZA7V50.INI", Ini());
  TestSetState values;
  values.com_port = 2;
  EXPECT_EQ(std::nullopt, WriteSettingsFile(dir_.str(), values).error);
  EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
  EXPECT_EQ(RewriteSettingsBytes(old, values), TempDir::Read(real));
  EXPECT_FALSE(TempDir::Exists(dir_.Path("shared/Standard.$$$")));
  EXPECT_FALSE(TempDir::Exists(Temp()));
}

// A settings file that is there but cannot be read is not called missing.
TEST_F(SettingsFileTest, UnreadableFileSaysWhy) {
  // A folder on the settings file's name gets its own message instead of being reported as
  // missing.
  std::filesystem::create_directories(Ini());
  EXPECT_EQ(Ini() + " is a folder, not a settings file",
            ReadSettingsFile(dir_.str()).error.value_or(""));
  std::filesystem::remove(Ini());
  TempDir::Write(Ini(), Line(kHeader + "1111262" + "01: "));
  ::chmod(Ini().c_str(), 0);
  // Mode 0 does not stop a process with root rights, so the read runs in a child with
  // as_other_user set. The child's message comes back as outcome.text.
  const test::ChildOutcome outcome = test::RunInChild(
      [&] { return ReadSettingsFile(dir_.str()).error.value_or(""); }, {.as_other_user = true});
  EXPECT_EQ("Cannot read " + Ini() + ": Permission denied", outcome.text);
}

// Two programs rewriting the settings at once: one at a time holds the
// temporary, so every save succeeds and a reader alongside always finds a
// whole file.
TEST_F(SettingsFileTest, TwoProgramsSavingAtOnceLoseNothing) {
  // Twenty templates, so a read that catches the file half written finds fewer than 20 or an error
  // and counts as broken.
  std::string templates;
  for (int i = 0; i < 20; ++i) templates += Line(W("Template " + std::to_string(i) + "·•••"));
  const std::string old = Line(kHeader + "1111262" + "01: shared") + templates;
  TempDir::Write(Ini(), old);
  // For a given port, builds a task that saves 150 times and returns the error texts joined by
  // newlines. The result is empty if every save worked.
  const auto saver = [&](int port) {
    return [&, port] {
      std::string failures;
      for (int i = 0; i < 150; ++i) {
        TestSetState values;
        values.com_port = port;
        if (const FileResult saved = WriteSettingsFile(dir_.str(), values); !saved.ok()) {
          failures += *saved.error + "\n";
        }
      }
      return failures;
    };
  };
  std::vector<pid_t> savers;
  std::vector<int> pipes;
  // Each saver runs in a forked child that sends its failure text back through a pipe before
  // exiting. The parent keeps only the read ends.
  for (const int port : {2, 3}) {
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      const std::string text = saver(port)();
      (void)!::write(fds[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(fds[1]);
    savers.push_back(pid);
    pipes.push_back(fds[0]);
  }
  // Reads alongside until both are done.
  int reads = 0;
  int broken = 0;
  // Reads repeatedly until neither child is still running. waitpid with WNOHANG returns 0 only
  // while a child has not yet exited.
  for (bool running = true; running;) {
    const SettingsReadResult read = ReadSettingsFile(dir_.str());
    ++reads;
    if (read.error || read.data.templates.size() != 20) ++broken;
    running = false;
    for (const pid_t pid : savers) running = running || ::waitpid(pid, nullptr, WNOHANG) == 0;
  }
  // Each pipe is drained to end of file, which comes once its child has written and exited. Any
  // text there is a failed save.
  for (const int fd : pipes) {
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) failures.append(buffer, n);
    ::close(fd);
    EXPECT_EQ("", failures);
  }
  EXPECT_EQ(0, broken) << "of " << reads << " reads";
  EXPECT_FALSE(TempDir::Exists(Temp()));
  EXPECT_EQ(20u, ReadSettingsFile(dir_.str()).data.templates.size());
}

// A temporary that a running program holds is never taken from it; one that
// a killed program left is taken over.
TEST_F(SettingsFileTest, HeldTemporaryIsWaitedForAndALeftOneTakenOver) {
  const std::string old = Line(kHeader + "1111262" + "01: x") + Line(W("New Test·•••"));
  TempDir::Write(Ini(), old);
  TempDir::Write(Temp(), "left by a killed program");
  // A temporary that no process has locked is taken over and removed by the next save.
  ASSERT_TRUE(WriteSettingsFile(dir_.str(), TestSetState{}).ok());
  EXPECT_FALSE(TempDir::Exists(Temp()));

  TempDir::Write(Temp(), "half written");
  const int held = ::open(Temp().c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, ::flock(held, LOCK_EX));
  // The parent holds an exclusive flock on the temporary. The child's save must wait for that lock
  // rather than replace the held file.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(held);  // the lock stays the parent's
    TestSetState values;
    values.com_port = 4;
    ::_exit(WriteSettingsFile(dir_.str(), values).ok() ? 0 : 1);
  }
  ::usleep(300 * 1000);
  // After 300 ms the child is still waiting and the held file is untouched. Closing the parent's
  // descriptor releases the lock, and the child then finishes with port 4.
  EXPECT_EQ(0, ::waitpid(pid, nullptr, WNOHANG)) << "it waits for the holder";
  EXPECT_EQ("half written", TempDir::Read(Temp())) << "the holder's file is untouched";
  ::close(held);
  int status = 0;
  ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(4, ReadSettingsFile(dir_.str()).data.com_port.value_or(0));
  EXPECT_FALSE(TempDir::Exists(Temp()));
}

}  // namespace
}  // namespace t7366
