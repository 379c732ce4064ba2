// The quoted-line text format shared by test set and settings files: every
// line is a double quote, the value, a double quote and CR LF. A value runs
// from its opening quote to the next quote, so commas and line feeds inside
// belong to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

// Reads values one after another from a file's bytes.
class QuotedReader {
 public:
  explicit QuotedReader(std::string_view bytes) : bytes_(bytes) {}

  // True when no further value follows.
  bool AtEnd() const { return pos_ >= bytes_.size(); }

  // The next value. A quoted value ends at the next double quote (or at the
  // end of the file when the closing quote is missing); the rest of its line
  // up to a comma or the line end is skipped. An unquoted value ends at a
  // comma or the line end. Returns a view into the file's bytes.
  std::string_view Next();

  // Offset of the next byte to read.
  std::size_t Position() const { return pos_; }

 private:
  void SkipToItemEnd();
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The line (from 1) on which each value of the file starts; CR LF, LF and
// a lone CR each end a line.
std::vector<int> ValueLineNumbers(std::string_view bytes);

// How many values the file holds, as QuotedReader reads them.
std::size_t CountValues(std::string_view bytes);

// Appends `"value"` and CR LF.
void AppendQuotedLine(std::string& out, std::string_view value);

}  // namespace t7366
