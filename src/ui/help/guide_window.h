// The user guide in a window of its own: the installed Markdown guide with
// its pictures (fitted to the window's width), its headings as anchors that
// its links and F1 go to, Back and Forward between the places visited, Find
// (Ctrl+F, F3 and Shift+F3) and Escape to close. One window for the whole
// program.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace t7366::ui {

class GuideWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit GuideWindow(QWidget* owner);
  ~GuideWindow() override;

  // Shows the guide in the program's guide window (made when first needed,
  // owned by `owner`; closing only hides it), raised, at `section`: a
  // heading of the guide, or where it begins when empty or unknown.
  static GuideWindow* Show(QWidget* owner, std::string_view section);
  // The guide window, when one was made.
  static GuideWindow* Find();

  // Where the guide may be, in the order they are tried: installed beside
  // the program (PREFIX/share/doc/tarnvik-7366/guide), the source tree of a
  // program run from its build tree, the system's data folders.
  static QStringList GuideCandidates();
  // The first candidate that exists; empty when none does.
  static QString GuidePath();

  // Reads the guide; false, with a page that says where it was looked for,
  // when it is not found.
  bool Load();
  // Goes to a heading of the guide (where the guide begins when `section`
  // is empty); false when it has none of that name. Back returns.
  bool GoToSection(std::string_view section);
  // The same by the heading's anchor (SectionAnchor), as the links name it.
  bool GoToAnchor(const QString& anchor);
  // Between the places the guide went to.
  void Back();
  void Forward();
  // The anchor of the section last gone to; empty at the guide's start.
  const QString& section() const { return section_; }
  // Finds the find box's text from the current match on, going round the
  // end of the guide.
  bool FindText(bool forward);

  QTextBrowser* Browser() const { return browser_; }
  QLineEdit* FindBox() const { return find_box_; }
  QLabel* FindStatus() const { return find_status_; }
  const QString& path() const { return path_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives each heading of the loaded guide its anchor (SectionAnchor).
  void AnchorHeadings();
  // Shows each picture at most as wide as the window; false when the
  // width was the one fitted before.
  bool FitPictures();

  struct Place {
    QString section;
    int scroll = 0;
  };
  void GoToPlace(const Place& place);
  void ShowHistory();

  QTextBrowser* browser_ = nullptr;
  QLineEdit* find_box_ = nullptr;
  QLabel* find_status_ = nullptr;
  QString path_;
  int fitted_width_ = 0;
  QString section_;
  std::vector<Place> back_places_;
  std::vector<Place> forward_places_;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
};

}  // namespace t7366::ui
