// What the window and the dialogs share: the file filter in the toolkit's
// form, and the message box with its title, line breaks and answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "modal_driver.h"
#include "ui/common/file_filter.h"
#include "ui/common/message_box.h"

namespace t7366::ui {
namespace {

// A core filter is a list of name|pattern pairs. The Qt form joins the pairs with ";;", lists each
// pattern in lower and upper case, turns "*.*" into "*", and gives an empty string for a name
// without a pattern.
TEST(QtFileFilter, PatternsMatchInAnyLetterCase) {
  struct Case {
    const char* core;
    const char* qt;
  };
  const Case cases[] = {
      {"Config Files (*.CFG)|*.cfg|All Files (*.*)|*.*",
       "Config Files (*.cfg *.CFG);;All Files (*)"},
      {"Script (*.DLD)|*.DLD", "Script (*.dld *.DLD)"},
      {"Any|*", "Any (*)"},
      {"Name without pattern", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QString(c.qt), QtFileFilter(c.core)) << c.core;
}

TEST(MessageText, TheCoresLineBreaksBecomeNewLines) {
  // CR LF and a lone CR each become one newline, so "\r\r" leaves an empty line.
  EXPECT_EQ("one\ntwo\nthree\n\nfour", MessageText("one\r\ntwo\rthree\r\rfour"));
  // Text is read as Windows-1252, so byte 0xB5 comes out as µ.
  EXPECT_EQ(QString::fromUtf8("5 µs"), MessageText("5 \xB5s"));
}

TEST(ExecMessageBox, ShowsTheTextAsPlainTextAndReturnsTheButton) {
  test::ModalDriver driver;
  QString title;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
  // The handler runs while the box is open. It copies the box's properties and then clicks No,
  // which ExecMessageBox must return as kNo.
  driver.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(nullptr, box);
    title = box->windowTitle();
    text = box->text();
    format = box->textFormat();
    buttons = box->standardButtons();
    default_button = box->standardButton(box->defaultButton());
    box->button(QMessageBox::No)->click();
  });
  MessageBoxSpec question;
  // The markup and the bare CR show that the text is line-broken but shown as plain text.
  question.text = "<b>A.CFG</b>\rexists";
  question.buttons = MsgButtons::kYesNoCancel;
  question.default_button = MsgResult::kYes;
  EXPECT_EQ(MsgResult::kNo, ExecMessageBox(nullptr, question));
  // The spec gives no title, so the box carries the application's name.
  EXPECT_EQ("Tarnvik 7366 Utility Software", title) << "no title of its own";
  EXPECT_EQ("<b>A.CFG</b>\nexists", text);
  EXPECT_EQ(Qt::PlainText, format) << "a file name is never read as markup";
  EXPECT_EQ(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, buttons);
  EXPECT_EQ(QMessageBox::Yes, default_button);

  // Closing the box without pressing a button returns kOk for a box that offers only OK.
  driver.Then([](QWidget* modal) { modal->close(); });
  MessageBoxSpec ok;
  ok.text = "Done";
  ok.title = "Download";
  EXPECT_EQ(MsgResult::kOk, ExecMessageBox(nullptr, ok)) << "closing an OK box is OK";
  // Both handlers were used up, so each box really opened.
  EXPECT_TRUE(driver.AllHandled());
}

// The informative text (where a compile error lies) is shown under the
// message as typed, never as markup; a box is at least as wide as its
// whole title, which the window manager draws in a bolder face.
TEST(ExecMessageBox, ShowsTheInformativeTextAndRoomForTheTitle) {
  struct Case {
    std::string title;
    std::string text;
    std::string informative;
  };
  // The first case has markup-like informative text. The second has no informative text and a
  // title much wider than its message.
  const Case cases[] = {
      {"Download", "ERROR: No RF-Level in first Test Step! Continue?",
       "In test step \"<i>Call</i>\" (CABLE group, row 2)"},
      {"A rather long title that is much wider than the message itself", "OK?", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::ModalDriver driver;
    QString informative;
    Qt::TextFormat format = Qt::AutoText;
    int width = 0;
    driver.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(nullptr, box);
      informative = box->informativeText();
      // The label is looked up by Qt's internal object name. If it is missing, format stays
      // AutoText and the PlainText check fails.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        format = label->textFormat();
      }
      width = box->width();
      box->button(QMessageBox::Yes)->click();
    });
    MessageBoxSpec box;
    box.title = c.title;
    box.text = c.text;
    box.informative_text = c.informative;
    box.buttons = MsgButtons::kYesNo;
    EXPECT_EQ(MsgResult::kYes, ExecMessageBox(nullptr, box));
    EXPECT_EQ(QString::fromStdString(c.informative), informative);
    if (!c.informative.empty()) {
      EXPECT_EQ(Qt::PlainText, format);
    }
    // TitleWidth is the smallest width the box may have for its title.
    EXPECT_GE(width, TitleWidth(QString::fromStdString(c.title)));
  }
}

}  // namespace
}  // namespace t7366::ui
