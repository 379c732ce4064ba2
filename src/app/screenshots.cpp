// Saves pictures of the main window with a loaded step and of each dialog,
// for the README. Usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "editor/main_form.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/common/qt_text.h"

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
  QDir::setCurrent(QString::fromLocal8Bit(argv[2]));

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
  return ok ? 0 : 1;
}
