// Help as a technician meets it: the Help menu, the user guide in its own
// window with its contents links, Back, Find and Escape, and F1 opening the
// guide at the section of the control that has the focus, in the main window
// and in the communication window.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeView>

#include "main_window_fixture.h"
#include "ui/compare/compare_window.h"
#include "ui/download/comm_window.h"
#include "ui/help/guide_window.h"
#include "ui/help/help_topics.h"
#include "ui/main/step_find_bar.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// Row 1 is clicked so the step's controls show a step when F1 is pressed in them.
struct HelpTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);  // a step is shown
  }
  void TearDown() override {
    // Deleting the guide window found here means the next test starts without one.
    if (GuideWindow* guide = GuideWindow::Find()) delete guide;
  }
  // The guide window after F1 in `widget`.
  static GuideWindow* PressF1In(QWidget* widget) {
    // Non-fatal checks are used because a fatal ASSERT is not allowed in a function that returns a
    // value. It returns null on failure, and callers ASSERT on that.
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_F1);
    GuideWindow* guide = GuideWindow::Find();
    EXPECT_NE(nullptr, guide);
    if (guide != nullptr) {
      EXPECT_TRUE(guide->isVisible());
    }
    return guide;
  }
  static QString Section(GuideWindow* guide) { return guide->section(); }
  // The heading at the top of the guide's view.
  static QString TopHeading(GuideWindow* guide) {
    QTextBrowser* browser = guide->Browser();
    // The block under the top-left corner of the view. The loop walks forward to the first heading
    // block, so body text at the top resolves to the next heading. If there is no heading, the
    // text is empty.
    QTextBlock block = browser->cursorForPosition(QPoint(4, 4)).block();
    while (block.isValid() && block.blockFormat().headingLevel() == 0) block = block.next();
    return block.text();
  }
};

// The Help menu is found by its text, with separators recorded as "-". The guide opens scrolled to
// 0, and the About text is answered by the queued OK.
TEST_F(HelpTest, TheHelpMenuOpensTheGuideWhereItBeginsAndShowsTheAboutText) {
  QMenu* help = nullptr;
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() == QStringLiteral("&Help")) help = action->menu();
  }
  ASSERT_NE(nullptr, help);
  std::vector<QString> entries;
  for (QAction* action : help->actions()) {
    entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  EXPECT_EQ((std::vector<QString>{"&User Guide", "-", "&About"}), entries);
  EXPECT_EQ(QKeySequence(Qt::Key_F1), window.mnuUserGuide()->shortcut()) << "the menu shows F1";

  window.mnuUserGuide()->trigger();
  GuideWindow* guide = GuideWindow::Find();
  ASSERT_NE(nullptr, guide);
  EXPECT_TRUE(guide->isVisible());
  EXPECT_EQ(GuideWindow::GuidePath(), guide->path());
  EXPECT_TRUE(guide->path().endsWith(QStringLiteral("/user-guide.md")));
  EXPECT_EQ(QStringLiteral("User Guide - Tarnvik 7366 Utility Software"), guide->windowTitle());
  EXPECT_EQ(0, guide->Browser()->verticalScrollBar()->value()) << "where the guide begins";
  EXPECT_TRUE(guide->Browser()->toPlainText().contains(QStringLiteral("Check Test Set")));

  driver.ThenPressOk();
  window.mnuAbout()->trigger();
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_TRUE(driver.texts[0].startsWith("Tarnvik 7366 Utility Software Version 3.20\n"));
}

TEST_F(HelpTest, F1OpensTheSectionOfTheFocusedControl) {
  struct Case {
    QWidget* widget;
    const char* section;
  };
  // The find bar is opened first so its box exists and can take the focus.
  window.mnuEdit(kEditFind)->trigger();  // the find box open above the list
  const Case cases[] = {
      {window.TestList(), "The test list"},
      {window.FindBar()->Box(), "Finding a step"},
      {Steps().TxtSetting(kRfLevel), "Settings"},
      {Steps().ChkMeas(kPowerLevel), "Measurements"},
      {Steps().ChkCall(kCallFromMobile), "Connect"},
      {window.TestSetName(), "The test set: name, tester model and GSM system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    GuideWindow* guide = PressF1In(c.widget);
    ASSERT_NE(nullptr, guide);
    // The section equals the anchor made from the heading, and that heading is at the top of the
    // view.
    EXPECT_EQ(QString::fromStdString(SectionAnchor(c.section)), Section(guide));
    EXPECT_EQ(QString::fromLatin1(c.section), TopHeading(guide));
    // Back in the main window for the next control.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
}

TEST_F(HelpTest, F1InTheCommunicationWindowOpensItsSection) {
  window.mnuCom(kComCommWindow)->trigger();
  CommWindow* comm = services.CommWindowShown();
  ASSERT_NE(nullptr, comm);
  QApplication::setActiveWindow(comm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(comm));
  GuideWindow* guide = PressF1In(comm->Input());
  ASSERT_NE(nullptr, guide);
  EXPECT_EQ(QStringLiteral("the-communication-window"), Section(guide));
  comm->close();
}

TEST_F(HelpTest, F1InTheCompareWindowOpensItsSection) {
  window.mnuFile(kFileCompareWithSaved)->trigger();
  CompareWindow* compare = services.CompareWindowShown();
  ASSERT_NE(nullptr, compare);
  QApplication::setActiveWindow(compare);
  ASSERT_TRUE(QTest::qWaitForWindowActive(compare));
  GuideWindow* guide = PressF1In(compare->List());
  ASSERT_NE(nullptr, guide);
  EXPECT_EQ(QStringLiteral("the-compare-window"), Section(guide));
  compare->close();
}

// The first fragment whose link starts with '#' is an internal contents link. The position + 1
// places the cursor inside the fragment, so its rectangle lies over the link text. Clicking it
// sets the section to the href without '#' and scrolls down. Back returns to the top with no
// section, and Forward returns to the link's section.
TEST_F(HelpTest, AContentsLinkGoesToItsSectionAndBackReturns) {
  window.mnuUserGuide()->trigger();
  GuideWindow* guide = GuideWindow::Find();
  ASSERT_NE(nullptr, guide);
  QTextBrowser* browser = guide->Browser();
  // The first link of the contents, clicked.
  QTextCursor link;
  QString href;
  // The outer loop stops once a link has been found; the break ends the inner loop.
  for (QTextBlock block = browser->document()->begin(); block.isValid() && href.isEmpty();
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QString target = it.fragment().charFormat().anchorHref();
      if (!target.startsWith(QLatin1Char('#'))) continue;
      href = target;
      link = QTextCursor(browser->document());
      link.setPosition(it.fragment().position() + 1);
      break;
    }
  }
  ASSERT_FALSE(href.isEmpty()) << "the guide begins with its contents";
  const QPoint at = browser->cursorRect(link).center();
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(href.mid(1), Section(guide));
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
  EXPECT_EQ(href.mid(1), QString::fromStdString(SectionAnchor(TopHeading(guide).toStdString())));
  guide->Back();
  EXPECT_EQ(0, browser->verticalScrollBar()->value());
  EXPECT_EQ(QString(), Section(guide));
  guide->Forward();
  EXPECT_EQ(href.mid(1), Section(guide));
}

TEST_F(HelpTest, FindInTheGuideAndEscapeClosesIt) {
  window.mnuUserGuide()->trigger();
  GuideWindow* guide = GuideWindow::Find();
  ASSERT_NE(nullptr, guide);
  QApplication::setActiveWindow(guide);
  ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
  // Ctrl+F moves the focus to the find box, and typing selects the first match at once; text that
  // is not found shows " Not found".
  QTest::keyClick(guide->Browser(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(guide->FindBox()->hasFocus());
  QTest::keyClicks(guide->FindBox(), "dialout");
  EXPECT_EQ(QStringLiteral("dialout"), guide->Browser()->textCursor().selectedText());
  EXPECT_TRUE(guide->FindStatus()->text().isEmpty());
  guide->FindBox()->setText(QStringLiteral("no such words in the guide"));
  EXPECT_FALSE(guide->FindText(true));
  EXPECT_EQ(QStringLiteral(" Not found"), guide->FindStatus()->text());
  QTest::keyClick(guide->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(guide->isVisible());
}

TEST_F(HelpTest, TheGuidesPicturesFitTheWindow) {
  window.mnuUserGuide()->trigger();
  GuideWindow* guide = GuideWindow::Find();
  ASSERT_NE(nullptr, guide);
  // After the resize, the short wait lets the view lay out again before its width is read.
  guide->resize(700, 600);
  QTest::qWait(20);
  const int room = guide->Browser()->viewport()->width();
  int pictures = 0;
  for (QTextBlock block = guide->Browser()->document()->begin(); block.isValid();
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().isImageFormat()) continue;
      ++pictures;
      const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
      const QSize natural =
          QImageReader(QFileInfo(guide->path()).dir().filePath(image.name())).size();
      ASSERT_TRUE(natural.isValid()) << image.name().toStdString() << " is there";
      // As wide as it is, or as the view when it is wider.
      EXPECT_LE(image.width(), room) << image.name().toStdString();
      // A picture is at least its natural width or 40 pixels less than the view, whichever is
      // smaller. With a view 680 wide, a 1000-pixel picture is at least 640 and a 300-pixel
      // picture is at least 300.
      EXPECT_GE(image.width(), std::min(natural.width(), room - 40)) << image.name().toStdString();
    }
  }
  EXPECT_GE(pictures, 10);
}

}  // namespace
}  // namespace t7366::ui
