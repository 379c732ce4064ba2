// Text in the core: std::string of Windows-1252 bytes, one byte per character,
// exactly as stored in .CFG, settings and script files. Conversion to Unicode
// happens only at the toolkit boundary and when printing to a terminal.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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

// A Windows-1252 byte that prints as nothing: a C0 control, DEL, or one of
// the bytes the code page leaves undefined (they map to C1 controls).
constexpr bool IsControl1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
         byte == 0x90 || byte == 0x9D;
}

// Windows-1252 text with its control characters shown, for a terminal or a
// message: C0 controls, DEL and the bytes that map to C1 controls (see
// above) become "\x1b"-style escapes. TAB, LF and CR stay where
// `keep_line_layout` is set.
std::string ShowControlCharacters(std::string_view cp1252, bool keep_line_layout);

// A name for a message: at most `limit` bytes, cut with "..." after it.
std::string ShortenedName(std::string_view name, std::size_t limit = 200);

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

// A caption as read out, without its access key marker: "&RF Level" is
// "RF Level", "&&" a plain "&".
std::string WithoutAccessKey(std::string_view caption);

namespace text_internal {

// The high bit of each of the eight bytes at `p` that equals `c`, found
// without carries between bytes.
inline std::uint64_t MatchingBytes(const char* p, char c) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  const std::uint64_t x = word ^ pattern;  // a zero byte where `c` is
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace text_internal

// Calls found(i) for every position i of `c` in `text`, in order. Reads
// eight bytes at a time: for the many short fields of step texts and the
// short lines of a script this beats a library search per field or line.
template <typename Found>
void ForEachByte(std::string_view text, char c, Found&& found) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      for (std::uint64_t hits = text_internal::MatchingBytes(text.data() + i, c); hits != 0;
           hits &= hits - 1) {
        found(i + static_cast<std::size_t>(std::countr_zero(hits)) / 8);
      }
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] == c) found(i);
  }
}

// Whether `text` holds `c`, eight bytes at a time (see ForEachByte).
inline bool HoldsByte(std::string_view text, char c) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      if (text_internal::MatchingBytes(text.data() + i, c) != 0) return true;
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] == c) return true;
  }
  return false;
}

}  // namespace t7366
