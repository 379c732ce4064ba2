// Text in the core: std::string of Windows-1252 bytes, one byte per character,
// exactly as stored in .CFG, settings and script files. Conversion to Unicode
// happens only at the toolkit boundary and when printing to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace t7366 {

// Structuring characters of step records (Windows-1252 code points).
inline constexpr char kMiddleDot = '\xB7';  // terminates fields
inline constexpr char kBullet = '\x95';     // separates record sections
inline constexpr char kTab = '\t';
inline constexpr std::string_view kFiveTabs = "\t\t\t\t\t";

// Windows-1252 bytes to UTF-8. Bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value so
// that nothing is lost.
std::string Cp1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, and any
// malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Replaces every double quote with an apostrophe: records and names never hold
// a double quote because the file format uses it as the value delimiter.
void ReplaceDoubleQuotes(std::string& text);

// The middle dot and the bullet end a record's fields and sections, so a
// name or text that the user types never holds one.
bool IsRecordSeparator(char c);
// Removes every middle dot and bullet.
void DropRecordSeparators(std::string& text);

}  // namespace t7366
