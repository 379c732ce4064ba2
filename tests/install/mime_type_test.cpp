// The file types the package declares, as the desktop resolves them: the
// declaration compiled by the desktop's own tool into a private data folder
// and asked through Qt's MIME database, which reads that cache as the file
// managers do.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr const char* kTestSet = "application/x-tarnvik-test-set";
constexpr const char* kSettings = "application/x-tarnvik-settings";

QByteArray Slurp(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

class MimeTypeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(data_->isValid());
    const QString mime = data_->filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIME_XML), mime + QStringLiteral("/packages/t.xml")));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    ASSERT_FALSE(tool.isEmpty()) << "update-mime-database (shared-mime-info) is missing";
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    update.start(tool, {mime});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(0, update.exitCode()) << update.readAll().toStdString();
    // Before the first use of the database: the private folder and the
    // system's types that ours derive from, nothing from the user's home.
    qputenv("XDG_DATA_HOME", data_->filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (data_->path() + QStringLiteral(":/usr/share")).toLocal8Bit());
  }
  static void TearDownTestSuite() { data_.reset(); }

  // The type of a file of this name and content.
  static std::string TypeOf(const QString& name, const QByteArray& content) {
    const QString path = data_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return "?";
    file.close();
    return QMimeDatabase().mimeTypeForFile(path).name().toStdString();
  }

  static std::unique_ptr<QTemporaryDir> data_;
};

std::unique_ptr<QTemporaryDir> MimeTypeTest::data_;

TEST_F(MimeTypeTest, TestSetsAreKnownByNameOrHeader) {
  const QByteArray test_set = Slurp(QStringLiteral(EXAMPLES_DIR "/CABLE_AIR.CFG"));
  const QByteArray settings = Slurp(QStringLiteral(EXAMPLES_DIR "/ZA7V50.INI"));
  ASSERT_TRUE(test_set.startsWith("\"TARNVIK 7x50 GSM Tester File"));
  QByteArray legacy = test_set;
  legacy.replace(1, 12, "KESTRAN 6903");
  struct Case {
    const char* name;
    QByteArray content;
    std::string type;  // empty: any type but a test set's
  };
  const Case cases[] = {
      {"SET.CFG", test_set, kTestSet},
      // A test set named in lower case, or with no extension, by its header.
      {"set.cfg", test_set, kTestSet},
      {"set", test_set, kTestSet},
      {"legacy", legacy, kTestSet},
      // Another program's .cfg file stays its own.
      {"tool.cfg", "[main]\nkey=1\n", ""},
      // The magic counts only at the start of the file, after the quote.
      {"unquoted", test_set.mid(1), ""},
      {"later", "\"Notes\"\r\n" + test_set, ""},
      // The settings file starts like a test set but is none.
      {"ZA7V50.INI", settings, kSettings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string type = TypeOf(QString::fromLatin1(c.name), c.content);
    if (c.type.empty()) {
      EXPECT_NE(kTestSet, type);
      EXPECT_NE("?", type);
    } else {
      EXPECT_EQ(c.type, type);
    }
  }
}

TEST_F(MimeTypeTest, BothTypesOpenInTextEditorsToo) {
  QMimeDatabase db;
  for (const char* name : {kTestSet, kSettings}) {
    const QMimeType type = db.mimeTypeForName(QString::fromLatin1(name));
    ASSERT_TRUE(type.isValid()) << name;
    EXPECT_TRUE(type.inherits(QStringLiteral("text/plain"))) << name;
  }
}

}  // namespace
