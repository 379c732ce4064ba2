// The recovery files of this program on the desktop: where they lie (the
// user's data folder), which belong to a program that still runs (each
// instance holds a lock file beside its own, so that two never clobber each
// other's) and which were left behind by one that crashed or was killed.
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

#include "editor/recovery.h"

namespace t7366::ui {

// A path of the recovery folder as the file system has it (the core's texts
// are Windows-1252; the user's data folder may hold any character).
std::string PathBytes(const QString& path);

// How often unsaved work is written, in milliseconds: two minutes, or the
// environment's T7366_AUTOSAVE_MS (for tests).
int AutosaveInterval();

// Work left behind by an instance that is gone; its lock is held while the
// offer is made.
struct LeftWork {
  QString set_path;
  QString note_path;
  RecoveryNote note;
  QDateTime saved;
  std::unique_ptr<QLockFile> lock;
};

class RecoveryFiles {
 public:
  RecoveryFiles();
  ~RecoveryFiles();
  RecoveryFiles(const RecoveryFiles&) = delete;
  RecoveryFiles& operator=(const RecoveryFiles&) = delete;

  // The folder: the user's data folder, "tarnvik-7366/recovery". An
  // instance keeps the one of its start.
  static QString Folder();

  // The work of instances that are gone, newest first. On the way, the lock
  // files of gone instances that left nothing are removed, and so are notes
  // left without their test set; files that are odd (too large, links, not
  // files) are said once on standard error and skipped.
  std::vector<LeftWork> FindLeftWork() const;
  // Removes a left work's files and its lock.
  static void Remove(LeftWork& work);
  // Makes a left work this instance's own: its note is written as this
  // instance's, then its test set renamed to this instance's recovery file,
  // so that the work is in the folder under one name or the other whenever
  // the program ends. False (nothing lost) when that fails.
  bool TakeOver(LeftWork& work);
  // A taken-over set that could not be restored stays in the folder, to be
  // offered again by the next start.
  void KeepForNextStart() { written_ = false; }

  // Writes the test set to this instance's recovery file when it has
  // unsaved changes; tells once on standard error when that fails.
  void Save(const MainForm& form);
  // Removes this instance's recovery file (a save, a quit).
  void Discard();
  bool Written() const { return written_; }
  QString SetPath() const;

 private:
  QString PathOf(const QString& suffix) const;
  void MakeFolder() const;

  QString folder_;
  QString id_;
  std::unique_ptr<QLockFile> lock_;
  bool written_ = false;
  bool warned_ = false;
};

}  // namespace t7366::ui
