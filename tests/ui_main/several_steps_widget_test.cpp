// Working with long plans: Find in the step list (Ctrl+F, F3, Shift+F3),
// several rows chosen at once for the list commands, the clipboard between
// editors and text editors, and group headers shown whole in a narrow list.
#include <QClipboard>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <algorithm>
#include <cstdlib>

#include "main_window_fixture.h"
#include "ui/main/step_clipboard.h"
#include "ui/main/step_find_bar.h"
#include "ui/main/test_list_view.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The example test set: 0 CABLE header, 1 "Call from Mobile", 2 "Receiver
// at -85 dBm", 3 "Release from Base", 4 AIR header, 5 "Location Update",
// 6 "Call from Base, audio", 7 "Release from Mobile".
const QString kCable = QStringLiteral("-------------- CABLE Test Group --------------");
const QString kAir = QStringLiteral("--------------- AIR Test Group ---------------");

bool Inked(QRgb pixel, QRgb background) {
  return std::abs(qGray(pixel) - qGray(background)) > 60;
}

// With `pattern` the pixels where `image` at `x` differs from it in ink;
// alone (pattern given as image), the pattern's inked pixels.
int InkedPixels(const QImage& image, QRgb background, int x, const QImage& pattern) {
  int count = 0;
  for (int px = 0; px < pattern.width(); ++px) {
    for (int y = 0; y < pattern.height() && y < image.height(); ++y) {
      const bool want = Inked(pattern.pixel(px, y), background);
      if (&image == &pattern) {
        count += want ? 1 : 0;
      } else {
        count += want != Inked(image.pixel(x + px, y), background) ? 1 : 0;
      }
    }
  }
  return count;
}

struct SeveralStepsTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ASSERT_EQ(8, RowsShown());
  }
  QStringList Shown() const {
    QStringList rows;
    for (int i = 0; i < RowsShown(); ++i) rows << RowShown(i);
    return rows;
  }
  std::vector<int> Chosen() const {
    std::vector<int> rows;
    for (const QModelIndex& index : window.TestList()->selectionModel()->selectedRows()) {
      rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void ClickRowWith(int row, Qt::KeyboardModifiers keys) {
    QListView* view = window.TestList();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, rect.center());
  }
  StepFindBar& Bar() const { return *window.FindBar(); }
  QString FindStatus() const { return Bar().Status()->isVisible() ? Bar().Status()->text() : ""; }
  int Current() const { return window.TestList()->currentIndex().row(); }
};

TEST_F(SeveralStepsTest, FindTheStepsByNameAsItIsTyped) {
  ClickRow(1);
  QTest::keyClick(window.TestList(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Bar().isVisible());
  ASSERT_EQ(Bar().Box(), QApplication::focusWidget());

  QTest::keyClicks(Bar().Box(), "rel");
  EXPECT_EQ(3, Current());
  EXPECT_EQ("Release from Base", Steps().TestName()->text());
  EXPECT_EQ("1 of 2", FindStatus());
  QTest::keyClick(Bar().Box(), Qt::Key_F3);
  EXPECT_EQ(7, Current());
  EXPECT_EQ("Release from Mobile", Steps().TestName()->text());
  EXPECT_EQ("2 of 2", FindStatus());
  QTest::keyClick(Bar().Box(), Qt::Key_Return);
  EXPECT_EQ(3, Current());
  EXPECT_EQ("1 of 2, from the top", FindStatus());
  QTest::keyClick(Bar().Box(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(7, Current());
  EXPECT_EQ("2 of 2, from the bottom", FindStatus());

  // Case does not matter, a header is found by its caption.
  Bar().Box()->clear();
  QTest::keyClicks(Bar().Box(), "AIR TEST");
  EXPECT_EQ(4, Current());
  // A name no step has: the step shown stays.
  QTest::keyClicks(Bar().Box(), "X");
  EXPECT_EQ(4, Current());
  EXPECT_EQ("Not found", FindStatus());

  QTest::keyClick(Bar().Box(), Qt::Key_Escape);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_EQ(window.TestList(), QApplication::focusWidget());
  EXPECT_EQ(std::vector<int>{4}, Chosen());
  EXPECT_FALSE(window.isWindowModified()) << "finding changes nothing";
}

// A range chosen with Shift, rows added with Ctrl: moved, copied, removed
// and dragged together, each undone at once.
TEST_F(SeveralStepsTest, TheListCommandsActOnEveryRowChosen) {
  const QStringList start = Shown();
  ClickRow(1);
  ClickRowWith(3, Qt::ShiftModifier);
  ASSERT_EQ((std::vector<int>{1, 2, 3}), Chosen());
  EXPECT_EQ("Release from Base", Steps().TestName()->text());

  QTest::keyClick(window.TestList(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(
      (QStringList{kCable, kAir, "Call from Mobile", "Receiver at -85 dBm", "Release from Base",
                   "Location Update", "Call from Base, audio", "Release from Mobile"}),
      Shown());
  EXPECT_EQ((std::vector<int>{2, 3, 4}), Chosen());
  EXPECT_EQ(4, Current());
  EXPECT_EQ("Release from Base", Steps().TestName()->text());
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_EQ(start, Shown());
  EXPECT_FALSE(window.isWindowModified());

  // Ctrl+D copies the rows chosen below the last of them.
  ClickRow(2);
  ClickRowWith(6, Qt::ControlModifier);
  ASSERT_EQ((std::vector<int>{2, 6}), Chosen());
  QTest::keyClick(window.TestList(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(10, RowsShown());
  EXPECT_EQ("Receiver at -85 dBm", RowShown(7));
  EXPECT_EQ("Call from Base, audio", RowShown(8));
  EXPECT_EQ((std::vector<int>{7, 8}), Chosen());
  EXPECT_EQ("Receiver at -85 dBm", Steps().TestName()->text());
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_EQ(start, Shown());

  // Delete asks once for them all.
  ClickRow(5);
  ClickRowWith(7, Qt::ShiftModifier);
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  QTest::keyClick(window.TestList(), Qt::Key_Delete);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Remove Test", seen[0].title);
  EXPECT_EQ("Are you sure?", seen[0].text);
  EXPECT_EQ(start.mid(0, 5), Shown());
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_EQ(start, Shown());

  // Dragged: the rows chosen take the place they are dropped at.
  ClickRow(1);
  ClickRowWith(5, Qt::ControlModifier);
  TestListView* view = window.TestListWidget();
  const QRect last = view->visualRect(view->model()->index(7, 0));
  view->DropChosenAt(last.bottomLeft() - QPoint(-2, 1));
  EXPECT_EQ((QStringList{kCable, "Receiver at -85 dBm", "Release from Base", kAir,
                         "Call from Base, audio", "Release from Mobile", "Call from Mobile",
                         "Location Update"}),
            Shown());
  EXPECT_EQ((std::vector<int>{6, 7}), Chosen());
  EXPECT_EQ("Location Update", Steps().TestName()->text());
  window.mnuEdit(kEditUndo)->trigger();
  EXPECT_EQ(start, Shown());
}

// Steps copied in one editor paste into another, and into a text editor as
// the lines of a test set file; lines from a text editor paste back.
TEST_F(SeveralStepsTest, StepsGoThroughTheClipboard) {
  ClickRow(5);
  ClickRowWith(7, Qt::ShiftModifier);
  QTest::keyClick(window.TestList(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(nullptr, data);
  ASSERT_TRUE(data->hasFormat(kStepsMimeType));
  const QStringList lines = data->text().split(QChar('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("\"Location Update\u00B7")) << lines[0].toStdString();
  EXPECT_FALSE(data->text().contains(QChar('\t')));
  EXPECT_FALSE(window.isWindowModified());

  // Another editor, a new test set with a CABLE group: pasted below it.
  test::ScriptedServices other_services;
  MainWindow other(other_services);
  other.form().AboutShown = true;
  other.Start("", dir.string() + "/");
  other.show();
  other.mnuTest(kTestCableHeader)->trigger();
  other.TestList()->setCurrentIndex(other.TestList()->model()->index(0, 0));
  other.mnuEdit(kEditPaste)->trigger();
  QAbstractItemModel* model = other.TestList()->model();
  ASSERT_EQ(4, model->rowCount());
  EXPECT_EQ("Location Update", model->index(1, 0).data().toString());
  EXPECT_EQ("Release from Mobile", model->index(3, 0).data().toString());
  EXPECT_EQ(window.form().set.rows[6], other.form().set.rows[2]) << "the step whole";
  EXPECT_TRUE(other.isWindowModified());

  // Cut, then the lines as a text editor gives them back (no type of ours).
  ClickRow(2);
  window.mnuEdit(kEditCut)->trigger();
  EXPECT_EQ(7, RowsShown());
  const QString text = QApplication::clipboard()->text();
  QApplication::clipboard()->setText(text);
  ASSERT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(kStepsMimeType));
  ClickRow(4);
  window.mnuEdit(kEditPaste)->trigger();
  EXPECT_EQ("Receiver at -85 dBm", RowShown(5));
  EXPECT_EQ(std::vector<int>{5}, Chosen());

  // Text that holds no steps.
  QApplication::clipboard()->setText("Call the tester");
  window.mnuEdit(kEditPaste)->trigger();
  EXPECT_EQ(std::vector<QString>{"The clipboard holds no test steps"}, driver.texts);
  EXPECT_EQ(8, RowsShown());
}

// A header is drawn as its words between two rules filling the row: in a
// list too narrow for its caption the words are whole and no letter is cut
// off at the end; the tooltip gives the caption itself.
TEST_F(SeveralStepsTest, GroupHeadersAreShownWholeInANarrowList) {
  QSplitter* splitter = window.Splitter();
  const int total = splitter->sizes()[0] + splitter->sizes()[1];
  splitter->setSizes({0, total});  // as narrow as the list may be
  QApplication::processEvents();
  TestListView* view = window.TestListWidget();
  QFont bold = QApplication::font();
  bold.setBold(true);
  ASSERT_LT(view->viewport()->width(), QFontMetrics(bold).horizontalAdvance(kCable))
      << "the caption does not fit";
  EXPECT_GE(view->viewport()->width(),
            QFontMetrics(bold).horizontalAdvance(QStringLiteral("COUPLER Test Group")))
      << "the words of every header do";

  const QModelIndex header = view->model()->index(0, 0);
  const QImage row = view->viewport()->grab(view->visualRect(header)).toImage();
  // The words as the list's font draws them, looked for along the row.
  const QString words = QStringLiteral("CABLE Test Group");
  const QRgb background = row.pixel(1, 1);
  QImage alone(QFontMetrics(bold).horizontalAdvance(words), row.height(), row.format());
  alone.fill(background);
  {
    QPainter painter(&alone);
    painter.setFont(bold);
    painter.setPen(view->palette().color(QPalette::Text));
    painter.drawText(alone.rect(), Qt::AlignVCenter | Qt::AlignLeft, words);
  }
  const int ink = InkedPixels(alone, background, 0, alone);
  ASSERT_GT(ink, 50);
  int least_mismatch = ink;
  for (int x = 0; x + alone.width() <= row.width(); ++x) {
    least_mismatch = std::min(least_mismatch, InkedPixels(row, background, x, alone));
  }
  EXPECT_LT(least_mismatch, ink / 20) << "the words are drawn whole";

  EXPECT_EQ(kCable, view->FullText(header));
  EXPECT_EQ("", view->FullText(view->model()->index(1, 0))) << "a short name fits";
  EXPECT_EQ(kCable, RowShown(0)) << "the row keeps its text";
}

}  // namespace
}  // namespace t7366::ui
