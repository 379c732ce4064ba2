/*
 * Converts between the Windows-1252 bytes that the core stores and UTF-8, and prepares such text
 * for records and messages. Bytes 0x80 to 0x9F pass through a 32-entry table in both directions,
 * and every other byte equals its code point. The remaining helpers edit byte strings in place or
 * escape them into a copy, one byte per character.
 */
#include "model/text.h"

#include <array>
#include <cstdint>

namespace t7366 {
namespace {

// Unicode code points of the bytes 0x80..0x9F in Windows-1252; undefined
// bytes keep their own value (C1 controls).
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80 to 0x9F, Windows-1252 agrees with Latin-1, so the byte value is the code point.
char32_t ByteToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighTable[byte - 0x80];
  return byte;
}

// Writes one, two or three bytes depending on the code point's range. For example, 0xE9 gives 0xC3
// 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char CodePointToByte(char32_t cp) {
  // ASCII and 0xA0 to 0xFF map to themselves. The table search also maps the C1 values it holds
  // back to their bytes, and anything else becomes '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  // One eighth extra is reserved for the growth from multibyte characters.
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char c : cp1252) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    // The lead byte sets how many continuation bytes follow and keeps its own payload bits. A
    // well-formed four-byte sequence decodes to a code point above 0xFFFF, which CodePointToByte
    // turns into '?'.
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    bool ok = true;
    std::size_t j = 1;
    for (; ok && j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= utf8.size()) {
        ok = false;
        break;
      }
      const auto cont = static_cast<unsigned char>(utf8[i + j]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      // j counts the bytes examined. For "\xC3A", the check fails at j = 1, so i advances one byte
      // and 'A' is read again as a character of its own.
      i += j;  // skip the lead and the continuation bytes seen so far
      continue;
    }
    out.push_back(CodePointToByte(cp));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void ReplaceDoubleQuotes(std::string& text) {
  // Searching from at + 1 never revisits a replaced byte.
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    text[at] = '\'';
  }
}

bool IsRecordSeparator(char c) {
  return c == kMiddleDot || c == kBullet;
}

void DropRecordSeparators(std::string& text) {
  std::erase_if(text, IsRecordSeparator);
}

std::string WithoutAccessKey(std::string_view caption) {
  std::string text;
  text.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // An '&' followed by another character is dropped and that character is kept as it is, so "&&"
    // leaves one '&'. A trailing '&' is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text.push_back(caption[i]);
  }
  return text;
}

std::string ShowControlCharacters(std::string_view cp1252, bool keep_line_layout) {
  std::string shown;
  shown.reserve(cp1252.size());
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : cp1252) {
    const auto byte = static_cast<unsigned char>(c);
    const bool layout = c == '\t' || c == '\n' || c == '\r';
    const bool escaped = IsControl1252(c) && !(layout && keep_line_layout);
    if (escaped) {
      shown += "\\x";
      // Two lowercase hex digits are written, so ESC (0x1B) becomes "\x1b".
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string ShortenedName(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return std::string(name);
  // The result can be up to limit + 3 bytes long.
  return std::string(name.substr(0, limit)) + "...";
}

}  // namespace t7366
