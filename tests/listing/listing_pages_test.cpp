/*
 * Checks how listing text is cut into printed pages. `PageStarts` gives the byte offset at which
 * each page begins, and `PageRows` gives one page's rows from such an offset. `Pages` pairs the
 * two so each case can compare whole pages. The cases show that a `PageGeometry` holds the row
 * width in characters first and the rows per page second.
 */
#include "listing/listing_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/literals.h"

namespace t7366 {
namespace {

using Page = std::vector<std::string>;

// Every page's rows, as PageStarts and PageRows give them.
std::vector<Page> Pages(const std::string& text, PageGeometry geometry) {
  std::vector<Page> pages;
  for (const std::size_t start : PageStarts(text, geometry)) {
    pages.push_back(PageRows(text, start, geometry));
  }
  return pages;
}

struct PagesCase {
  const char* what;
  std::string text;
  std::vector<Page> pages;
};

TEST(ListingPagesTest, LinesAreWrappedAtTheWidthAndPagedByTheRows) {
  // Ten characters a row and three rows a page. For example, a 26-character line wraps as 10, 10
  // and 6 characters, which fills page one, so the "z" after it opens page two.
  const PageGeometry geometry{10, 3};
  const std::vector<PagesCase> cases = {
      {"empty text: one empty page", "", {{}}},
      {"one line without its end", "abc", {{"abc"}}},
      {"one line", "abc\r\n", {{"abc"}}},
      {"an empty line", "\r\n", {{""}}},
      {"a line that fills the row has no empty row after it",
       "0123456789\r\nx\r\n",
       {{"0123456789", "x"}}},
      {"a longer line goes on in the next row", "0123456789AB\r\n", {{"0123456789", "AB"}}},
      {"CR, LF and CR LF each end a line; an empty line is a row",
       "a\rb\nc\r\n\r\nd",
       {{"a", "b", "c"}, {"", "d"}}},
      {"CR LF is one line end, LF CR two", "a\n\rb", {{"a", "", "b"}}},
      {"as many rows as a page holds make one page", "a\r\nb\r\nc\r\n", {{"a", "b", "c"}}},
      {"a page may start inside a line",
       "01234567890123456789012345\r\nz",
       {{"0123456789", "0123456789", "012345"}, {"z"}}},
      {"a tab goes to the next multiple of eight", "a\tb\r\n", {{"a       b"}}},
      {"a tab near the end fills the row", "12345678\tX", {{"12345678  ", "X"}}},
      {"control characters and undefined bytes print as blanks",
       "a\x01"
       "b\x7F\x81\x8D\x8F\x90\x9D"
       "c",
       {{"a b      c"}}},
      {"Windows-1252 letters stay", test::W("·•äöüß€"), {{test::W("·•äöüß€")}}},
  };
  for (const PagesCase& c : cases) {
    EXPECT_EQ(c.pages, Pages(c.text, geometry)) << c.what;
  }
}

TEST(ListingPagesTest, PageStartsFollowTheRowsOfTheWholeText) {
  std::string text;
  for (int line = 0; line < 7; ++line) text += "line " + std::to_string(line) + "\r\n";
  const std::vector<std::size_t> starts = PageStarts(text, PageGeometry{80, 3});
  EXPECT_EQ((std::vector<std::size_t>{0, text.find("line 3"), text.find("line 6")}), starts);
  EXPECT_EQ((Page{"line 6"}), PageRows(text, starts[2], PageGeometry{80, 3}));
}

TEST(ListingPagesTest, AGeometryWithoutRoomStillMakesProgress) {
  // A page too small for one character: one character a row, one row a page.
  EXPECT_EQ((std::vector<Page>{{"a"}, {"b"}}), Pages("ab", PageGeometry{0, 0}));
}

TEST(ListingPagesTest, PageNumbers) {
  // The current page comes first, then the total.
  EXPECT_EQ("Page 3 of 7", PageNumberText(3, 7));
  EXPECT_EQ("Page 1 of 1", PageNumberText(1, 1));
}

}  // namespace
}  // namespace t7366
