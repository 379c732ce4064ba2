/*
 * Keeps unsaved work for recovery in a per-user folder. Each instance has an id made of its
 * process id and start time, holds `<id>.lock`, and writes `<id>.CFG` and `<id>.note` there.
 * FindLeftWork gathers the other ids whose lock it can take, checks their set file and sorts them
 * newest first, keeping each lock held while it is offered. TakeOver moves a left set under this
 * instance's id, Remove deletes it, Save writes the current form when it is modified, and Discard
 * deletes what this instance wrote.
 */
#include "ui/main/recovery_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace t7366::ui {
namespace {

// 120000 ms, two minutes.
constexpr int kDefaultAutosaveMs = 2 * 60 * 1000;
// A note holds two paths: anything larger is not one of ours.
constexpr std::size_t kMaxRecoveryNoteBytes = 64 << 10;

QString LockPath(const QString& folder, const QString& id) {
  return folder + QStringLiteral("/") + id + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> MakeLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  // Only a lock whose program is gone is stale, however old it is.
  lock->setStaleLockTime(0);
  return lock;
}

}  // namespace

std::string PathBytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

int AutosaveInterval() {
  bool ok = false;
  // A value that is not a number, or is zero or less, falls back to the default.
  const int ms = qEnvironmentVariableIntValue("T7366_AUTOSAVE_MS", &ok);
  return ok && ms > 0 ? ms : kDefaultAutosaveMs;
}

QString RecoveryFiles::Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/tarnvik-7366/recovery");
}

RecoveryFiles::RecoveryFiles()
    : folder_(Folder()),
      id_(QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-") +
          QString::number(QDateTime::currentMSecsSinceEpoch())) {
  MakeFolder();
  if (QFileInfo(folder_).isDir()) {
    lock_ = MakeLock(LockPath(folder_, id_));
    // When the lock cannot be taken, lock_ stays null and the instance goes on without one.
    if (!lock_->tryLock(0)) lock_.reset();
  }
}

RecoveryFiles::~RecoveryFiles() = default;

void RecoveryFiles::MakeFolder() const {
  // The user's unsaved work: nobody else's to read.
  if (QDir().mkpath(folder_)) {
    // mkpath also succeeds when the folder already exists, so an existing folder gets the
    // owner-only permissions too.
    QFile::setPermissions(folder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
}

QString RecoveryFiles::PathOf(const QString& suffix) const {
  return folder_ + QStringLiteral("/") + id_ + suffix;
}

QString RecoveryFiles::SetPath() const {
  return PathOf(QStringLiteral(".CFG"));
}

std::vector<LeftWork> RecoveryFiles::FindLeftWork() const {
  std::vector<LeftWork> found;
  const QString& folder = folder_;
  const auto path_of = [&](const QString& id, const char* suffix) {
    return folder + QStringLiteral("/") + id + QLatin1String(suffix);
  };
  const auto odd = [](const QString& path, const std::string& why) {
    std::fprintf(stderr, "tarnvik-editor: the recovery file %s was skipped: %s\n",
                 PathBytes(path).c_str(), why.c_str());
  };
  // Every instance that left something: its set, its note or its lock.
  QStringList ids;
  const QStringList names = QDir(folder).entryList(
      {QStringLiteral("*.CFG"), QStringLiteral("*.note"), QStringLiteral("*.lock")},
      QDir::Files | QDir::System | QDir::Hidden | QDir::NoSymLinks | QDir::AllEntries |
          QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    // The id is the name up to its last dot: "1234-99.lock" gives "1234-99". One id can have up to
    // three files, so duplicates are folded, and this instance's own id is skipped.
    const QString id = name.left(name.lastIndexOf(QLatin1Char('.')));
    if (id != id_ && !ids.contains(id)) ids.push_back(id);
  }
  for (const QString& id : ids) {
    LeftWork work;
    work.lock = MakeLock(LockPath(folder, id));
    // Held: its program still runs.
    if (!work.lock->tryLock(0)) continue;
    work.set_path = path_of(id, ".CFG");
    work.note_path = path_of(id, ".note");
    const std::string set_path = PathBytes(work.set_path);
    const std::string note_path = PathBytes(work.note_path);
    // exists() is false for a dangling link, so isSymLink also counts links, and IsPlainFile then
    // turns them away.
    const bool has_set = QFileInfo(work.set_path).exists() || QFileInfo(work.set_path).isSymLink();
    const bool has_note =
        QFileInfo(work.note_path).exists() || QFileInfo(work.note_path).isSymLink();
    if (!has_set) {
      // Nothing to offer: a note without its test set (a restore killed
      // half-way leaves one beside the set it took over) and the lock go.
      if (has_note) QFile::remove(work.note_path);
      work.lock->unlock();
      continue;
    }
    if (!IsPlainFile(set_path)) {
      odd(work.set_path, "it is not a plain file");
      // The files stay, and destroying `work` lets its lock go.
      continue;
    }
    if (const ReadResult size = ReadWholeFile(set_path, 0, false);
        size.failure && *size.failure == ReadFailure::kTooLarge && size.size > kMaxFileBytes) {
      odd(work.set_path, "it is larger than a test set file may be");
      continue;
    }
    work.saved = QFileInfo(work.set_path).lastModified();
    if (has_note) {
      const ReadResult note = ReadWholeFile(note_path, kMaxRecoveryNoteBytes, false);
      std::optional<RecoveryNote> read;
      if (note.ok()) read = ParseRecoveryNote(note.bytes);
      if (read) {
        work.note = std::move(*read);
      } else {
        // The work is still offered, without the name of its file.
        odd(work.note_path, note.ok() ? std::string("it is not a recovery note")
                                      : DescribeReadFailure(note_path, note, "recovery note"));
      }
    }
    found.push_back(std::move(work));
  }
  // Newest first, by the set file's modification time.
  std::sort(found.begin(), found.end(),
            [](const LeftWork& a, const LeftWork& b) { return a.saved > b.saved; });
  return found;
}

void RecoveryFiles::Remove(LeftWork& work) {
  QFile::remove(work.set_path);
  QFile::remove(work.note_path);
  if (work.lock) work.lock->unlock();
}

bool RecoveryFiles::TakeOver(LeftWork& work) {
  MakeFolder();
  const std::string own_set = PathBytes(SetPath());
  WriteOptions options;
  options.follow_links = false;
  // The note first, under this instance's name: until the set follows, the
  // left work stays whole under its own.
  if (!WriteFileSafely(PathBytes(PathOf(QStringLiteral(".note"))), SerializeRecoveryNote(work.note),
                       options)
           .ok()) {
    return false;
  }
  std::error_code error;
  // The set is moved, not copied. If the move fails, the left files and lock stay as they were.
  std::filesystem::rename(PathBytes(work.set_path), own_set, error);
  if (error) return false;
  // Discard now removes the taken-over files along with this instance's own.
  written_ = true;
  QFile::remove(work.note_path);
  if (work.lock) work.lock->unlock();
  // `work` now names this instance's files, so a later Remove acts on them.
  work.set_path = SetPath();
  work.note_path = PathOf(QStringLiteral(".note"));
  return true;
}

void RecoveryFiles::Save(const MainForm& form) {
  // An unmodified set writes nothing and leaves any earlier recovery files in place.
  if (!form.set.modified) return;
  const QString set_path = SetPath();
  const QString note_path = PathOf(QStringLiteral(".note"));
  MakeFolder();
  const FileResult written = WriteRecoveryFiles(form, PathBytes(set_path), PathBytes(note_path));
  if (written.ok()) {
    written_ = true;
    warned_ = false;
  } else if (!warned_) {
    warned_ = true;
    std::fprintf(stderr, "tarnvik-editor: unsaved changes could not be kept for recovery: %s\n",
                 written.error->c_str());
  }
}

void RecoveryFiles::Discard() {
  // Removes files only after this instance wrote or took over some.
  if (!written_) return;
  QFile::remove(SetPath());
  QFile::remove(PathOf(QStringLiteral(".note")));
  written_ = false;
}

}  // namespace t7366::ui
