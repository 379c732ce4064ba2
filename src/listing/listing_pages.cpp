/*
 * Cuts Windows-1252 text into printed rows and pages. PageStarts and PageRows both walk the text
 * with NextPrintedRow, so a page start from one gives, with the same geometry, exactly the rows
 * the other returns.
 */
#include "listing/listing_pages.h"

#include <algorithm>

#include "model/text.h"

namespace t7366 {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

std::size_t NextPrintedRow(std::string_view text, std::size_t pos, int columns, std::string& row) {
  // Fewer than one column counts as one, so each row takes at least one byte and the callers'
  // loops always advance.
  columns = std::max(columns, 1);
  row.clear();
  const auto width = static_cast<std::size_t>(columns);
  std::size_t i = pos;
  while (i < text.size()) {
    const char c = text[i];
    // A line that fills the row exactly ends here, with no empty row after.
    if (IsLineEnd(c)) {
      // CR LF is one line end of two bytes; a lone CR or LF is one byte.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      return i;
    }
    // A full row stops before this character, which begins the next row: 80 columns and an
    // 85-character line give rows of 80 and 5.
    if (row.size() >= width) return i;
    if (c == '\t') {
      // Row at 3 gives a stop of 8 and five blanks; the stop is cut at the width, so a tab at
      // column 78 of 80 adds only two.
      const std::size_t stop = (row.size() / kListingTabWidth + 1) * kListingTabWidth;
      row.append(std::min(stop, width) - row.size(), ' ');
    } else {
      row.push_back(IsControl1252(c) ? ' ' : c);
    }
    ++i;
  }
  return i;
}

std::vector<std::size_t> PageStarts(std::string_view text, PageGeometry geometry) {
  const int rows = std::max(geometry.rows, 1);
  std::vector<std::size_t> starts{0};
  std::string row;
  int rows_on_page = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // A new start is pushed only when another row remains, so no empty page trails and an empty
    // text gives just {0}.
    if (rows_on_page == rows) {
      starts.push_back(pos);
      rows_on_page = 0;
    }
    pos = NextPrintedRow(text, pos, geometry.columns, row);
    ++rows_on_page;
  }
  return starts;
}

std::vector<std::string> PageRows(std::string_view text, std::size_t start, PageGeometry geometry) {
  std::vector<std::string> rows;
  std::string row;
  for (std::size_t pos = start;
       pos < text.size() && static_cast<int>(rows.size()) < std::max(geometry.rows, 1);) {
    pos = NextPrintedRow(text, pos, geometry.columns, row);
    rows.push_back(row);
  }
  return rows;
}

std::string PageNumberText(int page, int page_count) {
  return "Page " + std::to_string(page) + " of " + std::to_string(page_count);
}

}  // namespace t7366
