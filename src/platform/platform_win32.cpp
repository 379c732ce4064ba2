/*
 * Windows side of the platform layer: it reads environment variables and the current folder
 * through the wide-character API, and it turns the program's UTF-8 text into filesystem paths and
 * back through Utf8ToWide and WideToUtf8. Both readers call the system twice: first to learn the
 * size the value needs, then to fill a buffer of that size.
 */
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_text.h"

namespace t7366 {

Platform CurrentPlatform() {
  return Platform::kWindows;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const std::wstring wide_name = Utf8ToWide(name);
  ::SetLastError(ERROR_SUCCESS);
  DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  // The last error was cleared just before the call. A zero size with ERROR_ENVVAR_NOT_FOUND
  // therefore means the variable does not exist, and any other zero is returned as an empty value.
  if (size == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  // The size from the first call counts the terminating null, so the buffer has room for it.
  std::wstring value(size, L'\0');
  // The variable may change between the two calls; the second says how much it wrote.
  size = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  // A result at least as large as the buffer means the value grew after the first call; that case
  // gives no value.
  if (size >= value.size()) return std::nullopt;
  value.resize(size);
  return WideToUtf8(value);
}

std::filesystem::path PathOf(std::string_view text) {
  return std::filesystem::path(Utf8ToWide(text));
}

std::string PathText(const std::filesystem::path& path) {
  return WideToUtf8(path.native());
}

std::optional<std::string> CurrentFolder() {
  DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::nullopt;
  // As with the environment, the first size includes the terminating null and the second call
  // returns the length without it.
  std::wstring folder(size, L'\0');
  size = ::GetCurrentDirectoryW(size, folder.data());
  if (size == 0 || size >= folder.size()) return std::nullopt;
  folder.resize(size);
  return WideToUtf8(folder);
}

}  // namespace t7366
