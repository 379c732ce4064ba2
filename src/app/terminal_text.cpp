/*
 * Turns Windows-1252 text and file bytes into what reaches a stream. On a terminal everything goes
 * through ForTerminal, with the charset taken from the locale variables. Elsewhere, messages
 * become UTF-8 and file bytes go out unchanged.
 */
#include "app/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "model/text.h"
#include "platform/platform.h"

namespace t7366 {

// Folding drops '-' and '_' and lowers the case, so "en_US.ISO-8859-1@euro" becomes
// "enus.iso88591@euro", whose codeset before '@' is "iso88591". A locale with no dot, such as "C",
// gives an empty codeset and so UTF-8.
TerminalCharset TerminalCharsetOf(std::string_view locale) {
  std::string folded;
  for (const char c : locale) {
    if (c != '-' && c != '_')
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::size_t dot = folded.find('.');
  const std::string_view codeset =
      dot == std::string::npos ? std::string_view() : std::string_view(folded).substr(dot + 1);
  const std::string_view charset = codeset.substr(0, codeset.find('@'));
  return charset == "iso88591" || charset == "latin1" ? TerminalCharset::kLatin1
                                                      : TerminalCharset::kUtf8;
}

TerminalCharset EnvironmentTerminalCharset() {
  // The first of these that is set and not empty decides, even when it names a charset that is not
  // Latin-1.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::optional<std::string> value = EnvironmentVariable(name);
    if (value && !value->empty()) return TerminalCharsetOf(*value);
  }
  return TerminalCharset::kUtf8;
}

std::string ForTerminal(std::string_view cp1252, TerminalCharset charset) {
  std::string text = ShowControlCharacters(cp1252, true);
  std::erase(text, '\r');
  if (charset == TerminalCharset::kUtf8) return Cp1252ToUtf8(text);
  // Latin-1 is Windows-1252 but for 0x80..0x9F.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) c = '?';
  }
  return text;
}

void PrintText(std::FILE* stream, std::string_view cp1252) {
  std::string text;
  if (IsTerminal(stream)) {
    std::string lines(cp1252);
    // CR becomes LF before ForTerminal, which drops every CR, so a CR line end still breaks the
    // line.
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    text = ForTerminal(lines, EnvironmentTerminalCharset());
  } else {
    text = Cp1252ToUtf8(cp1252);
    std::replace(text.begin(), text.end(), '\r', '\n');
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintFileBytes(std::FILE* stream, std::string_view bytes) {
  if (!IsTerminal(stream)) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    return;
  }
  const std::string text = ForTerminal(bytes, EnvironmentTerminalCharset());
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace t7366
