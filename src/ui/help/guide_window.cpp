/*
 * Shows the installed Markdown user guide in one program-wide window. Show finds an existing
 * GuideWindow among the top-level widgets or makes and loads one; Load takes the first guide path
 * that exists, gives each heading an anchor and fits pictures to the view's width. Each move to a
 * section records the reader's scroll position on back and forward stacks of places, which Back
 * and Forward trade between, and a resize refits pictures while keeping the top line in view. Find
 * searches from the current match and wraps once round the document.
 */
#include "ui/help/guide_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/help/help_topics.h"

namespace t7366::ui {
namespace {

// The guide below an installed data folder.
const QString kInstalledGuide = QStringLiteral("doc/tarnvik-7366/guide/");

QString Anchor(const QString& heading) {
  return QString::fromStdString(SectionAnchor(heading.toStdString()));
}

// The anchors of the guide's headings, with their blocks.
std::vector<std::pair<QString, QTextBlock>> Headings(const QTextDocument& document) {
  // A heading is any block whose format has a heading level above zero; the list is rebuilt on
  // each call, so it follows the loaded document.
  std::vector<std::pair<QString, QTextBlock>> headings;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0) headings.emplace_back(Anchor(block.text()), block);
  }
  return headings;
}

}  // namespace

GuideWindow::GuideWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  setObjectName(QStringLiteral("GuideWindow"));
  setWindowTitle(QStringLiteral("User Guide - Tarnvik 7366 Utility Software"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("Guide"));
  // The guide's own links move within it (GoToAnchor); others go to the
  // desktop.
  browser_->setOpenLinks(false);
  // The format changes that AnchorHeadings and FitPictures make then leave no undo steps behind.
  browser_->document()->setUndoRedoEnabled(false);
  // Lets eventFilter see the viewport's resizes.
  browser_->viewport()->installEventFilter(this);
  setCentralWidget(browser_);

  QToolBar* tools = addToolBar(QStringLiteral("Guide"));
  tools->setObjectName(QStringLiteral("GuideTools"));
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  back_ = tools->addAction(QStringLiteral("&Back"));
  back_->setShortcut(QKeySequence::Back);
  forward_ = tools->addAction(QStringLiteral("&Forward"));
  forward_->setShortcut(QKeySequence::Forward);
  QAction* contents = tools->addAction(QStringLiteral("&Contents"));
  tools->addSeparator();
  auto* find_label = new QLabel(QStringLiteral("Fi&nd: "), tools);
  find_box_ = new QLineEdit(tools);
  find_box_->setObjectName(QStringLiteral("GuideFind"));
  find_box_->setClearButtonEnabled(true);
  find_box_->setMaximumWidth(260);
  find_label->setBuddy(find_box_);
  find_status_ = new QLabel(tools);
  find_status_->setObjectName(QStringLiteral("GuideFindStatus"));
  tools->addWidget(find_label);
  tools->addWidget(find_box_);
  tools->addWidget(find_status_);

  QAction* find = new QAction(this);
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  QAction* next = new QAction(this);
  next->setShortcut(QKeySequence(Qt::Key_F3));
  QAction* previous = new QAction(this);
  previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  addActions({find, next, previous});

  connect(back_, &QAction::triggered, this, &GuideWindow::Back);
  connect(forward_, &QAction::triggered, this, &GuideWindow::Forward);
  // An empty section is never a known heading, so Contents goes to the start.
  connect(contents, &QAction::triggered, this, [this] { GoToSection({}); });
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const QUrl guide = QUrl::fromLocalFile(path_);
    const QUrl target = guide.resolved(url);
    // A link is resolved against the guide's file; one naming the guide itself moves within it, so
    // "#connect" and "user-guide.md#connect" both go to that anchor.
    if (target.adjusted(QUrl::RemoveFragment) == guide) {
      GoToAnchor(target.fragment());
    } else {
      QDesktopServices::openUrl(target);
    }
  });
  ShowHistory();
  connect(find, &QAction::triggered, this, [this] {
    find_box_->setFocus(Qt::ShortcutFocusReason);
    find_box_->selectAll();
  });
  connect(next, &QAction::triggered, this, [this] { FindText(true); });
  connect(previous, &QAction::triggered, this, [this] { FindText(false); });
  connect(find_box_, &QLineEdit::returnPressed, this,
          [this] { FindText(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)); });
  connect(find_box_, &QLineEdit::textEdited, this, [this] {
    // Typing looks again from where the current match begins.
    QTextCursor cursor = browser_->textCursor();
    // Collapsing the selection to its start lets the longer text still match where it is: after
    // "con" matched, typing "n" looks for "conn" from that same place.
    cursor.setPosition(cursor.selectionStart());
    browser_->setTextCursor(cursor);
    if (!find_box_->text().isEmpty()) FindText(true);
  });
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  QSize size(900, 700);
  // The 900 by 700 size is capped at nine tenths of the available screen: 1280 by 720 available
  // gives 900 by 648.
  if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
}

GuideWindow::~GuideWindow() = default;

GuideWindow* GuideWindow::Show(QWidget* owner, std::string_view section) {
  // Closed, the window is only hidden: it opens again where it was.
  GuideWindow* window = Find();
  if (window == nullptr) {
    // The Qt::Window flag keeps it top-level even with an owner, which is what lets Find see it.
    window = new GuideWindow(owner);
    window->Load();
  }
  window->show();
  window->raise();
  window->activateWindow();
  window->GoToSection(section);
  return window;
}

GuideWindow* GuideWindow::Find() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<GuideWindow*>(widget)) return window;
  }
  return nullptr;
}

QStringList GuideWindow::GuideCandidates() {
  const QString file =
      QString::fromLatin1(kUserGuideFile.data(), static_cast<qsizetype>(kUserGuideFile.size()));
  QStringList candidates;
  candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/../share/") + kInstalledGuide + file);
#ifdef T7366_SOURCE_GUIDE
  candidates << QStringLiteral(T7366_SOURCE_GUIDE);
#endif
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString candidate = QDir::cleanPath(data + QLatin1Char('/') + kInstalledGuide + file);
    // Only data folder paths are checked for duplicates; the first candidates are added as they
    // are.
    if (!candidates.contains(candidate)) candidates << candidate;
  }
  return candidates;
}

QString GuideWindow::GuidePath() {
  for (const QString& candidate : GuideCandidates()) {
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

bool GuideWindow::Load() {
  path_ = GuidePath();
  if (path_.isEmpty()) {
    QString looked;
    for (const QString& candidate : GuideCandidates()) {
      // Escaped, since a path can hold characters HTML would read as markup.
      looked += QStringLiteral("<li>%1</li>").arg(candidate.toHtmlEscaped());
    }
    browser_->setHtml(QStringLiteral("<h2>The user guide was not found</h2>"
                                     "<p>It is installed with the program as "
                                     "share/doc/tarnvik-7366/guide/user-guide.md. "
                                     "It was looked for here:</p><ul>%1</ul>")
                          .arg(looked));
    return false;
  }
  browser_->setSource(QUrl::fromLocalFile(path_), QTextDocument::MarkdownResource);
  AnchorHeadings();
  // A new document has pictures at natural size, so the remembered width is cleared and
  // FitPictures cannot skip it as already fitted.
  fitted_width_ = 0;
  FitPictures();
  return true;
}

void GuideWindow::AnchorHeadings() {
  for (const auto& [anchor, block] : Headings(*browser_->document())) {
    // A block's length counts its closing separator, so a length of 1 is a heading with no text.
    if (block.length() <= 1) continue;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    // The cursor's format is that of the last selected character; when it already carries the
    // anchor the heading is left alone, so a second call adds nothing.
    if (cursor.charFormat().anchorNames().contains(anchor)) continue;
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorNames({anchor});
    // Merging keeps the heading's other character formats and only adds the anchor.
    cursor.mergeCharFormat(format);
  }
}

bool GuideWindow::GoToSection(std::string_view section) {
  return GoToAnchor(
      Anchor(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()))));
}

bool GuideWindow::GoToAnchor(const QString& anchor) {
  bool known = false;
  if (!anchor.isEmpty()) {
    for (const auto& heading : Headings(*browser_->document())) {
      known = known || heading.first == anchor;
    }
  }
  const Place here{section_, browser_->verticalScrollBar()->value()};
  if (known) {
    section_ = anchor;
    browser_->scrollToAnchor(anchor);
  } else {
    section_.clear();
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
  }
  // Back returns to where the reader was.
  if (here.scroll != browser_->verticalScrollBar()->value()) {
    // Only a move that changed the scroll value is recorded; going to the place already in view
    // adds nothing, and a recorded move drops the forward places.
    back_places_.push_back(here);
    forward_places_.clear();
  }
  ShowHistory();
  // True for a known heading and for an empty anchor; a name with no heading returns false yet
  // still lands at the start.
  return known || anchor.isEmpty();
}

void GuideWindow::Back() {
  if (back_places_.empty()) return;
  // The current place goes to the forward stack first so Forward can return here; GoToPlace
  // restores the section and scroll only, not the text cursor.
  forward_places_.push_back({section_, browser_->verticalScrollBar()->value()});
  GoToPlace(back_places_.back());
  back_places_.pop_back();
  ShowHistory();
}

void GuideWindow::Forward() {
  if (forward_places_.empty()) return;
  back_places_.push_back({section_, browser_->verticalScrollBar()->value()});
  GoToPlace(forward_places_.back());
  forward_places_.pop_back();
  ShowHistory();
}

void GuideWindow::GoToPlace(const Place& place) {
  section_ = place.section;
  browser_->verticalScrollBar()->setValue(place.scroll);
}

void GuideWindow::ShowHistory() {
  back_->setEnabled(!back_places_.empty());
  forward_->setEnabled(!forward_places_.empty());
}

bool GuideWindow::FindText(bool forward) {
  const QString needle = find_box_->text();
  if (needle.isEmpty()) return false;
  const QTextDocument::FindFlags flags =
      forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
  bool found = browser_->find(needle, flags);
  bool wrapped = false;
  if (!found) {
    const QTextCursor kept = browser_->textCursor();
    // Not found from the cursor, the search runs again from the start, or the end going backwards;
    // when that fails too the cursor goes back where it was.
    browser_->moveCursor(forward ? QTextCursor::Start : QTextCursor::End);
    found = browser_->find(needle, flags);
    wrapped = found;
    if (!found) browser_->setTextCursor(kept);
  }
  find_status_->setText(!found    ? QStringLiteral(" Not found")
                        : wrapped ? QStringLiteral(" Went round the end")
                                  : QString());
  return found;
}

void GuideWindow::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape closes; every other key, Escape with a modifier included, goes to
  // QMainWindow.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool GuideWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_->viewport() && event->type() == QEvent::Resize) {
    // The pictures change their size with the view: the line at the top of
    // the view stays there.
    const int top = browser_->cursorForPosition(QPoint(0, 0)).block().position();
    if (FitPictures()) {
      const QTextBlock block = browser_->document()->findBlock(top);
      browser_->verticalScrollBar()->setValue(
          static_cast<int>(browser_->document()->documentLayout()->blockBoundingRect(block).top()));
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool GuideWindow::FitPictures() {
  // The viewport width less both document margins and 8 more, never under 240: a 900 wide viewport
  // with margin 4 gives 884.
  const int room =
      std::max(240, browser_->viewport()->width() -
                        2 * static_cast<int>(browser_->document()->documentMargin()) - 8);
  // The same room as last time leaves the pictures alone and tells the caller nothing moved.
  if (room == fitted_width_) return false;
  fitted_width_ = room;
  QTextDocument* document = browser_->document();
  // Collected first: changing a format changes the fragments.
  std::vector<std::pair<int, QTextImageFormat>> pictures;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      pictures.emplace_back(fragment.position(), fragment.charFormat().toImageFormat());
    }
  }
  for (auto& [position, format] : pictures) {
    // Image names resolve against the guide's file; a picture whose size cannot be read keeps its
    // format.
    const QUrl url = QUrl::fromLocalFile(path_).resolved(QUrl(format.name()));
    const QSize natural = QImageReader(url.toLocalFile()).size();
    if (!natural.isValid()) continue;
    // Pictures only shrink: with 884 of room, 1200 by 600 becomes 884 by 442, while 600 by 300
    // keeps its size.
    const double scale = std::min(1.0, static_cast<double>(room) / natural.width());
    format.setWidth(natural.width() * scale);
    format.setHeight(natural.height() * scale);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    // A picture is one character of the document, so this selection formats that picture alone.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
  return true;
}

}  // namespace t7366::ui
