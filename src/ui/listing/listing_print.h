// Printing a listing or plain script: the text in a fixed-width font, its
// lines wrapped at the page's width, and on every page a header with the
// test set name, the file name, the file's date and "Page 3 of 7".
#pragma once

#include <QFont>
#include <QString>
#include <string_view>
#include <vector>

#include "listing/listing_pages.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace t7366::ui {

struct PageHeader {
  QString test_set_name;
  QString file_name;
  QString date;
};

// How a text falls into the pages of one paint device.
struct PrintLayout {
  QFont header_font;
  QFont text_font;
  double header_height = 0;  // the header with its rule and the gap below
  double row_height = 0;
  PageGeometry geometry;
  std::vector<std::size_t> page_starts;
  int page_count() const { return static_cast<int>(page_starts.size()); }
};

// The layout on `device`, whose full size is the printable area: a text font
// of 10 points, smaller (down to 6) where 80 characters would not fit the
// width, and as many rows as fit below the header.
PrintLayout LayOutPages(const QPaintDevice& device, std::string_view text);

// Paints page `page` (0-based) of the layout at the painter's origin.
void PaintPage(QPainter& painter, const QPaintDevice& device, const PrintLayout& layout,
               std::string_view text, const PageHeader& header, int page);

// Prints the pages that the device's page ranges choose (all when none are
// chosen); the number of pages of the whole text, 0 when painting on the
// device could not start.
int PrintText(QPagedPaintDevice& device, std::string_view text, const PageHeader& header);

}  // namespace t7366::ui
