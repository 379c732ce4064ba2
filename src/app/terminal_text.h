// What tarnvik-compile prints that comes from files (names, messages,
// scripts). On a terminal nothing raw reaches it: control characters are
// shown escaped, so a hostile file can neither retitle nor clear the user's
// terminal, and Windows-1252 text is converted to the terminal's encoding.
// Into a file or a pipe, file bytes go exactly as they are.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace t7366 {

enum class TerminalCharset { kUtf8, kLatin1 };

// The encoding the locale of the environment (LC_ALL, LC_CTYPE, LANG) gives
// a terminal: Latin-1 for an ISO-8859-1 locale, UTF-8 otherwise.
TerminalCharset TerminalCharsetOf(std::string_view locale);
TerminalCharset EnvironmentTerminalCharset();

// Windows-1252 text as a terminal is to show it: control characters (C0 but
// TAB and LF, DEL, C1) escaped ("\x1b"), CR dropped, the rest converted
// (a character Latin-1 lacks becomes '?').
std::string ForTerminal(std::string_view cp1252, TerminalCharset charset);

// A message or summary line: on a terminal as ForTerminal; elsewhere in
// UTF-8 with CR as a line end, as the program's messages always were.
void PrintText(std::FILE* stream, std::string_view cp1252);
// A file's bytes (a script): on a terminal as ForTerminal; elsewhere
// unchanged.
void PrintFileBytes(std::FILE* stream, std::string_view bytes);

}  // namespace t7366
