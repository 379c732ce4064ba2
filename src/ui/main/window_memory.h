// What the window remembers between runs in the user's settings of the
// desktop (QSettings), apart from the program's own settings file: the
// recently used test sets and the window's size, position and splitter.
#pragma once

#include <QRect>
#include <QStringList>
#include <memory>

class QMainWindow;
class QSettings;
class QSplitter;

namespace t7366::ui {

inline constexpr int kRecentFileCount = 8;

// The user's settings of this program.
std::unique_ptr<QSettings> UserSettings();

// Most recent first, at most kRecentFileCount.
QStringList RecentFiles();
// Puts `path` first (once).
void RememberRecentFile(const QString& path);
void ForgetRecentFile(const QString& path);

void SaveWindowPlace(const QMainWindow& window, const QSplitter& splitter);
// Gives the window its remembered place and splitter when the place lies
// within the screens there are now; false when it does not (or none is
// remembered), and the caller centres the window.
bool RestoreWindowPlace(QMainWindow& window, QSplitter& splitter);
// Whether `frame` lies wholly on one of the screens' available areas.
bool FitsTheScreens(const QRect& frame);

}  // namespace t7366::ui
