/*
 * Finds and fills the user's settings folder for a launcher start. UserSettingsFolder picks the
 * folder, and ProgramDirectory and ExampleSettingsCandidates list where an installed example may
 * be. PrepareUserSettings makes the folder and copies the first readable example into it, and
 * UserSettingsNote turns the outcome into one message. A failure ends as a problem text in
 * UserSettingsStart, not an exception, so the editor starts in any case.
 */
#include "app/user_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "model/file_io.h"
#include "model/settings_file.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;

bool IsAbsolute(const std::optional<std::string>& path) {
  return path.has_value() && !path->empty() && path->front() == '/';
}

// The folder and those above it; the folder itself is the user's alone, as
// the desktop's configuration folders are. 0 or the errno of the failure.
int MakeFolder(const std::string& folder) {
  std::error_code error;
  const fs::path parent = fs::path(folder).parent_path();
  // Parents made here get the default mode less the umask; only the last folder is made with 0700
  // below.
  if (!parent.empty()) fs::create_directories(parent, error);
  if (error) return error.value();
  if (::mkdir(folder.c_str(), 0700) == 0) return 0;
  const int made = errno;
  struct stat info {};
  // A folder already there counts as made. A file of that name is returned as ENOTDIR rather than
  // EEXIST.
  if (made == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
  return made == EEXIST ? ENOTDIR : made;
}

}  // namespace

std::optional<std::string> UserSettingsFolder(const std::optional<std::string>& xdg_config_home,
                                              const std::optional<std::string>& home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the desktop's rules say.
  if (IsAbsolute(xdg_config_home)) {
    return (fs::path(*xdg_config_home) / kUserSettingsFolderName).string();
  }
  if (!home.has_value() || home->empty()) return std::nullopt;
  return (fs::path(*home) / ".config" / kUserSettingsFolderName).string();
}

std::string ProgramDirectory(const char* argv0) {
  std::error_code error;
  // /proc/self/exe gives the real program even when it was started through a symlink or found on
  // PATH. When it cannot be read, an argv0 with no folder part gives an empty result.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self.parent_path().string();
  const fs::path given = argv0 != nullptr ? fs::path(argv0) : fs::path();
  if (!given.has_parent_path()) return {};
  return fs::absolute(given, error).parent_path().string();
}

std::vector<std::string> ExampleSettingsCandidates(
    const std::string& program_directory, const std::optional<std::string>& xdg_data_dirs) {
  const fs::path relative = fs::path(kUserSettingsFolderName) / kSettingsFileName;
  std::vector<std::string> candidates;
  if (!program_directory.empty()) {
    // With the program in PREFIX/bin, parent_path gives PREFIX, so /opt/t/bin leads to
    // /opt/t/share/tarnvik-7366/ and then the settings file name.
    candidates.push_back((fs::path(program_directory).parent_path() / "share" / relative)
                             .lexically_normal()
                             .string());
  }
  const std::string dirs = xdg_data_dirs.has_value() && !xdg_data_dirs->empty()
                               ? *xdg_data_dirs
                               : std::string("/usr/local/share:/usr/share");
  std::size_t start = 0;
  // The `<=` takes the last field even when it is empty. For "/a::b" the fields are "/a", "" and
  // "b", and only /a is kept, since empty and relative fields are skipped. A path already listed
  // is not added twice.
  while (start <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, colon - start);
    if (IsAbsolute(dir)) {
      std::string candidate = (fs::path(dir) / relative).lexically_normal().string();
      if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
        candidates.push_back(std::move(candidate));
      }
    }
    start = colon + 1;
  }
  return candidates;
}

UserSettingsStart PrepareUserSettings(const std::string& folder,
                                      const std::vector<std::string>& examples) {
  UserSettingsStart start;
  start.folder = folder;
  const std::string target = SettingsFilePath(folder);
  // A settings file already there ends the start at once, with no made_from and no problem, so
  // UserSettingsNote returns empty.
  if (FileExists(target)) return start;
  if (const int error = MakeFolder(folder); error != 0) {
    start.problem = "Cannot make the settings folder " + folder + ": " + ErrorText(error);
    return start;
  }
  std::optional<std::string> unreadable;
  for (const std::string& example : examples) {
    ReadResult read = ReadWholeFile(example);
    if (!read.ok()) {
      // A missing example just moves on to the next. The first other read failure is kept and
      // reported only if no later example can be copied.
      if (read.failure != ReadFailure::kNotFound && !unreadable) {
        unreadable = DescribeReadFailure(example, read, "settings file");
      }
      continue;
    }
    // A failed write ends the search without trying later examples.
    if (WriteResult written = WriteFileSafely(target, read.bytes); !written.ok()) {
      start.problem = DescribeWriteFailure(target, written);
      return start;
    }
    start.made_from = example;
    return start;
  }
  if (unreadable) {
    start.problem = std::move(unreadable);
    return start;
  }
  std::string looked;
  // Joins the tried paths with ", "; with no candidates at all, the parenthesis is left out.
  for (const std::string& example : examples) looked += (looked.empty() ? "" : ", ") + example;
  start.problem = "No example settings file was found to make " + target + " from" +
                  (looked.empty() ? std::string() : " (looked for " + looked + ")");
  return start;
}

std::string UserSettingsNote(const UserSettingsStart& start) {
  if (start.problem) return *start.problem + ".";
  if (!start.made()) return {};
  return "Your settings file " + SettingsFilePath(start.folder) +
         " was made from the installed example: its templates fill \"Add Test\" and the "
         "\"Standard Tests\" menu, and the port and baud rate you choose are kept there.";
}

}  // namespace t7366
