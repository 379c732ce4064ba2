// tarnvik-editor: the desktop editor of test sets.
#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/user_settings.h"
#include "ui/common/qt_text.h"
#include "ui/main/main_window.h"

namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The launcher's start: the settings folder of the user, made and given its
// settings file from the installed example when it has none.
t7366::UserSettingsStart PrepareForUser(const char* argv0) {
  const std::optional<std::string> folder =
      t7366::UserSettingsFolder(Environment("XDG_CONFIG_HOME"), Environment("HOME"));
  if (!folder) {
    t7366::UserSettingsStart start;
    start.folder = QDir::currentPath().toLocal8Bit().toStdString();
    start.problem = "No home folder is set (HOME): the settings file of the current folder is used";
    return start;
  }
  return t7366::PrepareUserSettings(*folder,
                                    t7366::ExampleSettingsCandidates(t7366::ProgramDirectory(argv0),
                                                                     Environment("XDG_DATA_DIRS")));
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("tarnvik-editor %s\n", T7366_VERSION);
    return 0;
  }
  // Made before the toolkit starts too: a launcher's start that finds no
  // display still leaves the user's settings in place.
  std::optional<t7366::UserSettingsStart> user_settings;
  if (argc >= 2 && std::string_view(argv[1]) == t7366::kUserSettingsOption) {
    user_settings = PrepareForUser(argv[0]);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnvik 7366 Utility Software"));
  // Lets the desktop match the window with the installed launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnvik7366.Editor"));
  // What remains after the toolkit took its own options is the program's
  // command line: the launcher's option first, then a test set file name or
  // the plain-script switch.
  QStringList args = QApplication::arguments();
  args.removeFirst();
  const QString option = QString::fromLatin1(
      t7366::kUserSettingsOption.data(), static_cast<qsizetype>(t7366::kUserSettingsOption.size()));
  if (!args.isEmpty() && args.first() == option) {
    args.removeFirst();
    if (!user_settings) user_settings = PrepareForUser(argv[0]);
  }
  const std::string command_line = t7366::ui::FromQt(args.join(QChar(' ')));
  const QString start_directory =
      user_settings ? QString::fromLocal8Bit(user_settings->folder.c_str()) : QDir::currentPath();

  t7366::ui::MainWindow window;
  window.Start(command_line, t7366::ui::FromQt(start_directory));
  if (user_settings) {
    const std::string note = t7366::UserSettingsNote(*user_settings);
    if (user_settings->problem) std::fprintf(stderr, "tarnvik-editor: %s\n", note.c_str());
    if (!note.empty()) window.statusBar()->showMessage(QString::fromLocal8Bit(note.c_str()));
  }
  window.show();
  return QApplication::exec();
}
