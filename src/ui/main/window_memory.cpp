/*
 * Keeps the recent file list and the window's place in an INI file in the user's scope, opening a
 * new QSettings through UserSettings for each operation. The recent list is read back, cleared of
 * empty entries and duplicates, capped at kRecentFileCount, and written whole by StoreRecent after
 * each change. The window place is stored as its normal geometry, a maximized flag and the
 * splitter state, and restored only when the stored rectangle lies within one screen's available
 * area.
 */
#include "ui/main/window_memory.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

namespace t7366::ui {
namespace {

const QString kRecentKey = QStringLiteral("recent/files");
const QString kPlaceKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");
const QString kSplitterKey = QStringLiteral("window/splitter");

// Drops entries from the end, the least recent.
void StoreRecent(QStringList files) {
  while (files.size() > kRecentFileCount) files.removeLast();
  UserSettings()->setValue(kRecentKey, files);
}

}  // namespace

std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("tarnvik-7366"), QStringLiteral("editor"));
}

QStringList RecentFiles() {
  // A missing key gives an empty list.
  QStringList files = UserSettings()->value(kRecentKey).toStringList();
  files.removeAll(QString());
  // removeDuplicates keeps the first occurrence, so the most recent place wins.
  files.removeDuplicates();
  while (files.size() > kRecentFileCount) files.removeLast();
  return files;
}

void RememberRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // [A, B, C] with B gives [B, A, C]; a new path added to a full list pushes the last one out.
  files.removeAll(path);
  files.prepend(path);
  StoreRecent(std::move(files));
}

void ForgetRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  StoreRecent(std::move(files));
}

void SaveWindowPlace(const QMainWindow& window, const QSplitter& splitter) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  // normalGeometry rather than geometry, so a maximized window keeps the size it returns to.
  settings->setValue(kPlaceKey, window.normalGeometry());
  settings->setValue(kMaximizedKey, window.isMaximized());
  settings->setValue(kSplitterKey, splitter.saveState());
}

bool FitsTheScreens(const QRect& frame) {
  // A missing key reads as an invalid QRect, so nothing is restored.
  if (!frame.isValid()) return false;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().contains(frame)) return true;
  }
  return false;
}

bool RestoreWindowPlace(QMainWindow& window, QSplitter& splitter) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  const QByteArray splitter_state = settings->value(kSplitterKey).toByteArray();
  // The splitter is restored even when the window's place is not.
  if (!splitter_state.isEmpty()) splitter.restoreState(splitter_state);
  const QRect place = settings->value(kPlaceKey).toRect();
  if (!FitsTheScreens(place)) return false;
  window.setGeometry(place);
  // Maximized after setGeometry, so un-maximizing returns to the stored place.
  if (settings->value(kMaximizedKey).toBool()) window.setWindowState(Qt::WindowMaximized);
  return true;
}

}  // namespace t7366::ui
