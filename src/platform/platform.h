// What differs between the systems the program runs on, behind one
// interface: platform_posix.cpp for Linux, platform_win32.cpp for Windows,
// chosen by the build. Text in and out is UTF-8, as paths and names are
// everywhere else in the program; Windows converts at its own API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

enum class Platform : std::uint8_t { kLinux, kWindows };

// The system this program was built for.
Platform CurrentPlatform();

// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// A path of the program's text as the standard library's path, and back.
// (On Windows the library would read the bytes in the system's code page:
// a name with letters beyond ASCII would name another file.)
std::filesystem::path PathOf(std::string_view text);
std::string PathText(const std::filesystem::path& path);

// The full path of a path, its "." and ".." resolved; the path as it is when
// the current folder cannot be told.
std::string AbsolutePath(const std::string& path);

// The folder that is current now; nullopt when it cannot be told (it was
// removed).
std::optional<std::string> CurrentFolder();

}  // namespace t7366
