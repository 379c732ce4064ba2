#include "ui/main/recovery_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "ui/common/qt_text.h"

namespace t7366::ui {
namespace {

constexpr int kDefaultAutosaveMs = 2 * 60 * 1000;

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

int AutosaveInterval() {
  bool ok = false;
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
  if (QDir().mkpath(folder_)) {
    lock_ = MakeLock(LockPath(folder_, id_));
    if (!lock_->tryLock(0)) lock_.reset();
  }
}

RecoveryFiles::~RecoveryFiles() = default;

QString RecoveryFiles::PathOf(const QString& suffix) const {
  return folder_ + QStringLiteral("/") + id_ + suffix;
}

QString RecoveryFiles::SetPath() const {
  return PathOf(QStringLiteral(".CFG"));
}

std::vector<LeftWork> RecoveryFiles::FindLeftWork() const {
  std::vector<LeftWork> found;
  const QString& folder = folder_;
  const QFileInfoList sets =
      QDir(folder).entryInfoList({QStringLiteral("*.CFG")}, QDir::Files, QDir::Time);
  for (const QFileInfo& set : sets) {
    const QString id = set.completeBaseName();
    if (id == id_) continue;
    LeftWork work;
    work.lock = MakeLock(LockPath(folder, id));
    // Held: its program still runs.
    if (!work.lock->tryLock(0)) continue;
    work.set_path = set.filePath();
    work.note_path = folder + QStringLiteral("/") + id + QStringLiteral(".note");
    work.saved = set.lastModified();
    QFile note(work.note_path);
    std::optional<RecoveryNote> read;
    if (note.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = note.readAll();
      read = ParseRecoveryNote(
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    work.note = read.value_or(RecoveryNote{});
    found.push_back(std::move(work));
  }
  return found;
}

void RecoveryFiles::Remove(LeftWork& work) {
  QFile::remove(work.set_path);
  QFile::remove(work.note_path);
  if (work.lock) work.lock->unlock();
}

void RecoveryFiles::Save(const MainForm& form) {
  if (!form.set.modified) return;
  const QString set_path = SetPath();
  const QString note_path = PathOf(QStringLiteral(".note"));
  QDir().mkpath(folder_);
  const FileResult written = WriteRecoveryFiles(form, FromQt(set_path), FromQt(note_path));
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
  if (!written_) return;
  QFile::remove(SetPath());
  QFile::remove(PathOf(QStringLiteral(".note")));
  written_ = false;
}

}  // namespace t7366::ui
