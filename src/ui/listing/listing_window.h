// The program's own window for a listing or plain script that a compile
// wrote: the text read-only in a fixed-width font, Find (Ctrl+F, F3 and
// Shift+F3), Save As, "Open in Text Editor" for the desktop's viewer, and
// Print and Print Preview with page headers; above the text, why a listing
// is incomplete when the compile was stopped at an error. Escape closes the
// find bar, or else the window. One window per file: showing a file again
// reloads its window.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "listing/listing_file.h"
#include "ui/listing/listing_print.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace t7366::ui {

enum ListingAction {
  kListingSaveAs,
  kListingOpenInTextEditor,
  kListingPrint,
  kListingPrintPreview,
  kListingClose,
  kListingCopy,
  kListingSelectAll,
  kListingFind,
  kListingFindNext,
  kListingFindPrevious,
  kListingActionCount
};

class ListingWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `services` reach the person and the desktop (file dialog, viewer,
  // messages) and must outlive the window.
  ListingWindow(UiServices& services, QWidget* owner);
  ~ListingWindow() override;

  // Shows `source` in its window: the one already showing that file,
  // reloaded and raised, or a new one owned by `owner`. The window, or null
  // when the file could not be read (the person was told why).
  static ListingWindow* Show(UiServices& services, QWidget* owner, const ListingSource& source);
  // The open window that shows `path`, or null.
  static ListingWindow* Find(const QString& path);

  // Reads the file of `source` and shows it; the message when it cannot be
  // read, and the window then keeps what it showed.
  FileResult Load(const ListingSource& source);

  // Finds the find box's text from the current match on, forward or back,
  // going round the end of the text; selects and highlights the match.
  bool FindText(bool forward);

  const ListingFile& file() const { return file_; }
  PageHeader Header() const;
  QPlainTextEdit* Text() const { return text_; }
  QLineEdit* FindBox() const { return find_box_; }
  QWidget* FindBar() const { return find_bar_; }
  QLabel* FindStatus() const { return find_status_; }
  // Says why the listing is incomplete; hidden for a whole one.
  QLabel* Note() const { return note_; }
  QAction* Action(ListingAction action) const { return actions_.at(action); }
  // The printer that Print and Print Preview use, with the person's last
  // choices.
  QPrinter& Printer();
  // The print preview of the text on that printer, not yet shown.
  std::unique_ptr<QPrintPreviewDialog> MakePrintPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildActions();
  void BuildFindBar();
  void ShowFindBar();
  void HideFindBar();
  void Print();
  void PrintPreview();
  void ShowFindResult(bool found, bool wrapped, bool forward);

  UiServices& services_;
  ListingFile file_;
  QString key_;        // the file as Find compares it
  QString file_date_;  // when the file was written
  QPlainTextEdit* text_ = nullptr;
  QLabel* note_ = nullptr;
  QWidget* find_bar_ = nullptr;
  QLineEdit* find_box_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QLabel* find_status_ = nullptr;
  QLabel* path_label_ = nullptr;
  std::array<QAction*, kListingActionCount> actions_{};
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace t7366::ui
