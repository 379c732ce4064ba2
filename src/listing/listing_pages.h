// How a listing or script falls into printed pages: each line wrapped at the
// page's width in characters, so many rows a page. Text is Windows-1252,
// one byte a character, as the compiler writes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace t7366 {

inline constexpr int kListingTabWidth = 8;

struct PageGeometry {
  int columns = 80;  // characters a row
  int rows = 60;     // rows a page
};

// The next printed row of `text` from byte `pos`, written to `row`: the rest
// of the line up to `columns` characters. A line ends at CR LF, CR or LF; a
// longer line goes on in the next row. A tab stands for blanks up to the
// next multiple of kListingTabWidth and other control characters for one
// blank each, so that every character of a row takes one column. Returns
// the position of the row after it (past the line end when the line is
// done); `text.size()` after the last row.
std::size_t NextPrintedRow(std::string_view text, std::size_t pos, int columns, std::string& row);

// The byte positions at which the pages start: 0 for the first, and one
// more for each further page. An empty text is one empty page.
std::vector<std::size_t> PageStarts(std::string_view text, PageGeometry geometry);

// The rows of the page that starts at byte `start`.
std::vector<std::string> PageRows(std::string_view text, std::size_t start, PageGeometry geometry);

// "Page 3 of 7".
std::string PageNumberText(int page, int page_count);

}  // namespace t7366
