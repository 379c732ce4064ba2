/*
 * Shows a listing or plain script read-only in its own main window, with a find bar, menus, a
 * toolbar and printing. Show looks for an open window whose key (the canonical path from FileKey)
 * matches, or makes a new one, then Load reads the file, swaps in the text while keeping the place
 * in it, and updates the title, note and status line. The Find actions, the find bar's buttons and
 * its box all lead to FindText, which searches from the current match, wraps round once, and
 * reports through ShowFindResult. Print and Print Preview share one lazily made QPrinter, so the
 * person's choices carry over, and both paint through PrintText with the Header of the loaded
 * file.
 */
#include "ui/listing/listing_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <span>

#include "ui/common/qt_text.h"

namespace t7366::ui {
namespace {

// The same file however it is named: through links and "..".
QString FileKey(const QString& path) {
  const QFileInfo info(path);
  // canonicalFilePath is empty for a file that does not exist; the absolute path then still gives
  // a key that Find can compare.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString WindowTitle(const ListingSource& source) {
  const QString name = QFileInfo(ToQt(source.path)).fileName();
  // For example "run.lst - Listing (incomplete)" when the source has a note, "run.lst - Plain
  // Script" for a plain script without one.
  return name +
         (source.plain_script ? QStringLiteral(" - Plain Script") : QStringLiteral(" - Listing")) +
         (source.note.empty() ? QString() : QStringLiteral(" (incomplete)"));
}

// `wanted`, made smaller where it would not fit the screen that `near` is
// on, so that no part of a new window starts out of sight.
QSize FitScreen(const QWidget* near, QSize wanted) {
  // Without a widget the primary screen is used; with no screen at all the wanted size is returned
  // unchanged.
  const QScreen* screen = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return wanted;
  // Nine tenths of the free area: a 1920x1040 area gives 1728x936, and boundedTo takes the smaller
  // value in each direction.
  const QSize room = screen->availableGeometry().size() * 9 / 10;
  return wanted.boundedTo(room);
}

// A match is shown in this colour whether or not the text has the focus.
const QColor kMatchColour(255, 214, 64);

}  // namespace

// BuildFindBar creates find_bar_, so it must run before find_bar_ is added to the layout.
ListingWindow::ListingWindow(UiServices& services, QWidget* owner)
    : QMainWindow(owner, Qt::Window), services_(services) {
  setObjectName(QStringLiteral("ListingWindow"));
  // Closing deletes the window, so a pointer returned by Show must not be used after the window
  // closes.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  text_ = new QPlainTextEdit(central);
  text_->setObjectName(QStringLiteral("ListingText"));
  text_->setReadOnly(true);
  // Read-only, but the keyboard moves a cursor through it, as in a viewer.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setUndoRedoEnabled(false);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  text_->setFont(font);
  // A tab stop is kListingTabWidth space widths, so tabs line up with the same columns as that
  // many spaces in the fixed-width font.
  text_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) *
                            kListingTabWidth);
  // Why the listing is incomplete, above its text.
  note_ = new QLabel(central);
  note_->setObjectName(QStringLiteral("ListingNote"));
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note_->setContentsMargins(8, 6, 8, 6);
  note_->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3c4; color: black; border-bottom: 1px solid "
                     "#d8c070; }"));
  note_->hide();
  layout->addWidget(note_);
  // Stretch 1 gives the text all the height that the note and the find bar leave.
  layout->addWidget(text_, 1);
  BuildFindBar();
  layout->addWidget(find_bar_);
  setCentralWidget(central);

  path_label_ = new QLabel(this);
  path_label_->setObjectName(QStringLiteral("ListingPath"));
  path_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(path_label_, 1);
  BuildActions();

  // A listing line is 80 characters; the window shows them whole.
  const QFontMetrics metrics(font);
  // 84 character widths leave room beside the 80 columns; with a character 8 pixels wide and a
  // line spacing of 16 this asks for 712x760, which FitScreen may trim.
  resize(FitScreen(owner, QSize(metrics.horizontalAdvance(QString(84, QLatin1Char('M'))) + 40,
                                metrics.lineSpacing() * 40 + 120)));
}

ListingWindow::~ListingWindow() = default;

void ListingWindow::BuildActions() {
  struct Entry {
    ListingAction action;
    const char* caption;
    QKeySequence keys;
  };
  // The keys are spelled out: some desktops bind none to Save As or Find.
  const Entry file_entries[] = {
      {kListingSaveAs, "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {kListingOpenInTextEditor, "Open in &Text Editor", QKeySequence()},
      {kListingPrint, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {kListingPrintPreview, "Print Pre&view", QKeySequence()},
      {kListingClose, "&Close", QKeySequence(Qt::CTRL | Qt::Key_W)},
  };
  const Entry edit_entries[] = {
      {kListingCopy, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {kListingSelectAll, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {kListingFind, "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {kListingFindNext, "Find &Next", QKeySequence(Qt::Key_F3)},
      {kListingFindPrevious, "Find Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
  };
  // WindowShortcut keeps the keys to this window, so Ctrl+F here does not reach another window's
  // Find.
  auto add = [this](QMenu* menu, std::span<const Entry> entries) {
    for (const Entry& entry : entries) {
      QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
      action->setShortcut(entry.keys);
      action->setShortcutContext(Qt::WindowShortcut);
      actions_[entry.action] = action;
      // A separator follows Open in Text Editor, Print Preview and Select All.
      if (entry.action == kListingOpenInTextEditor || entry.action == kListingPrintPreview ||
          entry.action == kListingSelectAll) {
        menu->addSeparator();
      }
    }
  };
  add(menuBar()->addMenu(QStringLiteral("&File")), file_entries);
  add(menuBar()->addMenu(QStringLiteral("&Edit")), edit_entries);
  // Escape closes the find bar (the bar's own key), or else the window, as
  // Ctrl+W does; the menu bar keeps Close as the last item of its menu.

  QToolBar* tools = addToolBar(QStringLiteral("Listing"));
  tools->setObjectName(QStringLiteral("ListingTools"));
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The toolbar shows the same QAction objects as the menus, so both run the same connected slot.
  for (ListingAction action : {kListingSaveAs, kListingOpenInTextEditor, kListingPrint,
                               kListingPrintPreview, kListingFind}) {
    tools->addAction(actions_[action]);
  }

  connect(actions_[kListingSaveAs], &QAction::triggered, this,
          [this] { SaveListingAs(services_, file_); });
  connect(actions_[kListingOpenInTextEditor], &QAction::triggered, this,
          [this] { OpenListingInTextEditor(services_, file_); });
  connect(actions_[kListingPrint], &QAction::triggered, this, [this] { Print(); });
  connect(actions_[kListingPrintPreview], &QAction::triggered, this, [this] { PrintPreview(); });
  connect(actions_[kListingClose], &QAction::triggered, this, &QWidget::close);
  connect(actions_[kListingCopy], &QAction::triggered, text_, &QPlainTextEdit::copy);
  connect(actions_[kListingSelectAll], &QAction::triggered, text_, &QPlainTextEdit::selectAll);
  connect(actions_[kListingFind], &QAction::triggered, this, [this] { ShowFindBar(); });
  connect(actions_[kListingFindNext], &QAction::triggered, this, [this] {
    // With an empty box, Find Next opens the bar instead, since FindText would return false and
    // show nothing.
    if (find_box_->text().isEmpty()) return ShowFindBar();
    FindText(true);
  });
  connect(actions_[kListingFindPrevious], &QAction::triggered, this, [this] {
    if (find_box_->text().isEmpty()) return ShowFindBar();
    FindText(false);
  });
}

void ListingWindow::BuildFindBar() {
  find_bar_ = new QWidget(this);
  find_bar_->setObjectName(QStringLiteral("FindBar"));
  auto* row = new QHBoxLayout(find_bar_);
  row->setContentsMargins(6, 4, 6, 4);
  auto* label = new QLabel(QStringLiteral("Fi&nd:"), find_bar_);
  find_box_ = new QLineEdit(find_bar_);
  find_box_->setObjectName(QStringLiteral("FindText"));
  find_box_->setClearButtonEnabled(true);
  label->setBuddy(find_box_);
  auto* previous = new QPushButton(QStringLiteral("&Previous"), find_bar_);
  previous->setObjectName(QStringLiteral("FindPrevious"));
  auto* next = new QPushButton(QStringLiteral("N&ext"), find_bar_);
  next->setObjectName(QStringLiteral("FindNext"));
  match_case_ = new QCheckBox(QStringLiteral("&Match case"), find_bar_);
  match_case_->setObjectName(QStringLiteral("MatchCase"));
  find_status_ = new QLabel(find_bar_);
  find_status_->setObjectName(QStringLiteral("FindStatus"));
  auto* close = new QToolButton(find_bar_);
  close->setObjectName(QStringLiteral("FindClose"));
  close->setText(QStringLiteral("Close"));
  close->setAutoRaise(true);
  // Tab focus only: clicking these buttons leaves the focus in the find box, so typing goes on
  // there.
  for (QWidget* widget : {static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                          static_cast<QWidget*>(match_case_), static_cast<QWidget*>(close)}) {
    widget->setFocusPolicy(Qt::TabFocus);
  }
  row->addWidget(label);
  row->addWidget(find_box_, 1);
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(match_case_);
  row->addWidget(find_status_, 1);
  row->addWidget(close);
  find_bar_->hide();
  // The filter sees Escape and Shift+Enter before the line edit handles them.
  find_box_->installEventFilter(this);

  // Typing looks for the text from where the current match begins.
  connect(find_box_, &QLineEdit::textEdited, this, [this](const QString& needle) {
    // The cursor is collapsed to the start of its selection so that a longer needle can match at
    // the same place: with "ab" matched at 10, typing "c" searches "abc" from 10, not from 12.
    QTextCursor cursor = text_->textCursor();
    cursor.setPosition(cursor.selectionStart());
    text_->setTextCursor(cursor);
    // An empty box clears the highlight and the status and counts as found, so the box does not
    // turn red.
    if (needle.isEmpty()) {
      text_->setExtraSelections({});
      ShowFindResult(true, false, true);
      return;
    }
    FindText(true);
  });
  connect(find_box_, &QLineEdit::returnPressed, this, [this] { FindText(true); });
  connect(next, &QPushButton::clicked, this, [this] { FindText(true); });
  connect(previous, &QPushButton::clicked, this, [this] { FindText(false); });
  connect(close, &QToolButton::clicked, this, [this] { HideFindBar(); });
}

bool ListingWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the find box are handled; all else goes on to QMainWindow.
  if (watched == find_box_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      HideFindBar();
      // Returning true stops the event, so keyPressEvent does not also close the window.
      return true;
    }
    // Shift+Enter is taken here, so returnPressed below fires only for Enter alone, which searches
    // forward.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & Qt::ShiftModifier)) {
      FindText(false);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ListingWindow::keyPressEvent(QKeyEvent* event) {
  // What no control took (the find box takes its own Escape).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void ListingWindow::ShowFindBar() {
  // A word selected in the text is what the person wants to find.
  const QString selected = text_->textCursor().selectedText();
  // selectedText marks line breaks with QChar::ParagraphSeparator; a selection over several lines
  // is not put into the one-line box.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
    find_box_->setText(selected);
  }
  find_bar_->show();
  find_box_->setFocus(Qt::ShortcutFocusReason);
  // Selected so that typing replaces the last needle.
  find_box_->selectAll();
}

void ListingWindow::HideFindBar() {
  find_bar_->hide();
  // The highlight goes with the bar, and the focus returns to the text.
  text_->setExtraSelections({});
  text_->setFocus(Qt::OtherFocusReason);
}

bool ListingWindow::FindText(bool forward) {
  const QString needle = find_box_->text();
  if (needle.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (!forward) flags |= QTextDocument::FindBackward;
  if (match_case_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  QTextDocument* document = text_->document();
  // The search starts from the text's cursor; a selection (the current match) is skipped in the
  // direction searched, so Next and Previous move past it.
  QTextCursor found = document->find(needle, text_->textCursor(), flags);
  bool wrapped = false;
  // No match after the cursor: search once more from the start, or from the end going back; only a
  // match found that way counts as wrapped, even when it is the match the search began at.
  if (found.isNull()) {
    QTextCursor from(document);
    if (!forward) from.movePosition(QTextCursor::End);
    found = document->find(needle, from, flags);
    wrapped = !found.isNull();
  }
  if (found.isNull()) {
    text_->setExtraSelections({});
    ShowFindResult(false, false, forward);
    return false;
  }
  // The match becomes the selection, so the next search starts from it, and it is centred in view.
  text_->setTextCursor(found);
  text_->centerCursor();
  QTextEdit::ExtraSelection match;
  match.cursor = found;
  match.format.setBackground(kMatchColour);
  match.format.setForeground(Qt::black);
  // Replaces any earlier highlight, so at most one match is marked.
  text_->setExtraSelections({match});
  ShowFindResult(true, wrapped, forward);
  return true;
}

void ListingWindow::ShowFindResult(bool found, bool wrapped, bool forward) {
  if (!found) {
    find_status_->setText(QStringLiteral("Not found"));
  } else if (wrapped) {
    find_status_->setText(forward ? QStringLiteral("Continued from the top")
                                  : QStringLiteral("Continued from the bottom"));
  } else {
    find_status_->clear();
  }
  // The box turns red while its text is not in the listing.
  find_box_->setStyleSheet(
      found ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; color: black; }"));
}

ListingWindow* ListingWindow::Find(const QString& path) {
  const QString key = FileKey(path);
  // Windows with an owner are counted too: the constructor makes each one a Qt::Window.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<ListingWindow*>(widget);
    // A window that is closing is not shown again.
    if (window != nullptr && window->key_ == key && window->isVisible()) return window;
  }
  return nullptr;
}

ListingWindow* ListingWindow::Show(UiServices& services, QWidget* owner,
                                   const ListingSource& source) {
  ListingWindow* window = Find(ToQt(source.path));
  const bool fresh = window == nullptr;
  if (fresh) window = new ListingWindow(services, owner);
  // On a failed read a new window is deleted later and null returned; a window already open keeps
  // its old text and is returned without being shown or raised.
  if (FileResult loaded = window->Load(source); !loaded.ok()) {
    if (fresh) window->deleteLater();
    MessageBoxSpec box;
    box.text = std::move(*loaded.error);
    services.ShowMessage(box);
    return fresh ? nullptr : window;
  }
  window->show();
  // A minimised window is restored before it is raised, or it would stay out of sight.
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
  return window;
}

FileResult ListingWindow::Load(const ListingSource& source) {
  ListingFile read;
  read.source = source;
  // A compile names the file as the test set was named, maybe relative to
  // the folder the program started in; the desktop's viewer and the file
  // dialog need the whole path.
  read.source.path = FromQt(QFileInfo(ToQt(source.path)).absoluteFilePath());
  // Returning here before file_ and the widgets change keeps what the window showed.
  if (FileResult result = ReadListingFile(read); !result.ok()) return result;
  const QString text = ToQt(read.bytes);
  file_ = std::move(read);
  const QString path = ToQt(file_.source.path);
  key_ = FileKey(path);
  // The file's modification time in the locale's short format, for the page headers.
  file_date_ = QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);

  // Printed again: the text is replaced, the place in it kept.
  const int scrolled = text_->verticalScrollBar()->value();
  const int cursor_line = text_->textCursor().blockNumber();
  text_->setExtraSelections({});
  text_->setPlainText(text);
  const QTextBlock line = text_->document()->findBlockByNumber(cursor_line);
  // The cursor goes back to the same line number; when the new text is shorter that line is
  // invalid and the cursor stays at the start.
  if (line.isValid()) text_->setTextCursor(QTextCursor(line));
  // The old value is clamped by the scroll bar to the new text's range.
  text_->verticalScrollBar()->setValue(scrolled);

  setWindowTitle(WindowTitle(file_.source));
  note_->setText(ToQt(file_.source.note));
  note_->setVisible(!file_.source.note.empty());
  // A final newline leaves an empty last block that is not counted: "a\nb\n" has 3 blocks and
  // shows "2 lines".
  const int lines = text_->document()->blockCount() - (text.endsWith(QChar('\n')) ? 1 : 0);
  path_label_->setText(path + QStringLiteral("    ") + QLocale().toString(lines) +
                       (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")));
  return std::nullopt;
}

PageHeader ListingWindow::Header() const {
  PageHeader header;
  header.test_set_name = ToQt(file_.source.test_set_name);
  // The absolute path that Load stored, not the name the compile gave.
  header.file_name = ToQt(file_.source.path);
  header.date = file_date_;
  return header;
}

QPrinter& ListingWindow::Printer() {
  if (!printer_) {
    // Made on first use and kept, so the page ranges and printer chosen last time are offered
    // again.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(windowTitle());
  }
  return *printer_;
}

void ListingWindow::Print() {
  QPrinter& printer = Printer();
  // Renewed each time, as a reload can change the title.
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print ") + QFileInfo(ToQt(file_.source.path)).fileName());
  // PrintText prints page ranges, so printing a selection is not offered.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return;
  // PrintText returns 0 only when painting on the printer could not start.
  if (PrintText(printer, file_.bytes, Header()) == 0) {
    MessageBoxSpec box;
    box.text = "Cannot print " + file_.source.path + ": the printer could not be started";
    services_.ShowMessage(box);
  }
}

std::unique_ptr<QPrintPreviewDialog> ListingWindow::MakePrintPreview() {
  QPrinter& printer = Printer();
  printer.setDocName(windowTitle());
  auto preview = std::make_unique<QPrintPreviewDialog>(&printer, this);
  preview->setObjectName(QStringLiteral("ListingPrintPreview"));
  preview->setWindowTitle(QStringLiteral("Print Preview - ") +
                          QFileInfo(ToQt(file_.source.path)).fileName());
  connect(preview.get(), &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintText(*target, file_.bytes, Header()); });
  // Large enough to read a page.
  preview->resize(FitScreen(this, QSize(std::max(width(), 900), std::max(height(), 800))));
  return preview;
}

void ListingWindow::PrintPreview() {
  // exec is modal; the unique_ptr deletes the dialog when this statement ends.
  MakePrintPreview()->exec();
}

}  // namespace t7366::ui
