/*
 * Prints listing text in a fixed font sized so that 80 columns fit the page width. LayOutPages
 * picks the font, counts columns and rows per page and gets the page starts from PageStarts;
 * PaintPage draws one page's two header lines, a rule and its rows; PrintText lays out once and
 * paints the pages the device's ranges ask for.
 */
#include "ui/listing/listing_print.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/common/qt_text.h"

namespace t7366::ui {
namespace {

constexpr int kListingWidth = 80;  // the width of the listing's banner lines
constexpr double kLargestTextPoints = 10;
constexpr double kSmallestTextPoints = 6;
constexpr double kHeaderPoints = 9;

QFont FixedFont(double points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(points);
  return font;
}

// Draws `left` at the left of `rect` and `right` at its right, `left`
// shortened with an ellipsis where the two would meet.
void DrawSides(QPainter& painter, const QRectF& rect, const QString& left, const QString& right) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double right_width = metrics.horizontalAdvance(right);
  const double gap = metrics.horizontalAdvance(QStringLiteral("    "));
  // Four spaces' width is kept between the sides; the left text gets what remains, never below
  // zero, shortened in the middle.
  const double left_room = std::max(0.0, rect.width() - right_width - gap);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop,
                   metrics.elidedText(left, Qt::ElideMiddle, left_room));
  painter.drawText(rect, Qt::AlignRight | Qt::AlignTop, right);
}

}  // namespace

PrintLayout LayOutPages(const QPaintDevice& device, std::string_view text) {
  PrintLayout layout;
  const auto* paint_device = &device;
  const double width = device.width();
  const double height = device.height();

  layout.header_font = QFont();
  layout.header_font.setPointSizeF(kHeaderPoints);
  const QFontMetricsF header_metrics(layout.header_font, const_cast<QPaintDevice*>(paint_device));
  // Two lines of header text, the rule at 2.4 lines, then space before the listing.
  layout.header_height = 3.5 * header_metrics.lineSpacing();

  double points = kLargestTextPoints;
  layout.text_font = FixedFont(points);
  double advance = QFontMetricsF(layout.text_font, const_cast<QPaintDevice*>(paint_device))
                       .horizontalAdvance(QLatin1Char('M'));
  // When 80 'M' widths are too wide at 10 points, the size is scaled down in quarter points, never
  // below 6: an advance of 60 on a 4000 wide page gives 10 × 4000 / 4800 = 8.33, floored to 8.25.
  if (advance * kListingWidth > width && advance > 0) {
    points = std::max(kSmallestTextPoints,
                      std::floor(points * width / (advance * kListingWidth) * 4) / 4);
    layout.text_font = FixedFont(points);
  }
  const QFontMetricsF metrics(layout.text_font, const_cast<QPaintDevice*>(paint_device));
  advance = metrics.horizontalAdvance(QLatin1Char('M'));
  layout.row_height = metrics.lineSpacing();
  // Columns come from the final font, so a page can hold more than 80; zero metrics fall back to
  // 80 columns or one row.
  layout.geometry.columns = advance > 0 ? static_cast<int>(width / advance) : kListingWidth;
  layout.geometry.rows = layout.row_height > 0
                             ? static_cast<int>((height - layout.header_height) / layout.row_height)
                             : 1;
  layout.page_starts = PageStarts(text, layout.geometry);
  return layout;
}

void PaintPage(QPainter& painter, const QPaintDevice& device, const PrintLayout& layout,
               std::string_view text, const PageHeader& header, int page) {
  const double width = device.width();
  painter.save();
  QFont bold = layout.header_font;
  bold.setBold(true);
  const QFontMetricsF header_metrics(layout.header_font, painter.device());
  const double line = header_metrics.lineSpacing();
  painter.setFont(bold);
  DrawSides(painter, QRectF(0, 0, width, line), header.test_set_name,
            ToQt(PageNumberText(page + 1, layout.page_count())));
  painter.setFont(layout.header_font);
  DrawSides(painter, QRectF(0, line, width, line), header.file_name, header.date);
  QPen rule = painter.pen();
  rule.setWidthF(std::max(1.0, line / 16));
  painter.setPen(rule);
  painter.drawLine(QPointF(0, 2.4 * line), QPointF(width, 2.4 * line));

  painter.setFont(layout.text_font);
  const QFontMetricsF metrics(layout.text_font, painter.device());
  double baseline = layout.header_height + metrics.ascent();
  const std::size_t start = layout.page_starts.at(static_cast<std::size_t>(page));
  for (const std::string& row : PageRows(text, start, layout.geometry)) {
    // An empty row draws nothing but still takes its row height.
    if (!row.empty()) painter.drawText(QPointF(0, baseline), ToQt(row));
    baseline += layout.row_height;
  }
  painter.restore();
}

int PrintText(QPagedPaintDevice& device, std::string_view text, const PageHeader& header) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  const PrintLayout layout = LayOutPages(device, text);
  const QPageRanges ranges = device.pageRanges();
  bool first = true;
  for (int page = 0; page < layout.page_count(); ++page) {
    // Ranges count from one and an empty set means every page; newPage comes only between printed
    // pages.
    if (!ranges.isEmpty() && !ranges.contains(page + 1)) continue;
    if (!first) device.newPage();
    first = false;
    PaintPage(painter, device, layout, text, header, page);
  }
  painter.end();
  // The count is of all laid-out pages, not only those printed.
  return layout.page_count();
}

}  // namespace t7366::ui
