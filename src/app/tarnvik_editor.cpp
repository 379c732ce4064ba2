// tarnvik-editor: the desktop editor of test sets.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>

#include "ui/common/qt_text.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("tarnvik-editor %s\n", T7366_VERSION);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnvik 7366 Utility Software"));
  // Lets the desktop match the window with the installed launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnvik7366.Editor"));
  // What remains after the toolkit took its own options is the program's
  // command line: a test set file name, or the plain-script switch.
  QStringList args = QApplication::arguments();
  args.removeFirst();
  const std::string command_line = t7366::ui::FromQt(args.join(QChar(' ')));
  const std::string start_directory = t7366::ui::FromQt(QDir::currentPath());

  t7366::ui::MainWindow window;
  window.Start(command_line, start_directory);
  window.show();
  return QApplication::exec();
}
