/*
 * Tests WriteFileSafely, which writes bytes to a path, and ReadTestSetFile, which reads a test set
 * file in with size and row limits. Each save test runs twice through the SavePathTest parameter,
 * once with an unnamed temporary file and once with a randomly named one. The checks compare the
 * folder's entries before and after through Tree, and the target's bytes, mode, owner and links.
 * They also check the WriteResult fields: failure kind, errno value, OldContent state and backup
 * path, with DescribeWriteFailure giving the user's message. Cases that need another user, a time
 * limit or a process that may die run in a child through RunInChild.
 */
#include "model/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/cfg_file.h"
#include "support/child_process.h"
#include "support/data_home.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using test::ChildOptions;
using test::RunInChild;
using test::RunningAsRoot;
using test::TempDir;

std::string Content(int lines) {
  std::string bytes;
  for (int i = 0; i < lines; ++i) bytes += "\"line " + std::to_string(i) + "\"\r\n";
  return bytes;
}

// lstat does not follow a final symbolic link. A failed call leaves mode 0, which matches no file
// kind, so a missing entry fails any mode check.
struct stat Lstat(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) info.st_mode = 0;
  return info;
}

// Every entry under a folder and its kind, links not followed: what a save
// may leave behind shows up here.
// The target of a symbolic link; "" when it is none.
std::string LinkTarget(const std::string& path) {
  // The error_code overload returns an empty path instead of throwing when the path is not a link
  // or does not exist.
  std::error_code not_a_link;
  return fs::read_symlink(path, not_a_link).string();
}

// Keys are paths relative to `folder`, values a letter for the kind. symlink_status and the
// iterator's default keep links from being followed, and kinds not listed, such as sockets, show
// as '?'.
std::map<std::string, char> Tree(const std::string& folder) {
  std::map<std::string, char> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    char kind = '?';
    if (fs::is_symlink(status)) kind = 'l';
    if (fs::is_regular_file(status)) kind = 'f';
    if (fs::is_directory(status)) kind = 'd';
    if (fs::is_fifo(status)) kind = 'p';
    if (fs::is_character_file(status)) kind = 'c';
    tree[entry.path().lexically_relative(folder).string()] = kind;
  }
  return tree;
}

// Saves in this process, or in a child as another user; "" on success, else
// the failure as the user would read it.
std::string Save(const std::string& path, const std::string& bytes, const WriteOptions& options,
                 bool as_other_user) {
  const auto save = [&]() -> std::string {
    const WriteResult result = WriteFileSafely(path, bytes, options);
    // On failure the text is exactly what DescribeWriteFailure gives for the path and result, so
    // tests compare the user's message directly.
    return result.ok() ? "" : DescribeWriteFailure(path, result);
  };
  if (!as_other_user) return save();
  const test::ChildOutcome child = RunInChild(save, {.as_other_user = true});
  // A child that crashes, is killed or runs out of time yields a text no test expects.
  return child.finished ? child.text : "the save did not finish";
}

class SavePathTest : public ::testing::TestWithParam<bool> {
 protected:
  WriteOptions Options() const {
    WriteOptions options;
    // The test parameter chooses between an unnamed temporary file (true) and a randomly named one
    // (false).
    options.unnamed_temporary = GetParam();
    return options;
  }
  // One temporary folder per test; each case below works in a numbered subfolder of it.
  TempDir dir_{"t7366-save"};
};

// Designated initializers with defaults let each case set only the fields it needs.
struct SaveCase {
  const char* what;
  bool needs_root = false;
  bool as_other_user = false;  // the save runs as kOtherUser (when root)
  // Makes the case's files in `folder` and returns the path to save to.
  std::function<std::string(const std::string& folder)> prepare = {};
  // The entry the save creates, relative to the folder, if any.
  std::string created = {};
  // Checks the result after a successful save of `bytes`.
  std::function<void(const std::string& folder, const std::string& bytes)> check = {};
};

// For every kind of target, the save must put the new bytes where the path leads and leave the
// entry itself as it was: its mode, owner, links or device numbers. The folder's tree afterwards
// must equal the tree before, plus the one file a case says it creates.
TEST_P(SavePathTest, EverySortOfTargetKeepsWhatItIs) {
  const std::string old_bytes = Content(3);
  const uid_t other = test::kOtherUser;
  int reader = -1;  // of the named pipe
  // 246 'L's and ".CFG" make 250 bytes, close to the 255-byte limit for one name on common Linux
  // file systems. That leaves little room for a longer name built from it, such as the
  // "x.CFG.~t7366-" temporaries checked further down.
  const std::string long_name = std::string(246, 'L') + ".CFG";
  // Writes the old content and then sets the mode, so a check can tell whether the mode survived
  // the save.
  const auto file_at = [&](const std::string& path, mode_t mode) {
    TempDir::Write(path, old_bytes);
    ::chmod(path.c_str(), mode);
  };
  const SaveCase cases[] = {
      {.what = "regular file",
       .prepare =
           [&](const std::string& folder) {
             file_at(folder + "/x.CFG", 0640);
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/x.CFG"));
             // The file is still a regular file with its old 0640 permission bits.
             EXPECT_EQ(S_IFREG | 0640, Lstat(folder + "/x.CFG").st_mode);
           }},
      {.what = "new file",
       .prepare = [&](const std::string& folder) { return folder + "/new.CFG"; },
       .created = "new.CFG",
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/new.CFG"));
             // umask can only be read by setting it, so it is set to 0 and put back at once. A new
             // file is expected to get 0666 minus the umask, for example 0644 under umask 022.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(S_IFREG | (0666 & ~mask), Lstat(folder + "/new.CFG").st_mode);
           }},
      {.what = "symbolic links, relative, through another folder",
       .prepare =
           [&](const std::string& folder) {
             fs::create_directories(folder + "/real");
             fs::create_directories(folder + "/links");
             file_at(folder + "/real/target.CFG", 0600);
             fs::create_symlink("../real/target.CFG", folder + "/links/second");
             // Two relative links form a chain, the first leading through another folder. Both
             // must stay links with unchanged targets, and the final file must get the bytes and
             // keep 0600.
             fs::create_symlink("links/second", folder + "/x.CFG");
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ("links/second", LinkTarget(folder + "/x.CFG"));
             EXPECT_EQ("../real/target.CFG", LinkTarget(folder + "/links/second"));
             EXPECT_EQ(bytes, TempDir::Read(folder + "/real/target.CFG"));
             EXPECT_EQ(S_IFREG | 0600, Lstat(folder + "/real/target.CFG").st_mode);
           }},
      {.what = "link to a file not there yet",
       .prepare =
           [&](const std::string& folder) {
             fs::create_directories(folder + "/real");
             // The link's target does not exist yet. The save creates real/made.CFG at the link's
             // destination, and the link itself stays a link.
             fs::create_symlink(folder + "/real/made.CFG", folder + "/x.CFG");
             return folder + "/x.CFG";
           },
       .created = "real/made.CFG",
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_TRUE(fs::is_symlink(folder + "/x.CFG"));
             EXPECT_EQ(bytes, TempDir::Read(folder + "/real/made.CFG"));
           }},
      {.what = "hard link",
       .prepare =
           [&](const std::string& folder) {
             file_at(folder + "/a.CFG", 0644);
             // a.CFG and b.CFG share one inode. After the save both names show the new bytes and
             // still share it, with a link count of 2.
             fs::create_hard_link(folder + "/a.CFG", folder + "/b.CFG");
             return folder + "/a.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/a.CFG"));
             EXPECT_EQ(bytes, TempDir::Read(folder + "/b.CFG"));
             EXPECT_EQ(2u, Lstat(folder + "/a.CFG").st_nlink);
             EXPECT_EQ(Lstat(folder + "/a.CFG").st_ino, Lstat(folder + "/b.CFG").st_ino);
           }},
      {.what = "device",
       .prepare = [&](const std::string& folder) -> std::string {
         // Root saves into a null device node of its own, so that a
         // regression never takes the system's /dev/null with it; without
         // root, /dev/null cannot be replaced in any case.
         if (!RunningAsRoot()) return "/dev/null";
         const std::string node = folder + "/null";
         if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return node;
         return "";  // no device nodes here: the case is left out
       },
       .check =
           [&](const std::string& folder, const std::string&) {
             // Whatever the save did, the node must still be a character device with the device
             // numbers it was made with.
             const std::string node = RunningAsRoot() ? folder + "/null" : "/dev/null";
             EXPECT_TRUE(S_ISCHR(Lstat(node).st_mode));
             EXPECT_EQ(makedev(1, 3), Lstat(node).st_rdev);
           }},
      {.what = "named pipe with a reader",
       .prepare =
           [&](const std::string& folder) {
             const std::string pipe = folder + "/pipe";
             ::mkfifo(pipe.c_str(), 0644);
             // O_NONBLOCK lets this open return at once though no writer exists yet. With a reader
             // open, the save has somewhere to write, unlike the unread pipe among the refused
             // saves.
             reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
             return pipe;
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_TRUE(S_ISFIFO(Lstat(folder + "/pipe").st_mode));
             // Reading one byte more than was written shows that nothing beyond the saved bytes
             // came through the pipe.
             std::string got(bytes.size() + 1, '\0');
             const ssize_t n = ::read(reader, got.data(), got.size());
             got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
             EXPECT_EQ(bytes, got);
             ::close(reader);
           }},
      {.what = "writable file in a read-only folder",
       .as_other_user = true,
       .prepare =
           [&](const std::string& folder) {
             file_at(folder + "/x.CFG", 0644);
             // A 0555 folder leaves no room for a new entry beside the file, so the save must
             // succeed without one. Under root the file goes to kOtherUser, who runs the save and
             // so may write it.
             if (RunningAsRoot()) ::chown((folder + "/x.CFG").c_str(), other, other);
             ::chmod(folder.c_str(), 0555);
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             ::chmod(folder.c_str(), 0755);
             // The write bit comes back first, so the test folder can be cleaned up later.
             EXPECT_EQ(bytes, TempDir::Read(folder + "/x.CFG"));
           }},
      {.what = "another user's writable file in a sticky shared folder",
       .needs_root = true,
       .as_other_user = true,
       .prepare =
           [&](const std::string& folder) {
             // In a sticky folder another user may write this 0666 file but may not rename over it
             // or remove it. The check shows the file still belongs to root (uid 0) with mode
             // 0666.
             file_at(folder + "/x.CFG", 0666);
             ::chmod(folder.c_str(), 01777);
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/x.CFG"));
             EXPECT_EQ(0u, Lstat(folder + "/x.CFG").st_uid);
             EXPECT_EQ(S_IFREG | 0666, Lstat(folder + "/x.CFG").st_mode);
           }},
      {.what = "another user's writable file in a shared folder",
       .needs_root = true,
       .as_other_user = true,
       .prepare =
           [&](const std::string& folder) {
             // Without the sticky bit the other user could replace the file, but the new one would
             // then be theirs; owner and group must both stay 0.
             file_at(folder + "/x.CFG", 0666);
             ::chmod(folder.c_str(), 0777);
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/x.CFG"));
             EXPECT_EQ(0u, Lstat(folder + "/x.CFG").st_uid);
             EXPECT_EQ(0u, Lstat(folder + "/x.CFG").st_gid);
           }},
      {.what = "file owned by another user, saved by root",
       .needs_root = true,
       .prepare =
           [&](const std::string& folder) {
             // Root saving another user's file must leave its owner, its group and its 0640 mode
             // as they were.
             file_at(folder + "/x.CFG", 0640);
             ::chown((folder + "/x.CFG").c_str(), other, other);
             return folder + "/x.CFG";
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/x.CFG"));
             EXPECT_EQ(other, Lstat(folder + "/x.CFG").st_uid);
             EXPECT_EQ(other, Lstat(folder + "/x.CFG").st_gid);
             EXPECT_EQ(S_IFREG | 0640, Lstat(folder + "/x.CFG").st_mode);
           }},
      {.what = "name of 250 bytes",
       .prepare =
           [&](const std::string& folder) {
             file_at(folder + "/" + long_name, 0644);
             return folder + "/" + long_name;
           },
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/" + long_name));
           }},
      {.what = "new file with a name of 250 bytes",
       .prepare = [&](const std::string& folder) { return folder + "/" + long_name; },
       .created = long_name,
       .check =
           [&](const std::string& folder, const std::string& bytes) {
             EXPECT_EQ(bytes, TempDir::Read(folder + "/" + long_name));
           }},
  };
  // number counts every case, skipped ones too, so each case keeps the same folder name from run
  // to run.
  int number = 0;
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir_.Path("case" + std::to_string(++number));
    fs::create_directories(folder);
    if (c.needs_root && !RunningAsRoot()) continue;
    const std::string path = c.prepare(folder);
    // An empty path from prepare means the case cannot be set up here.
    if (path.empty()) continue;
    std::map<std::string, char> expected_tree = Tree(folder);
    if (!c.created.empty()) expected_tree[c.created] = 'f';
    // 40 + number lines never match the three lines of old content, and each case writes a
    // different size.
    const std::string bytes = Content(40 + number);
    EXPECT_EQ("", Save(path, bytes, Options(), c.as_other_user));
    c.check(folder, bytes);
    EXPECT_EQ(expected_tree, Tree(folder)) << "nothing is left behind";
  }
}

// Failures leave the file as it was and say what happened.
TEST_P(SavePathTest, RefusedSavesChangeNothing) {
  // Each case runs in a child under a 20-second limit and is turned into one line: failure kind,
  // errno value, "protected" when WriteProtected() holds, and the message. Every case expects
  // kCannotCreate and a message of "Cannot write", the path and the system's text for the error.
  struct Case {
    const char* what;
    std::function<std::string(const std::string& folder)> prepare;
    bool as_other_user;
    std::optional<WriteFailure> failure;
    int error;
    bool write_protected;
  };
  const std::string old_bytes = Content(3);
  const Case cases[] = {
      {"folder in its place",
       [](const std::string& folder) {
         fs::create_directories(folder + "/x.CFG");
         return folder + "/x.CFG";
       },
       false, WriteFailure::kCannotCreate, EISDIR, false},
      {"missing folder", [](const std::string& folder) { return folder + "/gone/x.CFG"; }, false,
       WriteFailure::kCannotCreate, ENOENT, false},
      {"name of 300 bytes",
       [](const std::string& folder) { return folder + "/" + std::string(300, 'n'); }, false,
       WriteFailure::kCannotCreate, ENAMETOOLONG, false},
      {"named pipe nobody reads",
       [](const std::string& folder) {
         ::mkfifo((folder + "/pipe").c_str(), 0666);
         // A pipe with no reader is expected to fail with ENXIO rather than keep the save waiting.
         return folder + "/pipe";
       },
       false, WriteFailure::kCannotCreate, ENXIO, false},
      {"write-protected file",
       [&](const std::string& folder) {
         // Runs as another user, since root would write a 0444 file anyway; only this case is
         // expected to be write-protected.
         TempDir::Write(folder + "/x.CFG", old_bytes);
         ::chmod((folder + "/x.CFG").c_str(), 0444);
         return folder + "/x.CFG";
       },
       true, WriteFailure::kCannotCreate, EACCES, true},
      {"new file in a read-only folder",
       [](const std::string& folder) {
         ::chmod(folder.c_str(), 0555);
         // Also runs as another user, because root could create a file in a 0555 folder.
         return folder + "/x.CFG";
       },
       true, WriteFailure::kCannotCreate, EACCES, false},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir_.Path("case" + std::to_string(++number));
    fs::create_directories(folder);
    const std::string path = c.prepare(folder);
    const std::map<std::string, char> tree = Tree(folder);
    const auto save = [&]() -> std::string {
      const WriteResult result = WriteFileSafely(path, Content(9), Options());
      return std::to_string(result.failure ? static_cast<int>(*result.failure) : -1) + " " +
             std::to_string(result.error) + " " + (result.WriteProtected() ? "protected" : "") +
             " " + DescribeWriteFailure(path, result);
    };
    // A pipe nobody reads must not hold the save: it runs under a time limit.
    const test::ChildOutcome outcome =
        RunInChild(save, {.as_other_user = c.as_other_user, .seconds = 20});
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(std::to_string(c.failure ? static_cast<int>(*c.failure) : -1) + " " +
                  std::to_string(c.error) + " " + (c.write_protected ? "protected" : "") + " " +
                  "Cannot write " + path + ": " + ErrorText(c.error),
              outcome.text);
    ::chmod(folder.c_str(), 0755);
    // The folder's write bit is given back first; its tree must then be as it was before the save.
    EXPECT_EQ(tree, Tree(folder));
    std::error_code no_throw;
    // Only a regular file at the path has old content to compare. The error_code overload keeps a
    // name that is too long or a missing path from throwing.
    if (fs::is_regular_file(path, no_throw)) {
      EXPECT_EQ(old_bytes, TempDir::Read(path));
    }
  }
}

// A full disk at every byte: the old file stays, links stay, and nothing is
// left behind, whether the file is replaced or written in place.
TEST_P(SavePathTest, WritesCutAtEveryByteKeepTheOldFile) {
  // Content(2) is 20 bytes and Content(4) 40, so cuts from 0 to 39 bytes cover every point of the
  // write. Each cut must fail with kWriteError and ENOSPC and report OldContent::kIntact.
  const std::string old_bytes = Content(2);
  const std::string bytes = Content(4);
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "hard link, written in place" : "replaced");
    const std::string folder = dir_.Path(linked ? "linked" : "single");
    fs::create_directories(folder);
    const std::string path = folder + "/x.CFG";
    TempDir::Write(path, old_bytes);
    // The second hard link makes this the case the trace calls written in place; the other file is
    // replaced.
    if (linked) fs::create_hard_link(path, folder + "/y.CFG");
    const std::map<std::string, char> tree = Tree(folder);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      SCOPED_TRACE(cut);
      WriteOptions options = Options();
      // cut bytes in all may go out: cut 0 refuses the first write, and cut 39 stops one byte
      // short of the new content.
      options.limiter = [cut](std::size_t offset, std::size_t wanted) {
        return offset >= cut ? 0 : std::min(wanted, cut - offset);
      };
      const WriteResult result = WriteFileSafely(path, bytes, options);
      EXPECT_EQ(WriteFailure::kWriteError, result.failure);
      EXPECT_EQ(ENOSPC, result.error);
      EXPECT_EQ(OldContent::kIntact, result.old_content);
      EXPECT_EQ(old_bytes, TempDir::Read(path));
      EXPECT_EQ(tree, Tree(folder));
      // A link count that is still 2 for the linked file shows both names still lead to the same
      // inode.
      EXPECT_EQ(linked ? 2u : 1u, Lstat(path).st_nlink);
    }
  }
}

// When putting the old content back fails too, the user learns where it is.
TEST_P(SavePathTest, FailedUndoOfAWriteInPlaceSaysWhereTheOldContentIs) {
  // The write stops after 5 bytes, and undo_limiter lets no byte of the old content back. The
  // result must then be kInBackup, with a backup beside the file holding the old bytes, and the
  // message names that backup.
  const std::string old_bytes = Content(2);
  const std::string path = dir_.Path("x.CFG");
  TempDir::Write(path, old_bytes);
  fs::create_hard_link(path, dir_.Path("y.CFG"));
  WriteOptions options = Options();
  options.limiter = [](std::size_t offset, std::size_t wanted) {
    return offset >= 5 ? 0 : std::min<std::size_t>(wanted, 5 - offset);
  };
  options.undo_limiter = [](std::size_t, std::size_t) { return std::size_t{0}; };
  const WriteResult result = WriteFileSafely(path, Content(4), options);
  ASSERT_EQ(OldContent::kInBackup, result.old_content);
  EXPECT_EQ(old_bytes, TempDir::Read(result.backup_path));
  EXPECT_EQ(dir_.str(), fs::path(result.backup_path).parent_path());
  EXPECT_EQ("Cannot write " + path + ": No space left on device (its previous content is kept in " +
                result.backup_path + ")",
            DescribeWriteFailure(path, result));

  // Without a folder to hold a backup (the user's data folder cannot be made
  // either), the old content was only in memory.
  const std::string folder = dir_.Path("locked");
  fs::create_directories(folder);
  TempDir::Write(folder + "/x.CFG", old_bytes);
  // kOtherUser gets the file, so the child can write it though the folder is read-only.
  // XDG_DATA_HOME and TMPDIR point into that folder, where nothing can be made, so no backup has
  // anywhere to go.
  if (RunningAsRoot()) ::chown((folder + "/x.CFG").c_str(), test::kOtherUser, test::kOtherUser);
  ::chmod(folder.c_str(), 0555);
  const test::ChildOutcome outcome = RunInChild(
      [&] {
        ::setenv("XDG_DATA_HOME", (folder + "/no-data").c_str(), 1);
        ::setenv("TMPDIR", (folder + "/no-temporary").c_str(), 1);
        const WriteResult locked = WriteFileSafely(folder + "/x.CFG", Content(4), options);
        return DescribeWriteFailure(folder + "/x.CFG", locked);
      },
      {.as_other_user = true});
  ::chmod(folder.c_str(), 0755);
  // With no copy made, the message says so and warns that the file may be incomplete.
  EXPECT_EQ("Cannot write " + folder +
                "/x.CFG: No space left on device (no copy of its previous content could be made: "
                "the file may now be incomplete)",
            outcome.text);
}

// A save killed while it writes leaves no temporary file with an unnamed
// one; with named ones, a later save removes what a killed one left once it
// is a day old, and nothing else.
TEST_P(SavePathTest, KilledSavesLeaveNothingForLong) {
  // Each save writes to x.CFG in the test folder, over old content of two lines.
  const std::string path = dir_.Path("x.CFG");
  const std::string old_bytes = Content(2);
  TempDir::Write(path, old_bytes);
  const std::string big(3u << 20, 'b');  // three chunks: killed during the second
  const test::ChildOutcome killed = RunInChild([&] {
    WriteOptions options = Options();
    // The limiter kills the child on its first call past offset 0, so the save dies after the
    // first chunk went out.
    options.limiter = [](std::size_t offset, std::size_t wanted) {
      if (offset > 0) ::kill(::getpid(), SIGKILL);
      return wanted;
    };
    (void)WriteFileSafely(path, big, options);
    return std::string("not killed");
  });
  // The child dies before it can return its text, so the text is empty.
  EXPECT_EQ("", killed.text);
  // Whatever the killed save had written, the target still holds its old content.
  EXPECT_EQ(old_bytes, TempDir::Read(path));
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(dir_.str())) {
    if (entry.path().filename() != "x.CFG") leftovers.push_back(entry.path().filename());
  }
  // With an unnamed temporary nothing remains. With a named one exactly one leftover remains,
  // named after the target with the "x.CFG.~t7366-" prefix.
  if (GetParam()) {
    EXPECT_EQ(std::vector<std::string>{}, leftovers);
  } else {
    ASSERT_EQ(1u, leftovers.size());
    EXPECT_TRUE(IsTemporarySaveName(leftovers[0])) << leftovers[0];
    EXPECT_TRUE(leftovers[0].starts_with("x.CFG.~t7366-")) << leftovers[0];
  }

  // Leftovers of our pattern, a day old or fresh, and files that only look
  // like them.
  const auto file = [&](const std::string& name, int days_old) {
    TempDir::Write(dir_.Path(name), "x");
    // Both access and modification time are set to days_old days plus 60 seconds in the past;
    // 86400 is the number of seconds in a day.
    const timespec when[2] = {{::time(nullptr) - days_old * 86400 - 60, 0},
                              {::time(nullptr) - days_old * 86400 - 60, 0}};
    ::utimensat(AT_FDCWD, dir_.Path(name).c_str(), when, 0);
  };
  // The killed save's leftover is aged two days, so the next save may remove it.
  for (const std::string& name : leftovers) {
    const timespec when[2] = {{::time(nullptr) - 2 * 86400, 0}, {::time(nullptr) - 2 * 86400, 0}};
    ::utimensat(AT_FDCWD, dir_.Path(name).c_str(), when, 0);
  }
  // Follows the pattern and is two days old: removed.
  file("y.CFG.~t7366-0123456789abcdef.tmp", 2);
  file("z.DLD.~0123456789ab.tmp", 2);  // the pattern of earlier versions
  // Follows the pattern but is younger than a day: kept.
  file("fresh.CFG.~t7366-0123456789abcdef.tmp", 0);
  // 'g' is not a hex digit, so the name does not follow the pattern: kept.
  file("notes.~t7366-0123456789abcdeg.tmp", 2);
  // Ends in .bak instead of .tmp: kept.
  file("backup.CFG.~t7366-0123456789abcdef.bak", 2);
  file("plain.tmp", 2);
  // The next save of x.CFG does the clean-up. Afterwards the y.CFG and z.DLD leftovers and the
  // killed save's one are gone, as the list below shows.
  ASSERT_TRUE(WriteFileSafely(path, Content(3), Options()).ok());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.str()))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"backup.CFG.~t7366-0123456789abcdef.bak",
                                      "fresh.CFG.~t7366-0123456789abcdef.tmp",
                                      "notes.~t7366-0123456789abcdeg.tmp", "plain.tmp", "x.CFG"}),
            left);
}

// A real full disk: a small file system of its own, where the sandbox
// allows one to be mounted.
TEST_P(SavePathTest, FullDiskKeepsTheOldFileAndLeavesNothing) {
  // The disk folder is made here, and the child mounts the small file system on it.
  const std::string disk = dir_.Path("disk");
  fs::create_directories(disk);
  // Mounting happens in a child, which answers "skip" with a reason where it is not allowed. The
  // report collects every problem found, so an empty text means every check held.
  const test::ChildOutcome outcome = RunInChild([&]() -> std::string {
    // 64 << 10 is 64 KiB, far less than the 1 MiB save below.
    if (std::string why = test::MountSmallDisk(disk, 64 << 10); !why.empty()) return "skip " + why;
    std::string report;
    const std::string old_bytes = Content(100);
    for (const bool linked : {false, true}) {
      const std::string path = disk + (linked ? "/linked.CFG" : "/x.CFG");
      TempDir::Write(path, old_bytes);
      if (linked) fs::create_hard_link(path, disk + "/other-name.CFG");
      const std::map<std::string, char> tree = Tree(disk);
      // One MiB of 'n' cannot fit on the 64 KiB disk, so the save must fail with ENOSPC.
      const WriteResult result = WriteFileSafely(path, std::string(1 << 20, 'n'), Options());
      if (result.error != ENOSPC)
        report += path + ": not a full disk: " + ErrorText(result.error) + "\n";
      if (TempDir::Read(path) != old_bytes) report += path + ": old content lost\n";
      if (Tree(disk) != tree) report += path + ": something left behind\n";
      if (result.old_content != OldContent::kIntact) report += path + ": not intact\n";
      // What fits is saved.
      if (!WriteFileSafely(path, Content(10), Options()).ok())
        report += path + ": small save failed\n";
      // The small content being there shows that the failed large save released the space it had
      // taken.
      if (TempDir::Read(path) != Content(10)) report += path + ": small save not written\n";
    }
    return report;
  });
  ASSERT_TRUE(outcome.finished);
  if (outcome.text.starts_with("skip "))
    GTEST_SKIP() << "no small file system here: " << outcome.text;
  EXPECT_EQ("", outcome.text);
}

// Bool runs each SavePathTest test with false and with true, named RandomName and Unnamed in the
// test names.
INSTANTIATE_TEST_SUITE_P(Temporaries, SavePathTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Unnamed" : "RandomName";
                         });

// Reading: what is not a test set file is said so at once, and what is too
// large is refused before it is read.
TEST(ReadTestSetFileTest, WhatCannotBeReadIsSaidAtOnce) {
  // Every read runs in a child, under a time limit where it could block.
  TempDir dir("t7366-read");
  // truncate grows an empty file to the given size as a sparse file, so even 64 GB takes no real
  // disk space.
  const auto sparse = [&](const std::string& name, off_t size) {
    const std::string path = dir.Path(name);
    TempDir::Write(path, "");
    EXPECT_EQ(0, ::truncate(path.c_str(), size));
    return path;
  };
  struct Case {
    const char* what;
    std::string path;
    std::string message;
    bool refused;
    bool as_other_user = false;
  };
  // With no writer, opening this pipe for reading would block; the 20-second limit and "the read
  // waited" catch that.
  const std::string fifo = dir.Path("pipe.CFG");
  ::mkfifo(fifo.c_str(), 0666);
  const std::string locked = dir.Path("locked.CFG");
  // The file gets mode 0 and is read as another user, since root would read it regardless of its
  // mode bits.
  TempDir::Write(locked, "\"TARNVIK 7x50 GSM Tester File111126201: x\"\r\n");
  ::chmod(locked.c_str(), 0);
  fs::create_directories(dir.Path("folder.CFG"));
  const std::string huge = sparse("huge.CFG", off_t{64} << 30);
  const std::string over = sparse("over.CFG", static_cast<off_t>(kMaxFileBytes) + 1);
  // 64 << 30 bytes is reported as 65536 MB. One byte past the limit already shows 257 MB, so the
  // reported size is rounded up.
  const Case cases[] = {
      {"missing", dir.Path("none.CFG"), "File " + dir.Path("none.CFG") + " not found", false},
      {"folder", dir.Path("folder.CFG"),
       dir.Path("folder.CFG") + " is a folder, not a test set file", false},
      {"named pipe", fifo, fifo + " is a named pipe, not a test set file", false},
      {"device", "/dev/zero", "/dev/zero is a device, not a test set file", false},
      {"no permission", locked, "Cannot read " + locked + ": Permission denied", false, true},
      {"sparse 64 GB", huge,
       huge + " is too large for a test set file: 65536 MB (the limit is 256 MB)", true},
      {"one byte over the limit", over,
       over + " is too large for a test set file: 257 MB (the limit is 256 MB)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ChildOutcome outcome = RunInChild(
        [&] {
          const TestSetFileBytes file = ReadTestSetFile(c.path);
          // Every case must read 0 bytes; refused marks the files turned down for their size.
          return (file.refused ? "refused " : "") + file.error.value_or("read") + " " +
                 std::to_string(file.bytes.size());
        },
        {.as_other_user = c.as_other_user, .seconds = 20});
    ASSERT_TRUE(outcome.finished) << "the read waited";
    EXPECT_EQ((c.refused ? "refused " : "") + c.message + " 0", outcome.text);
  }
}

TEST(ReadTestSetFileTest, RowsBeyondTheLimitAreRefused) {
  TempDir dir("t7366-rows");
  const std::string header = "\"TARNVIK 7x50 GSM Tester File111126201: x\"\r\n";
  // The smallest rows there are: a step of two characters and a comma.
  std::string at_limit = header;
  // Each row takes three bytes, so even the largest allowed number of rows makes a small file.
  for (std::size_t i = 0; i < kMaxTestSetRows; ++i) at_limit += "\xB7s,";
  const std::string path = dir.Path("rows.CFG");
  TempDir::Write(path, at_limit);
  TestSetState set;
  EXPECT_EQ(std::nullopt, LoadTestSetFile(set, false, path).error);
  EXPECT_EQ(kMaxTestSetRows, set.rows.size());

  // One more row takes the file past kMaxTestSetRows.
  TempDir::Write(path, at_limit + "\xB7s");
  set = TestSetState{};
  set.name = "Kept";
  set.rows = {"row"};
  set.file_name = "/old.CFG";
  set.modified = true;
  // A plain loading error takes the new file name, but this refusal leaves the set as it was:
  // name, rows, file name and modified flag.
  EXPECT_EQ(path + " holds more than 1000000 rows, more than a test set may have",
            LoadTestSetFile(set, false, path).error);
  EXPECT_EQ("Kept", set.name);
  EXPECT_EQ(std::vector<std::string>{"row"}, set.rows);
  EXPECT_EQ("/old.CFG", set.file_name);
  EXPECT_TRUE(set.modified);
}

}  // namespace
}  // namespace t7366
