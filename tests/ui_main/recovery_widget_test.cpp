// Unsaved work survives a kill: a real tarnvik-editor process holds unsaved
// changes, writes them to its recovery file and is killed; the next start
// (a window in this process, over the same data folder) offers them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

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
  void StartEditorWithUnsavedWork() {
    unsaved = ReadFile(original);
    unsaved.replace("Final Cable Check", "Unsaved work");
    WriteFile(folder + "/gone.CFG", unsaved);
    WriteFile(folder + "/gone.note",
              "T7366 RECOVERY 1\n" + original.toLocal8Bit() + "\nUnsaved work\n");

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
                    .contains("Restore unsaved changes to CABLE_AIR.CFG from "));
  }

  // The next start, answering the offer with `answer`.
  void StartAgain(QMessageBox::StandardButton answer) {
    const QString time = QFileInfo(editor_set).lastModified().toString("HH:mm");
    test::ThenAnswer(driver, seen, answer);
    window.form().AboutShown = true;
    window.Start("", dir.string() + "/");
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Restore unsaved changes to CABLE_AIR.CFG from " + time + "?", seen[0].text);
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

TEST_F(RecoveryKillTest, TheWorkOfARunningProgramIsNotOffered) {
  StartEditorWithUnsavedWork();
  RecoveryFiles mine;
  EXPECT_TRUE(mine.FindLeftWork().empty()) << "its lock is held";
  KillEditor();
  EXPECT_EQ(1u, mine.FindLeftWork().size());
}

}  // namespace
}  // namespace t7366::ui
