/*
 * Reads and writes the quoted-line format. QuotedReader walks a view of the file's bytes. Each
 * Next takes one value and then skips past its comma or line end, so Position always sits at the
 * start of the next value. ValueLineNumbers and CountValues each run a fresh reader over the same
 * bytes, so their results line up one for one with the values Next returns.
 */
#include "model/quoted_file.h"

namespace t7366 {

std::string_view QuotedReader::Next() {
  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
  if (pos_ >= bytes_.size()) return {};
  if (bytes_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    std::size_t end = bytes_.find('"', start);
    if (end == std::string_view::npos) end = bytes_.size();
    // Without a closing quote, pos_ stays at the end, so AtEnd turns true after this value.
    pos_ = end < bytes_.size() ? end + 1 : end;
    // Any text after the closing quote is dropped: `"ab"x,` yields "ab".
    SkipToItemEnd();
    return bytes_.substr(start, end - start);
  }
  const std::size_t start = pos_;
  const std::size_t end = bytes_.find_first_of(",\r\n", start);
  pos_ = end == std::string_view::npos ? bytes_.size() : end;
  std::string_view value = bytes_.substr(start, pos_ - start);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  SkipToItemEnd();
  return value;
}

void QuotedReader::SkipToItemEnd() {
  const std::size_t end = bytes_.find_first_of(",\r\n", pos_);
  if (end == std::string_view::npos) {
    pos_ = bytes_.size();
    return;
  }
  pos_ = end + 1;
  // CR LF is taken as one line end, so the next value does not start at the LF.
  if (bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
}

std::vector<int> ValueLineNumbers(std::string_view bytes) {
  std::vector<int> lines;
  QuotedReader reader(bytes);
  std::size_t counted = 0;
  int line = 1;
  while (!reader.AtEnd()) {
    const std::size_t start = reader.Position();
    // counted only moves forward, so each byte is scanned once over the whole loop. A CR directly
    // followed by LF is not counted, because the LF counts it: "\"a\"\r\n\"b\"" gives {1, 2}.
    for (; counted < start; ++counted) {
      const char c = bytes[counted];
      if (c == '\n' || (c == '\r' && (counted + 1 >= bytes.size() || bytes[counted + 1] != '\n'))) {
        ++line;
      }
    }
    lines.push_back(line);
    reader.Next();
  }
  return lines;
}

std::size_t CountValues(std::string_view bytes) {
  QuotedReader reader(bytes);
  std::size_t count = 0;
  for (; !reader.AtEnd(); ++count) reader.Next();
  return count;
}

void AppendQuotedLine(std::string& out, std::string_view value) {
  out += '"';
  out += value;
  out += "\"\r\n";
}

}  // namespace t7366
