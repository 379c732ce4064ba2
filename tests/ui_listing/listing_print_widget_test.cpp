// The printed pages of a listing: what each page holds, recorded from the
// painting itself, and the pages of a real PDF printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextItem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/literals.h"
#include "ui/common/qt_text.h"
#include "ui/listing/listing_print.h"

namespace t7366::ui {
namespace {

// Records the texts painted on it, each with where it starts.
class TextRecorder : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating anything, so text arrives here through
  // drawTextItem as text rather than as paths.
  TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // Any device is accepted, and every other kind of drawing is dropped; only text is kept.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawLines(const QLineF*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  // `at` is the start of the text's baseline, which Rows groups and orders by.
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.push_back({at, item.text()});
  }
  Type type() const override { return QPaintEngine::User; }

  struct Painted {
    QPointF at;
    QString text;
  };
  std::vector<Painted> texts;
};

// A page of `width_mm` by `height_mm` at 300 dots an inch.
class RecordedPage : public QPaintDevice {
 public:
  RecordedPage(int width_mm, int height_mm) : width_mm_(width_mm), height_mm_(height_mm) {}
  // paintEngine is const, which is why `engine` is declared mutable.
  QPaintEngine* paintEngine() const override { return &engine; }

  // The texts painted so far, a row for each baseline from the top, the
  // pieces of a row joined from left to right with " | ".
  std::vector<QString> Rows() const {
    // Keying the map by the rounded baseline makes rows come out top to bottom, and joins pieces
    // whose y values differ only by rounding.
    std::map<int, std::vector<TextRecorder::Painted>> rows;
    for (const auto& painted : engine.texts) {
      rows[static_cast<int>(std::lround(painted.at.y()))].push_back(painted);
    }
    std::vector<QString> joined;
    for (auto& [y, pieces] : rows) {
      // Sorting by x joins a header's left and right parts in reading order, for example the
      // title, then " | ", then the page number.
      std::sort(pieces.begin(), pieces.end(),
                [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
      QStringList texts;
      for (const auto& piece : pieces) texts << piece.text;
      joined.push_back(texts.join(QStringLiteral(" | ")));
    }
    return joined;
  }

  mutable TextRecorder engine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    constexpr int kDpi = 300;
    switch (metric) {
      case PdmWidth:
        // Millimetres to dots in integer arithmetic: 210 mm gives 210*300*10/254 = 2480 dots, and
        // 297 mm gives 3507.
        return width_mm_ * kDpi * 10 / 254;
      case PdmHeight:
        return height_mm_ * kDpi * 10 / 254;
      case PdmWidthMM:
        return width_mm_;
      case PdmHeightMM:
        return height_mm_;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return kDpi;
      case PdmNumColors:
        return 256;
      case PdmDepth:
        return 8;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      // Every metric not listed above reads as 0.
      default:
        return 0;
    }
  }

 private:
  int width_mm_;
  int height_mm_;
};

// A listing of `lines` lines, Windows-1252 as the compiler writes it.
std::string Listing(int lines) {
  std::string text = test::W("--- Prüfplan · Kabel ---\r\n") + std::string(130, '=') + "\r\n";
  for (int line = 2; line < lines; ++line) {
    text += "    Line " + std::to_string(line) + test::W(" • ") + "\r\n";
  }
  return text;
}

PageHeader Header() {
  return {QString::fromUtf8("Prüfplan"), QStringLiteral("/home/tech/PLANS/PRUEF.TXT"),
          QStringLiteral("12/13/26 10:42 AM")};
}

struct LayoutCase {
  const char* what;
  int width_mm;
  int height_mm;
  int lines;
};

TEST(ListingPrintTest, EveryPageHasTheHeaderAndItsShareOfTheRows) {
  const std::vector<LayoutCase> cases = {
      {"one short page", 210, 297, 3},
      {"A4, several pages", 210, 297, 150},
      {"a narrow page: smaller text, long lines wrapped", 90, 140, 40},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Listing(c.lines);
    // This device is used only to measure. Each page then paints onto a device of its own, so Rows
    // holds that page alone.
    RecordedPage measure(c.width_mm, c.height_mm);
    const PrintLayout layout = LayOutPages(measure, text);
    ASSERT_GE(layout.page_count(), 1);
    ASSERT_GT(layout.geometry.rows, 0);
    // The listing's 80-character lines fit across any page of normal width.
    if (c.width_mm >= 210) {
      EXPECT_GE(layout.geometry.columns, 80);
    }

    std::vector<QString> body;
    for (int page = 0; page < layout.page_count(); ++page) {
      RecordedPage device(c.width_mm, c.height_mm);
      QPainter painter(&device);
      PaintPage(painter, device, layout, text, Header(), page);
      painter.end();
      const std::vector<QString> rows = device.Rows();
      ASSERT_GE(rows.size(), 2u);
      // Pages are numbered from 0 here, but the printed number counts from 1.
      const QString number = ToQt(PageNumberText(page + 1, layout.page_count()));
      EXPECT_EQ(QString::fromUtf8("Prüfplan | ") + number, rows[0]);
      EXPECT_EQ(QStringLiteral("/home/tech/PLANS/PRUEF.TXT | 12/13/26 10:42 AM"), rows[1]);
      // The two header rows are left out before comparing with the rows a page may hold.
      EXPECT_LE(rows.size() - 2, static_cast<std::size_t>(layout.geometry.rows));
      body.insert(body.end(), rows.begin() + 2, rows.end());
    }
    // All the rows of the text, in order, once, shown in their own letters.
    std::vector<QString> expected;
    std::string row;
    // The expected rows come from walking the text with the same column count. NextPrintedRow
    // fills `row` and returns where the next row starts. Both sides are trimmed so only the
    // letters are compared.
    for (std::size_t pos = 0; pos < text.size();) {
      pos = NextPrintedRow(text, pos, layout.geometry.columns, row);
      expected.push_back(ToQt(row).trimmed());
    }
    for (QString& printed : body) printed = printed.trimmed();
    EXPECT_EQ(expected, body);
    // The first row comes back decoded from Windows-1252 into the letters it stands for.
    EXPECT_EQ(QString::fromUtf8("--- Prüfplan · Kabel ---"), body.front());
    // The last line's bullet shows that the end of the text was not cut off.
    EXPECT_TRUE(body.back().endsWith(QString::fromUtf8("•")));
  }
}

TEST(ListingPrintTest, MorePagesWhenThereAreMoreLines) {
  const auto lines = [](int count) {
    std::string text;
    for (int line = 0; line < count; ++line) text += "x\r\n";
    return text;
  };
  RecordedPage a4(210, 297);
  // An empty text still yields the rows a page holds. If that is 60, then 60 lines make one page,
  // 61 make two and 121 make three.
  const int rows = LayOutPages(a4, "").geometry.rows;
  EXPECT_EQ(1, LayOutPages(a4, lines(rows)).page_count());
  EXPECT_EQ(2, LayOutPages(a4, lines(rows + 1)).page_count());
  EXPECT_EQ(3, LayOutPages(a4, lines(2 * rows + 1)).page_count());
}

TEST(ListingPrintTest, TheHeaderGivesWayToThePageNumber) {
  // The page is 60 mm wide, too narrow for the long file name and the date on one row.
  RecordedPage narrow(60, 100);
  PageHeader header = Header();
  header.file_name = QStringLiteral("/a/very/long/folder/name/that/goes/on/and/on/and/on/PLAN.TXT");
  const std::string text = Listing(5);
  const PrintLayout layout = LayOutPages(narrow, text);
  QPainter painter(&narrow);
  PaintPage(painter, narrow, layout, text, header, 0);
  painter.end();
  const std::vector<QString> rows = narrow.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(rows[1].endsWith(QStringLiteral(" | 12/13/26 10:42 AM"))) << rows[1].toStdString();
  // The shortened name carries a horizontal ellipsis, while the date is kept whole at the end.
  EXPECT_TRUE(rows[1].contains(QChar(0x2026))) << "the long name is shortened";
}

// The number of pages in a PDF that Qt wrote: its page objects.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = file.readAll();
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
       at = pdf.indexOf("/Type /Page", at + 1)) {
    // "/Type /Page" is 11 characters long. A following "s" marks the page tree's "/Type /Pages"
    // entry, which is not a page.
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  }
  return pages;
}

TEST(ListingPrintTest, APdfPrinterGetsEveryPageOrTheChosenOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string text = Listing(200);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));

  printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
  // PrintText returns the layout's page count.
  const int pages = PrintText(printer, text, Header());
  ASSERT_GE(pages, 3);
  EXPECT_EQ(pages, PdfPages(dir.filePath(QStringLiteral("all.pdf"))));

  // The person chose pages 2 to 3: the numbers still count the whole text.
  printer.setOutputFileName(dir.filePath(QStringLiteral("some.pdf")));
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
  // With a range chosen, the return value still counts every page, but the PDF holds only pages 2
  // and 3.
  EXPECT_EQ(pages, PrintText(printer, text, Header()));
  EXPECT_EQ(2, PdfPages(dir.filePath(QStringLiteral("some.pdf"))));
}

TEST(ListingPrintTest, APrinterThatCannotStartPrintsNothing) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The output folder does not exist, so printing cannot start and the page count returned is 0.
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
  EXPECT_EQ(0, PrintText(printer, Listing(3), Header()));
}

}  // namespace
}  // namespace t7366::ui
