// Unsaved work survives a kill: a real tarnvik-editor process holds unsaved
// changes, writes them to its recovery file and is killed; the next start
// (a window in this process, over the same data folder) offers them.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <random>

#include "main_window_fixture.h"
#include "ui/main/recovery_files.h"

namespace t7366::ui {
namespace {

using test::ScriptedServices;

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

QStringList SetsIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.CFG")}, QDir::Files);
}

// A data folder of the test's own, in place before the window of the
// fixture is made (it keeps its recovery folder from then on).
struct DataHome {
  DataHome() : saved(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  }
  ~DataHome() { qputenv("XDG_DATA_HOME", saved); }
  QTemporaryDir home;
  QByteArray saved;
};

struct RecoveryKillTest : DataHome, test::MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(home.isValid());
    folder = RecoveryFiles::Folder();
    ASSERT_TRUE(folder.startsWith(home.path()));
    ASSERT_TRUE(QDir().mkpath(folder));
    original = QString::fromStdString((dir / "CABLE_AIR.CFG").string());
  }
  void TearDown() override {
    if (editor.state() != QProcess::NotRunning) {
      editor.kill();
      editor.waitForFinished();
    }
  }

  // Starts the editor over left work of a program gone before it (the
  // example with another name), which it restores: its test set is then
  // unsaved, and it keeps it in its own recovery file at once.
  void LeaveWork() {
    unsaved = ReadFile(original);
    unsaved.replace("Final Cable Check", "Unsaved work");
    WriteFile(folder + "/gone.CFG", unsaved);
    // A note as earlier versions wrote it.
    WriteFile(folder + "/gone.note",
              "T7366 RECOVERY 1\n" + original.toLocal8Bit() + "\nUnsaved work\n");
  }

  void StartEditor() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("T7366_AUTOSAVE_MS", "100");
    env.insert("T7366_RECOVERY_ANSWER", "yes");
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(QString::fromStdString(dir.string()));
    editor.start(TARNVIK_EDITOR_PATH, {});
    ASSERT_TRUE(editor.waitForStarted());
  }

  void StartEditorWithUnsavedWork() {
    LeaveWork();
    StartEditor();
    // Its own file in place of the one it restored.
    for (int waited = 0; waited < 20000; waited += 50) {
      const QStringList sets = SetsIn(folder);
      if (sets.size() == 1 && sets[0] != "gone.CFG") break;
      QTest::qWait(50);
    }
    const QStringList sets = SetsIn(folder);
    ASSERT_EQ(1, sets.size()) << sets.join(' ').toStdString();
    ASSERT_NE("gone.CFG", sets[0]);
    editor_set = folder + "/" + sets[0];
    EXPECT_EQ(unsaved, ReadFile(editor_set));
  }

  void KillEditor() {
    editor.kill();  // SIGKILL: nothing of its shut-down runs
    ASSERT_TRUE(editor.waitForFinished());
    EXPECT_EQ(QProcess::CrashExit, editor.exitStatus());
    EXPECT_TRUE(QFileInfo::exists(editor_set)) << "the kill leaves the recovery file";
    EXPECT_TRUE(QString::fromLocal8Bit(editor.readAllStandardError())
                    .contains("Restore unsaved changes to " + original + " from "));
  }

  // The next start, answering the offer with `answer`.
  void StartAgain(QMessageBox::StandardButton answer) {
    const QString time = QFileInfo(editor_set).lastModified().toString("HH:mm");
    test::ThenAnswer(driver, seen, answer);
    window.form().AboutShown = true;
    window.Start("", dir.string() + "/");
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Restore unsaved changes to " + original + " from " + time + "?", seen[0].text);
    EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, seen[0].buttons);
    EXPECT_FALSE(QFileInfo::exists(editor_set)) << "the killed program's file is taken";
  }

  QString folder;
  QString original;
  QByteArray unsaved;
  QString editor_set;
  QProcess editor;
};

TEST_F(RecoveryKillTest, YesRestoresTheWorkOfAKilledProgram) {
  StartEditorWithUnsavedWork();
  KillEditor();
  StartAgain(QMessageBox::Yes);
  EXPECT_EQ("Unsaved work", window.form().set.name);
  EXPECT_EQ(original.toStdString(), window.form().set.file_name);
  EXPECT_TRUE(window.form().set.modified);
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(unsaved.toStdString(), SerializeTestSet(window.form().set));
  EXPECT_NE(ReadFile(original), unsaved) << "the user's file is untouched until a save";

  // Kept again as this window's own until a save removes it.
  ASSERT_TRUE(window.Recovery().Written());
  EXPECT_EQ(QStringList{QFileInfo(window.Recovery().SetPath()).fileName()}, SetsIn(folder));
  window.mnuFile(kFileSave)->trigger();
  EXPECT_EQ(unsaved, ReadFile(original));
  EXPECT_TRUE(SetsIn(folder).isEmpty());
}

TEST_F(RecoveryKillTest, NoDiscardsIt) {
  StartEditorWithUnsavedWork();
  KillEditor();
  StartAgain(QMessageBox::No);
  EXPECT_NE("Unsaved work", window.form().set.name);
  EXPECT_FALSE(window.form().set.modified);
  EXPECT_TRUE(SetsIn(folder).isEmpty());
}

// Killed at random moments within 0.8 s of the answer Yes, the editor never
// loses the work it was restoring: it is in the folder under the old name or
// its own.
TEST_F(RecoveryKillTest, KillsRightAfterTheRestoreKeepTheWork) {
  std::mt19937 random(7366);
  std::uniform_int_distribution<int> moment(0, 800);
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.CFG"), QStringLiteral("*.note")}, QDir::Files)) {
      QFile::remove(folder + "/" + name);
    }
    LeaveWork();
    StartEditor();
    QByteArray said;
    editor.setReadChannel(QProcess::StandardError);
    for (int waited = 0; waited < 20000 && !said.contains("Restore unsaved changes"); waited += 5) {
      editor.waitForReadyRead(5);
      said += editor.readAllStandardError();
    }
    ASSERT_TRUE(said.contains("Restore unsaved changes"));
    QThread::msleep(static_cast<unsigned long>(moment(random)));
    editor.kill();
    ASSERT_TRUE(editor.waitForFinished());
    bool kept = false;
    for (const QString& set : SetsIn(folder))
      kept = kept || ReadFile(folder + "/" + set) == unsaved;
    EXPECT_TRUE(kept) << SetsIn(folder).join(' ').toStdString();
    // And it is offered again, once.
    RecoveryFiles next;
    const std::vector<LeftWork> left = next.FindLeftWork();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(original.toStdString(), left[0].note.file_name);
  }
}

TEST_F(RecoveryKillTest, TheWorkOfARunningProgramIsNotOffered) {
  StartEditorWithUnsavedWork();
  RecoveryFiles mine;
  EXPECT_TRUE(mine.FindLeftWork().empty()) << "its lock is held";
  KillEditor();
  EXPECT_EQ(1u, mine.FindLeftWork().size());
}

// What the folder holds besides work: things a crash, a kill or a hostile
// hand left. Nothing of it is fatal, nothing follows a link, nothing
// unbounded is read.
struct RecoveryFolderTest : DataHome, ::testing::Test {
  void SetUp() override {
    folder = RecoveryFiles::Folder();
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  // A lock file of an instance that is gone: a child takes it and exits.
  void LeaveStaleLock(const QString& id) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      QLockFile lock(folder + "/" + id + ".lock");
      ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(folder + "/" + id + ".lock"));
  }
  QString folder;
};

TEST_F(RecoveryFolderTest, OddFilesAreSkippedAndLeftoversOfGoneInstancesRemoved) {
  const QByteArray set = ReadFile(QStringLiteral(EXAMPLES_DIR "/CABLE_AIR.CFG"));
  // A note of 64 GB (sparse) beside good work: the work is offered without it.
  WriteFile(folder + "/huge.CFG", set);
  {
    QFile note(folder + "/huge.note");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    ASSERT_TRUE(note.resize(qint64{64} << 30));
  }
  // A recovery file that is a link to someone else's file.
  ASSERT_TRUE(QFile::link(QStringLiteral(EXAMPLES_DIR "/CABLE_AIR.CFG"), folder + "/link.CFG"));
  // A note whose set is gone (a restore killed after writing it).
  WriteFile(folder + "/orphan.note", "T7366 RECOVERY 1\n/t/x.CFG\nx\n");
  // Locks of instances that are gone, with and without work.
  LeaveStaleLock("gone1");
  LeaveStaleLock("huge");

  RecoveryFiles mine;
  const std::vector<LeftWork> left = mine.FindLeftWork();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(folder + "/huge.CFG", left[0].set_path);
  EXPECT_EQ("", left[0].note.file_name) << "the oversized note is skipped";
  EXPECT_TRUE(QFileInfo(folder + "/link.CFG").isSymLink()) << "skipped, not followed";
  EXPECT_FALSE(QFileInfo::exists(folder + "/orphan.note"));
  EXPECT_FALSE(QFileInfo::exists(folder + "/gone1.lock"));
  EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser,
            QFileInfo(folder).permissions());
}

}  // namespace
}  // namespace t7366::ui
