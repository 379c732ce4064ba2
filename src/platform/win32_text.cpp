/*
 * Converts text between UTF-8 and UTF-16 with MultiByteToWideChar and WideCharToMultiByte, and
 * turns system error codes into UTF-8 messages. Each conversion first asks for the output length,
 * then fills a buffer of exactly that length. Empty input, or a length query that fails, gives an
 * empty string. Text that is not valid UTF-8 is read again as code page 1252.
 */
#include "platform/win32_text.h"

#include <windows.h>

namespace t7366 {
namespace {

std::wstring ToWide(std::string_view bytes, UINT code_page, DWORD flags) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
  // Zero means the conversion failed, for example on invalid UTF-8 when MB_ERR_INVALID_CHARS is
  // set; the empty result tells the caller.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring wide = ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
  // An empty result for non-empty input means the strict UTF-8 pass rejected the bytes, so the
  // single-byte code page 1252 reads them a byte at a time instead.
  if (wide.empty() && !utf8.empty()) wide = ToWide(utf8, 1252, 0);
  return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string WindowsErrorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD length =
      ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                       reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0) {
    // Language 0 lets the system choose, for codes that have no US English text.
    length =
        ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  }
  // Without a system text the code itself is shown, e.g. "Windows error 5".
  if (length == 0 || buffer == nullptr) return "Windows error " + std::to_string(error);
  std::wstring text(buffer, length);
  ::LocalFree(buffer);
  // System messages end in a period and a line break; trimming them turns "Access is denied.\r\n"
  // into "Access is denied".
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  return WideToUtf8(text);
}

}  // namespace t7366
