// The listing window as a technician meets it: "&Print" and the plain
// script shown in it, Find with the keyboard, Save As, the text editor, and
// the print preview.
#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTextBlock>

#include "main_window_fixture.h"
#include "support/literals.h"
#include "ui/listing/listing_window.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// Types `text` into `box` as an input method commits it, for letters that
// have no key of their own.
void Commit(QLineEdit* box, const QString& text) {
  // A committed input-method string inserts letters such as ü that QTest key clicks cannot type.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(box, &event);
}

// The text as the window shows it: one line end, as a document has.
QString Shown(const std::string& cp1252) {
  // ToQt decodes the code page. CRLF must be replaced before a lone CR: "a\r\nb" becomes "a\nb",
  // whereas the reverse order would give "a\n\nb".
  QString text = ToQt(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// Only visible listing windows count, so a window that is closed but not yet deleted does not
// count.
int ListingWindowsOpen() {
  int open = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<ListingWindow*>(widget) != nullptr && widget->isVisible()) ++open;
  }
  return open;
}

struct ListingWindowTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    txt = dir / "CABLE_AIR.TXT";
  }
  void TearDown() override {
    // Closes every listing window and runs the pending deletions, so the next test starts with
    // none.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<ListingWindow*>(widget) != nullptr) widget->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // "&Print" from the File menu; the window that shows the listing.
  ListingWindow* Print() {
    window.mnuFile(kFilePrint)->trigger();
    // The window is looked up by the listing's full path. The check is non-fatal, so callers must
    // handle nullptr.
    ListingWindow* shown = ListingWindow::Find(QString::fromStdString(txt.string()));
    EXPECT_NE(nullptr, shown);
    // The window takes the keyboard, as it does for a person.
    if (shown != nullptr) {
      // Waiting for activation makes later key presses go to the listing, as they would for a
      // person.
      EXPECT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    }
    return shown;
  }

  // The window's find box after Ctrl+F, with `needle` typed into it.
  static void TypeFind(ListingWindow* listing, const QString& needle) {
    // The asserts return only from this helper, so callers still go on after a failure here.
    QTest::keyClick(listing->Text(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(listing->FindBar()->isVisible());
    ASSERT_TRUE(listing->FindBox()->hasFocus());
    Commit(listing->FindBox(), needle);
  }

  // Where the matches of `needle` start in the shown text.
  static std::vector<int> Matches(ListingWindow* listing, const QString& needle) {
    std::vector<int> at;
    const QString text = listing->Text()->toPlainText();
    // Searching again from i + 1 finds overlapping matches too, and case is ignored as it is in
    // Find.
    for (qsizetype i = text.indexOf(needle, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(needle, i + 1, Qt::CaseInsensitive)) {
      at.push_back(static_cast<int>(i));
    }
    return at;
  }

  // The match shown: the selection, and the one highlighted range.
  static int Selected(ListingWindow* listing) {
    // Exactly one highlight is expected, and it must cover the same range as the selection.
    // Returns -1 when nothing is selected.
    const QTextCursor cursor = listing->Text()->textCursor();
    const QList<QTextEdit::ExtraSelection> marks = listing->Text()->extraSelections();
    EXPECT_EQ(1, marks.size());
    if (marks.size() == 1) {
      EXPECT_EQ(cursor.selectionStart(), marks[0].cursor.selectionStart());
      EXPECT_EQ(cursor.selectionEnd(), marks[0].cursor.selectionEnd());
    }
    return cursor.hasSelection() ? cursor.selectionStart() : -1;
  }

  std::filesystem::path txt;  // the listing of the example
};

TEST_F(ListingWindowTest, PrintShowsTheListingReadOnlyInAFixedFont) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  const std::string bytes = test::ReadBytes(txt);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(Shown(bytes), listing->Text()->toPlainText());
  // The window keeps the raw bytes as well, undecoded and with their CRLF line ends.
  EXPECT_EQ(bytes, listing->file().bytes);
  EXPECT_EQ(QStringLiteral("CABLE_AIR.TXT - Listing"), listing->windowTitle());
  EXPECT_TRUE(listing->Text()->isReadOnly());
  // Every letter as wide as any other, so that the columns line up.
  const QFontMetricsF metrics(listing->Text()->font());
  // Each four-letter string, including letters beyond ASCII, must be as wide as "MMMM".
  for (const char* letters :
       {"iiii", "....", "\u00FC\u00FC\u00FC\u00FC", "\u00B7\u00B7\u00B7\u00B7"}) {
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("MMMM")),
              metrics.horizontalAdvance(QString::fromUtf8(letters)))
        << letters;
  }
  EXPECT_FALSE(listing->isModal());
  EXPECT_TRUE(services.viewed.empty()) << "no outside viewer";
  // The streamed message is built only when the check fails, which is when `texts` has an entry.
  EXPECT_TRUE(driver.texts.empty()) << driver.texts.front().toStdString();

  // Typing into it changes nothing.
  QTest::keyClicks(listing->Text(), "xyz");
  QTest::keyClick(listing->Text(), Qt::Key_Delete);
  EXPECT_EQ(Shown(bytes), listing->Text()->toPlainText());
}

TEST_F(ListingWindowTest, PrintingAgainRefreshesTheOneWindowOfTheFile) {
  ListingWindow* first = Print();
  ASSERT_NE(nullptr, first);
  ASSERT_EQ(Matches(first, QStringLiteral("Reprinted Step")), std::vector<int>{});

  // The main window must be active so that the row click and the typing reach it.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ClickRow(1);
  test::TypeInto(Steps().TestName(), "Reprinted Step");
  // Printing again rewrites the listing. The same window is expected back, now showing the new
  // text.
  ListingWindow* second = Print();
  EXPECT_EQ(first, second);
  EXPECT_EQ(1, ListingWindowsOpen());
  EXPECT_EQ(Shown(test::ReadBytes(txt)), first->Text()->toPlainText());
  EXPECT_EQ(1u, Matches(first, QStringLiteral("Reprinted Step")).size());

  // Once closed, printing opens a window again.
  first->close();
  // Running the pending deletions lets the closed window be counted as gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(0, ListingWindowsOpen());
  EXPECT_NE(nullptr, Print());
  EXPECT_EQ(1, ListingWindowsOpen());
}

TEST_F(ListingWindowTest, FindHighlightsAndF3GoesToTheNextMatch) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  const QString needle = QStringLiteral("cable");
  const std::vector<int> at = Matches(listing, needle);
  ASSERT_GE(at.size(), 2u) << "the example's listing names its CABLE group more than once";

  TypeFind(listing, needle);
  EXPECT_EQ(at[0], Selected(listing));
  EXPECT_EQ(needle.size(), listing->Text()->textCursor().selectedText().size());

  // F3 from the find box and from the text; Shift+F3 back; round the end.
  struct Step {
    const char* what;
    Qt::KeyboardModifiers modifiers;
    bool from_text;
    std::size_t match;
    const char* status;
  };
  // The steps share state. From match 1, Shift+F3 goes to 0, the next Shift+F3 wraps to the last
  // match, and F3 from there wraps back to 0. The status is empty unless a step wrapped.
  const std::size_t last = at.size() - 1;
  std::vector<Step> steps = {
      {"F3 in the box", Qt::NoModifier, false, 1, ""},
      {"Shift+F3 in the text", Qt::ShiftModifier, true, 0, ""},
      {"Shift+F3 past the top", Qt::ShiftModifier, true, last, "Continued from the bottom"},
      {"F3 past the end", Qt::NoModifier, true, 0, "Continued from the top"},
  };
  for (const Step& step : steps) {
    // Both sides are cast to QWidget* so the conditional has one type.
    QWidget* target = step.from_text ? static_cast<QWidget*>(listing->Text())
                                     : static_cast<QWidget*>(listing->FindBox());
    QTest::keyClick(target, Qt::Key_F3, step.modifiers);
    EXPECT_EQ(at[step.match], Selected(listing)) << step.what;
    EXPECT_EQ(QString::fromUtf8(step.status), listing->FindStatus()->text()) << step.what;
  }

  // A text that is not there: said so, nothing highlighted.
  QTest::keyClicks(listing->FindBox(), QStringLiteral("zzq"));
  EXPECT_EQ(QStringLiteral("Not found"), listing->FindStatus()->text());
  EXPECT_TRUE(listing->Text()->extraSelections().isEmpty());

  // Escape closes the bar and gives the keyboard back to the text.
  QTest::keyClick(listing->FindBox(), Qt::Key_Escape);
  EXPECT_FALSE(listing->FindBar()->isVisible());
  EXPECT_TRUE(listing->Text()->hasFocus());
}

TEST_F(ListingWindowTest, FindsTheLettersOfTheListingsCodePage) {
  // A test set name with letters beyond ASCII heads the listing.
  QApplication::setActiveWindow(&window);
  // The name is typed through an input-method commit because of the ü. The form stores it as
  // Windows-1252 bytes.
  QTest::mouseClick(window.TestSetName(), Qt::LeftButton);
  window.TestSetName()->selectAll();
  Commit(window.TestSetName(), QString::fromUtf8("Prüfplan Kabel"));
  ASSERT_EQ(test::W("Prüfplan Kabel"), window.form().set.name);
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  ASSERT_NE(std::string::npos, test::ReadBytes(txt).find(test::W("Prüfplan Kabel")));
  // A lower-case needle finds the mixed-case name, so ignoring case covers letters beyond ASCII as
  // well.
  TypeFind(listing, QString::fromUtf8("prüfplan kabel"));
  EXPECT_EQ(Matches(listing, QString::fromUtf8("Prüfplan Kabel")).front(), Selected(listing));
  EXPECT_EQ(QString::fromUtf8("Prüfplan Kabel"), listing->Header().test_set_name);
}

TEST_F(ListingWindowTest, TheLettersOfTheCodePageAreShownAsWritten) {
  // Bytes of the listing's code page that differ from Latin-1: the bullet;
  // and those that agree: the middle dot, the umlauts.
  const std::filesystem::path file = dir / "LETTERS.TXT";
  // CRLF becomes a single line end and the tab is kept. Every letter is decoded from the code
  // page.
  const std::string bytes = test::W("Gr\u00FC\u00DFe \u00B7 Punkt \u2022 \u20AC\r\n\tTab\r\n");
  std::ofstream(file, std::ios::binary) << bytes;
  ListingSource source;
  source.path = file.string();
  ListingWindow* listing = ListingWindow::Show(services, &window, source);
  ASSERT_NE(nullptr, listing);
  EXPECT_EQ(QString::fromUtf8("Gr\u00FC\u00DFe \u00B7 Punkt \u2022 \u20AC\n\tTab\n"),
            listing->Text()->toPlainText());
  EXPECT_EQ(bytes, listing->file().bytes);
}

TEST_F(ListingWindowTest, EscapeClosesTheFindBarFirstThenTheWindow) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  // The QPointer becomes null once the window is deleted.
  const QPointer<ListingWindow> alive(listing);
  TypeFind(listing, QStringLiteral("Power"));
  QTest::keyClick(listing->FindBox(), Qt::Key_Escape);
  EXPECT_FALSE(listing->FindBar()->isVisible());
  EXPECT_TRUE(listing->isVisible()) << "the first Escape only closes the find bar";
  EXPECT_TRUE(listing->Text()->hasFocus());
  QTest::keyClick(listing->Text(), Qt::Key_Escape);
  // The second Escape closes the window; the pending deletion is then run so the pointer can be
  // checked.
  EXPECT_EQ(0, ListingWindowsOpen());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "closed, the window is gone";
}

TEST_F(ListingWindowTest, CtrlQInTheListingQuitsTheProgram) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  QTest::keyClick(listing->Text(), Qt::Key_Q, Qt::ControlModifier);
  // Ctrl+Q must hide the main window, which is given up to 2000 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

TEST_F(ListingWindowTest, SaveAsWritesTheBytesOfTheListing) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  const std::filesystem::path copy = dir / "COPY.TXT";
  // The queued file name answers the Save As dialog, and the dialog's title is recorded in
  // file_dialogs.
  services.chosen_files.push_back(copy.string());
  QTest::keyClick(listing->Text(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(1u, services.file_dialogs.size());
  EXPECT_EQ("Save Listing As", services.file_dialogs[0].title);
  EXPECT_EQ(test::ReadBytes(txt), test::ReadBytes(copy));
  EXPECT_TRUE(driver.texts.empty());
}

TEST_F(ListingWindowTest, OpenInTextEditorHandsTheFileToTheDesktop) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  listing->Action(kListingOpenInTextEditor)->trigger();
  EXPECT_EQ(std::vector<std::string>{txt.string()}, services.viewed);
}

TEST_F(ListingWindowTest, AFileNamedRelativeToTheFolderIsHandedOnByItsWholePath) {
  const QString started_in = QDir::currentPath();
  // The relative name below is resolved from this folder. The old folder is restored before any
  // assert, so a failure cannot leave the process in `dir`.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.string())));
  // Print opens the window by the full path first; Show with the relative name must reach that
  // same window.
  window.mnuFile(kFilePrint)->trigger();
  ListingSource source;
  source.path = "CABLE_AIR.TXT";
  ListingWindow* listing = ListingWindow::Show(services, &window, source);
  QDir::setCurrent(started_in);
  ASSERT_NE(nullptr, listing);
  EXPECT_EQ(1, ListingWindowsOpen()) << "the window of the file, whatever its name";
  listing->Action(kListingOpenInTextEditor)->trigger();
  EXPECT_EQ(std::vector<std::string>{txt.string()}, services.viewed);
  EXPECT_EQ(QString::fromStdString(txt.string()), listing->Header().file_name);
}

TEST_F(ListingWindowTest, AListingThatCannotBeReadIsReportedOverTheWindow) {
  // The OK is queued before Show, so the error box is answered as it appears.
  driver.ThenPressOk();
  ListingSource source;
  source.path = (dir / "GONE.TXT").string();
  EXPECT_EQ(nullptr, ListingWindow::Show(services, &window, source));
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(QString::fromStdString("Cannot read " + source.path + ": No such file or directory"),
            driver.texts[0]);
  EXPECT_EQ(0, ListingWindowsOpen());
}

TEST_F(ListingWindowTest, PrintPreviewShowsThePagesWithTheirHeaders) {
  ListingWindow* listing = Print();
  ASSERT_NE(nullptr, listing);
  int pages = -1;
  QString title;
  // updatePreview lays out the pages before they are counted, and reject closes the modal preview
  // so that trigger() returns.
  driver.Then([&](QWidget* modal) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
    ASSERT_NE(nullptr, preview) << modal->metaObject()->className();
    title = preview->windowTitle();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(nullptr, widget);
    widget->updatePreview();
    pages = widget->pageCount();
    preview->reject();
  });
  listing->Action(kListingPrintPreview)->trigger();
  EXPECT_TRUE(driver.AllHandled());
  EXPECT_EQ(QStringLiteral("Print Preview - CABLE_AIR.TXT"), title);
  // The page count laid out on the window's own printer from the raw bytes must match the
  // preview's.
  const PrintLayout layout = LayOutPages(listing->Printer(), listing->file().bytes);
  EXPECT_GE(pages, 1);
  EXPECT_EQ(layout.page_count(), pages);
  const PageHeader header = listing->Header();
  ASSERT_FALSE(window.form().set.name.empty());
  EXPECT_EQ(ToQt(window.form().set.name), header.test_set_name);
  EXPECT_EQ(QString::fromStdString(txt.string()), header.file_name);
  EXPECT_FALSE(header.date.isEmpty());
}

struct PlainScriptWindowTest : MainWindowFixture {
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<ListingWindow*>(widget) != nullptr) widget->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(PlainScriptWindowTest, ThePlainScriptCommandLineShowsTheScriptInTheWindow) {
  StartWindow(std::string(kPlainScriptCommandLine));
  services.chosen_files.push_back((dir / "CABLE_AIR.CFG").string());
  window.mnuFile(kFileLoad)->trigger();
  ASSERT_FALSE(window.form().set.rows.empty()) << "the example was loaded";

  // Answers Yes to the compile question and records its text in `seen`.
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuCom(kComDownload)->trigger();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("File succesfully compiled! Start download?", seen[0].text);
  const std::filesystem::path dld = dir / "CABLE_AIR.DLD";
  // The plain script is shown in a listing window, found by the path of the .DLD file. It is
  // neither handed to a viewer nor downloaded.
  ListingWindow* script = ListingWindow::Find(QString::fromStdString(dld.string()));
  ASSERT_NE(nullptr, script);
  EXPECT_EQ(QStringLiteral("CABLE_AIR.DLD - Plain Script"), script->windowTitle());
  EXPECT_EQ(Shown(test::ReadBytes(dld)), script->Text()->toPlainText());
  EXPECT_TRUE(services.viewed.empty());
  EXPECT_TRUE(services.downloaded.empty());

  // Its Save As keeps the script's kind.
  services.chosen_files.push_back((dir / "copy").string());
  script->Action(kListingSaveAs)->trigger();
  EXPECT_EQ(test::ReadBytes(dld), test::ReadBytes(dir / "copy.DLD"));
}

}  // namespace
}  // namespace t7366::ui
