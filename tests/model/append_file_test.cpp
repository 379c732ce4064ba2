// The growing file of a log: started empty without harm to a file that may
// not be written, appended to byte for byte, and what was appended kept
// through a full disk and a killed program.
#include "model/append_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::TempDir;

// Start reports success with an empty result, which ASSERT_FALSE checks, and an existing file is
// cut to nothing. The size is the number of bytes appended: 13 for the first line, 6 for the
// second and 0 for the empty one, 19 in all.
TEST(AppendFileTest, StartsEmptyAndKeepsEveryAppendInOrder) {
  TempDir dir("t7366-append");
  const std::string path = dir.Path("comm.log");
  TempDir::Write(path, "an old log\r\n");
  ::chmod(path.c_str(), 0640);
  AppendFile log;
  ASSERT_FALSE(log.Start(path));
  EXPECT_TRUE(log.is_open());
  EXPECT_EQ(path, log.path());
  EXPECT_EQ("", TempDir::Read(path)) << "a new log replaces the old one";
  EXPECT_EQ(0, log.Append("*** started\r\n"));
  // The explicit length of 6 keeps the NUL and the 0xFF byte; a plain literal would end the string
  // at the NUL.
  EXPECT_EQ(0, log.Append(std::string("OK\0\xFF\r\n", 6)));
  EXPECT_EQ(0, log.Append(""));
  EXPECT_EQ(19u, log.size());
  // On the system already, before any sync or close.
  EXPECT_EQ(std::string("*** started\r\nOK\0\xFF\r\n", 19), TempDir::Read(path));
  // Sync follows the same errno-style convention as Append: 0 on success.
  EXPECT_EQ(0, log.Sync());
  log.Close();
  EXPECT_FALSE(log.is_open());
  struct stat info {};
  ASSERT_EQ(0, ::stat(path.c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 0777u) << "the replaced file keeps its mode";
  // Once closed, the log refuses to append with EBADF rather than reopening the file.
  EXPECT_EQ(EBADF, log.Append("after close"));
}

TEST(AppendFileTest, WhatCannotBeALogIsRefusedAndLeftAsItWas) {
  TempDir dir("t7366-append");
  AppendFile log;
  // Each refusal names the path and the reason: a folder, a file that is not regular, or the
  // system's own error text when a parent folder is missing.
  EXPECT_EQ("Cannot write " + dir.str() + ": it is a folder", log.Start(dir.str()));
  EXPECT_EQ("Cannot write /dev/null: it is not a regular file", log.Start("/dev/null"));
  EXPECT_EQ("Cannot write " + dir.Path("no/such.log") + ": No such file or directory",
            log.Start(dir.Path("no/such.log")));
  // None of the refused starts leaves the log open.
  EXPECT_FALSE(log.is_open());

  // A file the user may not write keeps its content.
  const std::string kept = dir.Path("kept.log");
  TempDir::Write(kept, "keep me");
  ::chmod(kept.c_str(), 0444);
  // The child runs as another user because root would write a 0444 file regardless of its mode
  // bits.
  const test::ChildOutcome child = test::RunInChild(
      [&] {
        AppendFile other;
        // value_or turns a successful Start into visible text, so a log that wrongly started fails
        // the comparison below.
        return other.Start(kept).value_or("(started)");
      },
      {.as_other_user = true});
  ASSERT_TRUE(child.finished);
  EXPECT_EQ("Cannot write " + kept + ": Permission denied", child.text);
  EXPECT_EQ("keep me", TempDir::Read(kept));
}

TEST(AppendFileTest, AFullDiskStopsTheAppendAndKeepsWhatWasWritten) {
  TempDir dir("t7366-append");
  const std::string path = dir.Path("full.log");
  AppendFile log;
  ASSERT_FALSE(log.Start(path));
  constexpr std::size_t kRoom = 10;
  // The limiter gets the offset where a write starts and the bytes wanted, and returns how many
  // may go out, ending at 10. The first append at offset 0 wants 4 and gets 4. The second at
  // offset 4 wants 11 and gets 6, "56789A", then 0 at offset 10, which Append reports as ENOSPC.
  log.limiter = [](std::size_t offset, std::size_t wanted) {
    return offset >= kRoom ? 0 : std::min(wanted, kRoom - offset);
  };
  EXPECT_EQ(0, log.Append("1234"));
  EXPECT_EQ(ENOSPC, log.Append("56789ABCDEF"));
  EXPECT_EQ(10u, log.size());
  EXPECT_EQ("123456789A", TempDir::Read(path));
}

TEST(AppendFileTest, AKilledProgramLosesNothingItAppended) {
  TempDir dir("t7366-append");
  const std::string path = dir.Path("killed.log");
  // The child appends, then kills itself with SIGKILL with no Sync or Close, so only bytes Append
  // already handed to the system can reach the file. A failure before the kill exits with code 1
  // instead, which the parent's check does not accept.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AppendFile log;
    if (log.Start(path) || log.Append("line one\r\n") != 0 || log.Append("line two\r\n") != 0) {
      ::_exit(1);
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // Streaming status prints the raw wait status when the child exited rather than died of SIGKILL.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ("line one\r\nline two\r\n", TempDir::Read(path));
}

}  // namespace
}  // namespace t7366
