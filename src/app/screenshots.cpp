// Saves pictures of the main window with a loaded step, of each dialog, and
// of the listing window and its print preview, for the README.
// Usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "editor/main_form.h"
#include "ui/common/qt_text.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/listing/listing_window.h"
#include "ui/main/main_window.h"

namespace {

bool Save(QWidget& widget, const QString& path) {
  widget.show();
  QApplication::processEvents();
  const bool ok = widget.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  // The listing is written beside the test set: a copy of the examples
  // keeps the source tree clean.
  const QDir examples(QString::fromLocal8Bit(argv[2]));
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  for (const QString& name :
       examples.entryList({QStringLiteral("*.CFG"), QStringLiteral("*.INI")})) {
    QFile::copy(examples.filePath(name), QDir(work.path()).filePath(name));
  }
  QDir::setCurrent(work.path());

  t7366::ui::MainWindow window;
  window.form().AboutShown = true;  // no About box over the picture
  window.Start("CABLE_AIR.CFG", t7366::ui::FromQt(QDir::currentPath()));
  t7366::SetTestListIndex(window.form(), 1);
  window.Render();
  bool ok = Save(window, out + "/main-window.png");

  std::unique_ptr<QDialog> dialogs[] = {
      t7366::ui::MakeSampleLimitsDialog(&window), t7366::ui::MakeSampleNetworkDialog(&window),
      t7366::ui::MakeSampleTextDialog(&window), t7366::ui::MakeSampleBerDialog(&window, false),
      t7366::ui::MakeSampleBerDialog(&window, true)};
  const char* names[] = {"limits", "network-parameter", "text-entry", "ber-fer", "bler"};
  for (std::size_t i = 0; i < std::size(dialogs); ++i) {
    ok = Save(*dialogs[i], out + "/dialog-" + names[i] + ".png") && ok;
    dialogs[i]->hide();
  }

  // "&Print": the listing in its window, a match found, and its pages.
  window.mnuFile(t7366::kFilePrint)->trigger();
  t7366::ui::ListingWindow* listing =
      t7366::ui::ListingWindow::Find(QDir(work.path()).filePath(QStringLiteral("CABLE_AIR.TXT")));
  if (listing == nullptr) {
    std::fprintf(stderr, "the listing window did not open\n");
    return 1;
  }
  listing->Action(t7366::ui::kListingFind)->trigger();
  listing->FindBox()->setText(QStringLiteral("Power Level"));
  listing->FindText(true);
  ok = Save(*listing, out + "/listing-window.png") && ok;
  const std::unique_ptr<QPrintPreviewDialog> preview = listing->MakePrintPreview();
  ok = Save(*preview, out + "/print-preview.png") && ok;
  return ok ? 0 : 1;
}
