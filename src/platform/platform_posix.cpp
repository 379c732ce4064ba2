/*
 * Implements the platform interface for Linux. Paths convert to and from the library's path with
 * their bytes unchanged. An unset variable or a current folder that cannot be read gives nullopt
 * instead of an error.
 */
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace t7366 {

Platform CurrentPlatform() {
  return Platform::kLinux;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::filesystem::path PathOf(std::string_view text) {
  return std::filesystem::path(text);
}

std::string PathText(const std::filesystem::path& path) {
  return path.string();
}

std::optional<std::string> CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return std::nullopt;
  return folder.string();
}

}  // namespace t7366
