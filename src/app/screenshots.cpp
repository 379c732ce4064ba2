// Saves pictures of the main window with a loaded step, the same window
// after a check that found problems, and each dialog, for the README.
// Usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR
// Under a window manager the window pictures show the whole window with its
// frame, as it opens on this screen, named by the screen's size
// (main-window-1024x768.png).
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <memory>

#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "editor/window_indexes.h"
#include "ui/common/qt_text.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/main/main_window.h"

namespace {

bool Report(bool ok, const QString& path) {
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

bool Save(QWidget& widget, const QString& path) {
  widget.show();
  QApplication::processEvents();
  return Report(widget.grab().save(path), path);
}

// Lets the window manager frame and place the window, then lets it draw.
void Settle(QWidget& window) {
  const QDeadlineTimer deadline(3000);
  while (window.frameGeometry() == window.geometry() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
}

// The window with its frame as the screen shows it; without a window
// manager, the window alone.
bool SaveWindow(QWidget& window, const QString& path) {
  Settle(window);
  const QRect frame = window.frameGeometry();
  QScreen* screen = window.screen();
  if (frame == window.geometry() || screen == nullptr) {
    return Report(window.grab().save(path), path);
  }
  const QRect on_screen = frame.translated(-screen->geometry().topLeft());
  const QPixmap shot =
      screen->grabWindow(0, on_screen.x(), on_screen.y(), on_screen.width(), on_screen.height());
  return Report(!shot.isNull() && shot.save(path), path);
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
  t7366::MainForm& form = window.form();
  t7366::SetTestListIndex(form, 1);
  window.Render();
  window.show();
  const QSize screen = window.screen()->size();
  const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
  bool ok = SaveWindow(window, out + "/main-window-" + size + ".png");

  // The last step without its release: a check lists the problem.
  const int last = static_cast<int>(form.set.rows.size()) - 1;
  t7366::SetTestListIndex(form, last);
  t7366::SetCheck(form, t7366::CheckArray::kRelease, t7366::kReleaseFromMobile, 0);
  t7366::mnuTest_Click(form, t7366::kTestCheck);
  window.Render();
  ok = SaveWindow(window, out + "/main-window-problems-" + size + ".png") && ok;
  window.hide();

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
