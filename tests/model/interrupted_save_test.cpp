// Saves written in place are recoverable: killed at random moments by real
// signals, they leave the file wholly old, wholly new, or a byte-identical
// copy of the old content that a record names; backups never give more
// access than the file; finished records are swept, interrupted ones told.
#include "model/interrupted_save.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/length_fields.h"
#include "support/child_process.h"
#include "support/data_home.h"
#include "support/left_save.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using test::PrivateDataHome;
using test::TempDir;

std::vector<std::string> Names(const std::string& folder, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(folder, none)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(extension)) names.push_back(entry.path().string());
  }
  return names;
}

TEST(LengthFieldsTest, AnyBytesReadBackExactly) {
  const std::string values[] = {
      "", "/t/x.CFG", "a\nb", std::string("nul\0inside", 10), "12:fake\n", std::string(70000, 'x')};
  std::string record;
  for (const std::string& value : values) AppendLengthField(record, value);
  std::string_view rest = record;
  for (const std::string& value : values) {
    const std::optional<std::string_view> field = TakeLengthField(rest);
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(value, *field);
  }
  EXPECT_TRUE(rest.empty());
  // Damaged fields are refused and leave the rest as it was.
  for (const std::string_view bad : {"5:abc\n", "x:abc\n", ":abc\n", "3:abcd", "3abc\n",
                                     "99999999999999999999999:a\n", "2:ab"}) {
    std::string_view damaged = bad;
    EXPECT_FALSE(TakeLengthField(damaged).has_value()) << bad;
    EXPECT_EQ(bad, damaged);
  }
  std::string large;
  AppendLengthField(large, std::string(11, 'x'));
  std::string_view over = large;
  EXPECT_FALSE(TakeLengthField(over, 10).has_value()) << "a field above the limit is refused";
}

TEST(SaveRecordTest, RoundTripsAndRefusesDamage) {
  SaveRecord record{"/t/odd\nname.CFG",
                    "/t/odd\nname.CFG.~t7366-0123456789abcdef.bak",
                    {12, 34},
                    ContentMark{56, 78}};
  const std::string bytes = SerializeSaveRecord(record);
  const std::optional<SaveRecord> read = ParseSaveRecord(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(record.target, read->target);
  EXPECT_EQ(record.backup, read->backup);
  EXPECT_EQ(record.new_content, read->new_content);
  EXPECT_EQ(record.old_content, read->old_content);
  record.old_content.reset();
  EXPECT_FALSE(ParseSaveRecord(SerializeSaveRecord(record))->old_content.has_value());
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(ParseSaveRecord(bytes.substr(0, cut)).has_value()) << cut;
  }
}

// Looks at saves as the user who made them: their data and temporary
// folders, their user id; all as it was again when it goes.
class LookingAs {
 public:
  LookingAs(uid_t user, const std::string& data, const std::string& temporary)
      : data_(::getenv("XDG_DATA_HOME")), had_temporary_(::getenv("TMPDIR") != nullptr) {
    if (had_temporary_) temporary_ = ::getenv("TMPDIR");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    if (user != 0 && ::seteuid(user) == 0) switched_ = true;
  }
  ~LookingAs() {
    if (switched_) (void)!::seteuid(0);
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    if (had_temporary_) {
      ::setenv("TMPDIR", temporary_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  LookingAs(const LookingAs&) = delete;
  LookingAs& operator=(const LookingAs&) = delete;

 private:
  std::string data_;
  bool had_temporary_;
  std::string temporary_;
  bool switched_ = false;
};

class InPlaceKillTest : public ::testing::Test {
 protected:
  // Saves `bytes` to `path` in a child process (as another user when
  // `as_user` is set), killed with SIGKILL after `delay` unless it ends.
  // With `cut_at`, the save kills itself when its write in place reaches
  // that offset, which leaves the file half old, half new.
  void SaveKilled(const std::string& path, const std::string& bytes,
                  std::chrono::microseconds delay, uid_t as_user, const std::string& data,
                  std::size_t cut_at = 0) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (as_user != 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(as_user) != 0 || ::setuid(as_user) != 0)) {
        ::_exit(3);
      }
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      ::setenv("TMPDIR", temporary_.c_str(), 1);
      WriteOptions options;
      if (cut_at > 0) {
        options.limiter = [cut_at](std::size_t offset, std::size_t wanted) {
          if (offset >= cut_at) ::kill(::getpid(), SIGKILL);
          return wanted;
        };
      }
      ::_exit(WriteFileSafely(path, bytes, options).ok() ? 0 : 1);
    }
    if (delay.count() > 0) {
      const timespec wait{0, static_cast<long>(delay.count()) * 1000};
      ::nanosleep(&wait, nullptr);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (delay.count() == 0 && cut_at == 0) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an unkilled save failed";
    }
  }

  // Kills saves of `path` at random moments over the time a whole save
  // takes, and checks each outcome.
  void KillAtRandom(const std::string& path, uid_t as_user, const std::string& data) {
    const std::string old_bytes = Bytes('o');
    const std::string new_bytes = Bytes('n');
    TempDir::Write(path, old_bytes);
    const auto start = std::chrono::steady_clock::now();
    SaveKilled(path, new_bytes, std::chrono::microseconds(0), as_user, data);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(new_bytes, TempDir::Read(path));
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> moment(1, std::max<long>(whole.count() * 12 / 10, 2));
    int mixed = 0;
    for (int run = 0; run < 14; ++run) {
      SCOPED_TRACE(run);
      TempDir::Write(path, old_bytes);  // in place: the links stay
      // The first two are killed in the middle of the write itself.
      const std::size_t cut_at = run < 2 ? (std::size_t{1} << 20) * (run + 1) : 0;
      SaveKilled(path, new_bytes, std::chrono::microseconds(cut_at > 0 ? 0 : moment(random)),
                 as_user, data, cut_at);
      // As the user who saved would look.
      const LookingAs looking(as_user, data, temporary_);
      const std::string now = TempDir::Read(path);
      const std::vector<InterruptedSave> told = FindInterruptedSaves(path);
      if (now == old_bytes || now == new_bytes) {
        EXPECT_TRUE(told.empty()) << "a whole file needs no telling";
      } else {
        ++mixed;
        ASSERT_EQ(1u, told.size()) << "a mixed file is told of";
        EXPECT_EQ(old_bytes, TempDir::Read(told[0].backup)) << "the copy is the old content";
        EXPECT_TRUE(PutPreviousVersionBack(told[0]).ok());
        EXPECT_EQ(old_bytes, TempDir::Read(path));
      }
      // Whatever the kill left, nothing is told twice and no copy stays for
      // a file that is whole.
      EXPECT_TRUE(FindInterruptedSaves(path).empty());
    }
    EXPECT_GE(mixed, 2);
  }

  static std::string Bytes(char fill) {
    std::string bytes(3u << 20, fill);  // three chunks
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i >> 12);
    return bytes;
  }

  TempDir dir_{"t7366-inplace"};
  std::string temporary_ = dir_.Path("temporary");
};

TEST_F(InPlaceKillTest, HardLinkedFileKilledAtRandomMoments) {
  const std::string path = dir_.Path("x.CFG");
  TempDir::Write(path, "");
  fs::create_hard_link(path, dir_.Path("y.CFG"));
  KillAtRandom(path, 0, getenv("XDG_DATA_HOME"));
  EXPECT_EQ(2u, fs::hard_link_count(path));
  // Beside the file: nothing but the two names.
  EXPECT_EQ(2u, std::distance(fs::directory_iterator(dir_.str()), fs::directory_iterator()));
}

TEST_F(InPlaceKillTest, AnotherUsersFileInAReadOnlyFolderKilledAtRandomMoments) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to set up another user's files";
  const std::string folder = dir_.Path("locked");
  const std::string data = dir_.Path("data");
  fs::create_directories(folder);
  fs::create_directories(data);
  ::chown(data.c_str(), test::kOtherUser, test::kOtherUser);
  const std::string path = folder + "/x.CFG";
  TempDir::Write(path, "");
  ::chown(path.c_str(), test::kOtherUser, test::kOtherUser);
  ::chmod(folder.c_str(), 0755);  // the other user may not write it
  KillAtRandom(path, test::kOtherUser, data);
  // The copies went to the user's data folder, and none is left.
  EXPECT_TRUE(fs::is_directory(data + "/tarnvik-7366/backups"));
  EXPECT_TRUE(Names(data + "/tarnvik-7366/backups", ".bak").empty());
  EXPECT_TRUE(Names(folder, ".bak").empty());

  // Where the data folder cannot be made, the copies go to a folder of the
  // user's own among the temporary files.
  fs::create_directories(temporary_);
  ::chmod(temporary_.c_str(), 01777);
  KillAtRandom(path, test::kOtherUser, folder + "/no-data");
  EXPECT_TRUE(fs::is_directory(temporary_ + "/tarnvik-7366-" + std::to_string(test::kOtherUser) +
                               "/backups"));
}

// A backup gives no more access than the file: a file whose owner and group
// the writer cannot give keeps its copy to the writer alone.
TEST(BackupTest, CopyOfAFileWhoseOwnerCannotBeGivenIsPrivate) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to set up another user's files";
  TempDir dir("t7366-backup-mode");
  const std::string folder = dir.Path("shared");
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 01777);
  const std::string path = folder + "/x.CFG";
  TempDir::Write(path, "old content");
  constexpr gid_t kUsers = 100;
  ::chown(path.c_str(), 0, kUsers);
  ::chmod(path.c_str(), 0660);
  int fds[2];
  ASSERT_EQ(0, ::pipe(fds));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    const gid_t groups[] = {kUsers};
    if (::setgroups(1, groups) != 0 || ::setgid(test::kOtherUser) != 0 ||
        ::setuid(test::kOtherUser) != 0) {
      ::_exit(3);
    }
    ::setenv("XDG_DATA_HOME", (folder + "/no-data").c_str(), 1);
    ::setenv("TMPDIR", (folder + "/no-temporary").c_str(), 1);
    WriteOptions options;
    // Looks at the copy while the file is written.
    options.limiter = [&](std::size_t, std::size_t wanted) {
      std::string report;
      for (const std::string& backup : Names(folder, ".bak")) {
        struct stat info {};
        ::stat(backup.c_str(), &info);
        report += std::to_string(info.st_mode & 07777) + " " + std::to_string(info.st_uid) + " " +
                  std::to_string(info.st_gid) + ";";
      }
      (void)!::write(fds[1], report.data(), report.size());
      return wanted;
    };
    ::_exit(WriteFileSafely(path, "new content", options).ok() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string seen;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(std::to_string(0600) + " " + std::to_string(test::kOtherUser) + " " +
                std::to_string(test::kOtherUser) + ";",
            seen);
  EXPECT_EQ("new content", TempDir::Read(path));
  EXPECT_TRUE(Names(folder, ".bak").empty()) << "a finished save removes its copy";
}

// Records left behind, made by hand as a killed save would leave them.
class LeftRecordTest : public ::testing::Test {
 protected:
  std::string Leave(const std::string& target, const std::string& old_bytes,
                    const std::string& new_bytes, const std::string& now, bool old_mark = true) {
    return test::LeaveInterruptedSave(target, old_bytes, new_bytes, now, counter_++, old_mark);
  }

  int counter_ = 0;
  TempDir dir_{"t7366-records"};
};

TEST_F(LeftRecordTest, OnlyMixedFilesAreToldAndFinishedRecordsAreSwept) {
  const std::string old_bytes = "old old old";
  const std::string new_bytes = "new new new new";
  const std::string mixed = dir_.Path("mixed.CFG");
  const std::string mixed_copy = Leave(mixed, old_bytes, new_bytes, "new new old");
  const std::string done = Leave(dir_.Path("done.CFG"), old_bytes, new_bytes, new_bytes);
  const std::string untouched = Leave(dir_.Path("old.CFG"), old_bytes, new_bytes, old_bytes);
  const std::string half_copy =
      Leave(dir_.Path("half.CFG"), "old", new_bytes, "new new old", false);

  const std::vector<InterruptedSave> all = FindAllInterruptedSaves();
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(mixed, all[0].target);
  EXPECT_EQ(mixed_copy, all[0].backup);
  EXPECT_EQ(
      "The save of " + mixed +
          " was interrupted, so the file may be incomplete. Its previous version is kept in " +
          mixed_copy + ".",
      InterruptedSaveMessage(all[0]));
  for (const std::string& swept : {done, untouched, half_copy}) {
    EXPECT_FALSE(TempDir::Exists(swept)) << swept;
  }
  EXPECT_EQ(1u, Names(PrivateDataHome::BackupFolder(), ".rec").size());
  EXPECT_EQ("new new old", TempDir::Read(mixed)) << "nothing is put back unasked";

  // Found by its own path too, through a link and a relative path.
  fs::create_symlink(mixed, dir_.Path("link.CFG"));
  EXPECT_EQ(1u, FindInterruptedSaves(dir_.Path("link.CFG")).size());
  const fs::path here = fs::current_path();
  fs::current_path(dir_.str());
  EXPECT_EQ(1u, FindInterruptedSaves("mixed.CFG").size());
  fs::current_path(here);
  EXPECT_TRUE(FindInterruptedSaves(dir_.Path("other.CFG")).empty());

  // Kept as it is: the record goes, the copy stays where the user was told.
  KeepCurrentVersion(all[0]);
  EXPECT_TRUE(FindAllInterruptedSaves().empty());
  EXPECT_EQ(old_bytes, TempDir::Read(mixed_copy));
}

TEST_F(LeftRecordTest, PuttingThePreviousVersionBack) {
  const std::string path = dir_.Path("x.CFG");
  const std::string copy = Leave(path, "old", "new!", "nld");
  const std::vector<InterruptedSave> told = FindInterruptedSaves(path);
  ASSERT_EQ(1u, told.size());
  ASSERT_TRUE(PutPreviousVersionBack(told[0]).ok());
  EXPECT_EQ("old", TempDir::Read(path));
  EXPECT_FALSE(TempDir::Exists(copy));
  EXPECT_TRUE(FindAllInterruptedSaves().empty());

  // A copy that went missing meanwhile: said, and nothing changes.
  const std::string second = Leave(path, "old", "new!", "nld");
  const std::vector<InterruptedSave> again = FindInterruptedSaves(path);
  ASSERT_EQ(1u, again.size());
  fs::remove(second);
  EXPECT_EQ("The previous version of " + path + " is no longer in " + second,
            PutPreviousVersionBack(again[0]).error.value_or(""));
  EXPECT_EQ("nld", TempDir::Read(path));
}

// A save that finds the record of an earlier one in its folder sweeps it
// when it is finished, and leaves an interrupted one.
TEST_F(LeftRecordTest, SavesSweepFinishedRecordsBesideThem) {
  const std::string folder = dir_.str();
  const std::string finished = dir_.Path("a.CFG");
  // Beside the file this time, as where the backup folder cannot be made.
  const std::string name = "a.CFG.~t7366-00000000000000aa";
  TempDir::Write(finished, "new");
  TempDir::Write(folder + "/" + name + ".bak", "old");
  TempDir::Write(folder + "/" + name + ".rec",
                 SerializeSaveRecord({finished,
                                      folder + "/" + name + ".bak",
                                      {3, ContentHash("new")},
                                      ContentMark{3, ContentHash("old")}}));
  const std::string kept = "b.CFG.~t7366-00000000000000bb";
  TempDir::Write(dir_.Path("b.CFG"), "mix");
  TempDir::Write(folder + "/" + kept + ".bak", "old");
  TempDir::Write(folder + "/" + kept + ".rec",
                 SerializeSaveRecord({dir_.Path("b.CFG"),
                                      folder + "/" + kept + ".bak",
                                      {3, ContentHash("new")},
                                      ContentMark{3, ContentHash("old")}}));
  ASSERT_TRUE(WriteFileSafely(dir_.Path("c.CFG"), "c").ok());
  EXPECT_FALSE(TempDir::Exists(folder + "/" + name + ".bak"));
  EXPECT_FALSE(TempDir::Exists(folder + "/" + name + ".rec"));
  EXPECT_TRUE(TempDir::Exists(folder + "/" + kept + ".bak"));
  EXPECT_EQ(1u, FindInterruptedSaves(dir_.Path("b.CFG")).size());
}

// A record whose save is still running (its copy locked) is left alone.
TEST_F(LeftRecordTest, RunningSavesAreNotJudged) {
  const std::string path = dir_.Path("x.CFG");
  const std::string copy = Leave(path, "old", "new", "old", false);
  const int held = ::open(copy.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, ::flock(held, LOCK_EX));
  EXPECT_TRUE(FindInterruptedSaves(path).empty());
  EXPECT_TRUE(TempDir::Exists(copy)) << "a running save's copy stays";
  ::close(held);
  EXPECT_TRUE(FindInterruptedSaves(path).empty());
  EXPECT_FALSE(TempDir::Exists(copy)) << "swept once its save is gone";
}

}  // namespace
}  // namespace t7366
