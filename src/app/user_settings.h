// The settings folder of the user, for the editor started from the desktop's
// launcher (`tarnvik-editor --user-settings`): ~/.config/tarnvik-7366, whose
// settings file is made from the installed example at the first start, so
// that the templates are there from the beginning. Started without the
// option, the editor keeps to the settings file of the current folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

inline constexpr std::string_view kUserSettingsOption = "--user-settings";
// The folder under the user's configuration folder, and under the installed
// data folder where the example settings file is.
inline constexpr std::string_view kUserSettingsFolderName = "tarnvik-7366";

// $XDG_CONFIG_HOME/tarnvik-7366 when that is an absolute path, else
// $HOME/.config/tarnvik-7366; nothing without a home folder.
std::optional<std::string> UserSettingsFolder(const std::optional<std::string>& xdg_config_home,
                                              const std::optional<std::string>& home);

// The folder of the running program: /proc/self/exe, else the folder of
// `argv0` when it names one; empty when neither tells.
std::string ProgramDirectory(const char* argv0);

// Where the installed example settings file may be, in the order to try:
// the share folder beside the program's own (PREFIX/bin/../share), then the
// system's data folders ($XDG_DATA_DIRS, by default /usr/local/share and
// /usr/share).
std::vector<std::string> ExampleSettingsCandidates(const std::string& program_directory,
                                                   const std::optional<std::string>& xdg_data_dirs);

struct UserSettingsStart {
  std::string folder;                  // the settings folder the editor starts with
  std::string made_from;               // the example the settings file was made from at this start
  std::optional<std::string> problem;  // what went wrong; the editor starts all the same
  bool made() const { return !made_from.empty(); }
};

// Makes `folder` (mode 0700) and, when it holds no settings file, writes one
// from the first example of `examples` that can be read (a save that never
// leaves half a file). A settings file already there is never touched.
UserSettingsStart PrepareUserSettings(const std::string& folder,
                                      const std::vector<std::string>& examples);

// What the window says once, after the start that made the settings file,
// or after a start that could not: empty when there is nothing to say.
std::string UserSettingsNote(const UserSettingsStart& start);

}  // namespace t7366
