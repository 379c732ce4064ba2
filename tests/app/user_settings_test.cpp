// The launcher's start: the user's settings folder and its settings file made
// from the installed example once, never over the user's own.
#include "app/user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(UserSettingsFolderTest, FollowsTheDesktopsConfigurationFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<std::string> folder;
  };
  // An XDG folder is used only when it is absolute. A relative or empty one falls back to
  // home/.config. Without a usable home, whether unset or empty, there is no folder at all.
  const Case cases[] = {
      {"/x/config", "/home/tech", "/x/config/tarnvik-7366"},
      {"relative/config", "/home/tech", "/home/tech/.config/tarnvik-7366"},  // ignored
      {"", "/home/tech", "/home/tech/.config/tarnvik-7366"},
      {std::nullopt, "/home/tech", "/home/tech/.config/tarnvik-7366"},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.folder, UserSettingsFolder(c.xdg, c.home))
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

TEST(UserSettingsFolderTest, TheExampleIsLookedForBesideTheProgramThenInTheDataFolders) {
  // With no data folders given, the share folder beside the program's bin folder comes first, then
  // /usr/local/share and /usr/share.
  EXPECT_EQ((std::vector<std::string>{"/opt/t7366/share/tarnvik-7366/ZA7V50.INI",
                                      "/usr/local/share/tarnvik-7366/ZA7V50.INI",
                                      "/usr/share/tarnvik-7366/ZA7V50.INI"}),
            ExampleSettingsCandidates("/opt/t7366/bin", std::nullopt));
  // Relative and repeated folders are left out.
  EXPECT_EQ((std::vector<std::string>{"/usr/share/tarnvik-7366/ZA7V50.INI",
                                      "/data/tarnvik-7366/ZA7V50.INI"}),
            ExampleSettingsCandidates("/usr/bin", "rel/share:/data/:/usr/share::"));
  // An empty program folder adds no candidate beside the program, so only the data folders remain.
  // In the case above, "/data/" is written as "/data", while "rel/share", the empty entries and
  // the second /usr/share are dropped.
  EXPECT_EQ((std::vector<std::string>{"/data/tarnvik-7366/ZA7V50.INI"}),
            ExampleSettingsCandidates("", "/data"));
}

TEST(UserSettingsFolderTest, TheProgramKnowsItsOwnFolder) {
  // The running test binary's own folder, taken from /proc/self/exe. The argument makes no
  // difference here.
  const std::string self = fs::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(self, ProgramDirectory("whatever"));
}

// Each test gets a new temporary folder. The user's folder, nested under home/.config, does not
// exist yet, and SetUp puts the example in its share folder.
struct PrepareTest : ::testing::Test {
  TempDir dir{"t7366-user-settings"};
  std::string folder = dir.Path("home/.config/tarnvik-7366");
  std::string file = folder + "/ZA7V50.INI";
  std::string example = dir.Path("share/tarnvik-7366/ZA7V50.INI");
  std::string example_bytes = "\"TARNVIK 7x50 GSM Tester File11100100: example\"\r\n";

  void SetUp() override {
    fs::create_directories(fs::path(example).parent_path());
    TempDir::Write(example, example_bytes);
  }
};

TEST_F(PrepareTest, TheFirstStartMakesTheFolderAndTheFileFromTheExampleAndSaysSoOnce) {
  // The first candidate does not exist, so it is skipped and the file is copied from the second.
  const UserSettingsStart first = PrepareUserSettings(folder, {dir.Path("missing.INI"), example});
  EXPECT_EQ(folder, first.folder);
  EXPECT_EQ(example, first.made_from);
  EXPECT_FALSE(first.problem) << *first.problem;
  EXPECT_EQ(example_bytes, TempDir::Read(file));
  struct stat info {};
  ASSERT_EQ(0, ::stat(folder.c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u) << "the folder is the user's alone";
  EXPECT_EQ("Your settings file " + file +
                " was made from the installed example: its templates fill \"Add Test\" and the "
                "\"Standard Tests\" menu, and the port and baud rate you choose are kept there.",
            UserSettingsNote(first));

  // The user's own settings from then on: kept, and nothing more to say.
  TempDir::Write(file, "\"TARNVIK 7x50 GSM Tester File21100100: mine\"\r\n");
  // The user's file now exists, so it is left alone even though an example is available, and the
  // note is empty.
  const UserSettingsStart second = PrepareUserSettings(folder, {example});
  EXPECT_EQ(folder, second.folder);
  EXPECT_FALSE(second.made());
  EXPECT_FALSE(second.problem);
  EXPECT_EQ("", UserSettingsNote(second));
  EXPECT_EQ("\"TARNVIK 7x50 GSM Tester File21100100: mine\"\r\n", TempDir::Read(file));
}

TEST_F(PrepareTest, AnExampleThatCannotBeReadGivesWayToTheNextOne) {
  const std::string folder_as_example = dir.Path("share");
  // A folder given as a candidate cannot be read as a settings file, so the search moves on to the
  // next candidate.
  const UserSettingsStart start = PrepareUserSettings(folder, {folder_as_example, example});
  EXPECT_EQ(example, start.made_from);
  EXPECT_FALSE(start.problem);

  // Removing the file makes the next call try to make it again.
  fs::remove(file);
  const UserSettingsStart alone = PrepareUserSettings(folder, {folder_as_example});
  EXPECT_FALSE(alone.made());
  // When every candidate fails, the note gives the reason for the failure instead of the list of
  // places looked.
  EXPECT_EQ(folder_as_example + " is a folder, not a settings file.", UserSettingsNote(alone));
  EXPECT_FALSE(TempDir::Exists(file));
}

TEST_F(PrepareTest, WithoutAnExampleTheFolderIsMadeAndTheWindowSaysWhereItLooked) {
  const UserSettingsStart start =
      PrepareUserSettings(folder, {dir.Path("a/ZA7V50.INI"), dir.Path("b/ZA7V50.INI")});
  EXPECT_FALSE(start.made());
  EXPECT_EQ("No example settings file was found to make " + file + " from (looked for " +
                dir.Path("a/ZA7V50.INI") + ", " + dir.Path("b/ZA7V50.INI") + ").",
            UserSettingsNote(start));
  // The folder is made even when there is no example to copy.
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(TempDir::Exists(file));
}

TEST_F(PrepareTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file where the home folder should be makes folder creation fail with "Not a
  // directory".
  TempDir::Write(dir.Path("home"), "a file where the home folder should be");
  const UserSettingsStart start = PrepareUserSettings(folder, {example});
  EXPECT_FALSE(start.made());
  ASSERT_TRUE(start.problem);
  EXPECT_EQ("Cannot make the settings folder " + folder + ": Not a directory", *start.problem);
}

TEST_F(PrepareTest, AFolderTheUserMayNotWriteIsReportedAndLeftAsItWas) {
  // The folder is there but read-only: the copy is refused (as another user
  // when the test runs as root, whom permissions do not bind), and nothing
  // is left behind.
  fs::create_directories(folder);
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
  // The lambda runs in a child process as another user, because root would ignore the 0555 mode. A
  // missing problem comes back as "(no problem)" so that the comparison fails clearly.
  const test::ChildOutcome outcome = test::RunInChild(
      [&] { return PrepareUserSettings(folder, {example}).problem.value_or("(no problem)"); },
      {.as_other_user = true});
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ("Cannot write " + file + ": Permission denied", outcome.text);
  // The refused copy leaves no partial file in the folder.
  EXPECT_TRUE(fs::is_empty(folder));
  ::chmod(folder.c_str(), 0700);
}

}  // namespace
}  // namespace t7366
