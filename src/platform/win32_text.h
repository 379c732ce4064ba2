// Text at the Windows API: the program's UTF-8 paths and names as the
// system's UTF-16 and back, and the system's messages in English. Windows
// only.
#pragma once

#include <string>
#include <string_view>

namespace t7366 {

// UTF-8 to UTF-16. Bytes that are not UTF-8 are taken as Windows-1252, the
// encoding of the program's own texts, so every name converts.
std::wstring Utf8ToWide(std::string_view utf8);

// UTF-16 to UTF-8.
std::string WideToUtf8(std::wstring_view wide);

// The system's text for a Windows error code (GetLastError), in English
// where the system has it, without the trailing period and line end.
std::string WindowsErrorText(unsigned long error);

}  // namespace t7366
