// The communication window through the real main window, against the
// simulated tester: a command typed and its answer seen, the line recalled
// with Up, the device pulled out and back again, a download while the window
// holds the port, and the port closed when the window is.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <filesystem>

#include "download/sim_tester_process.h"
#include "main_window_fixture.h"
#include "ui/download/comm_window.h"
#include "ui/download/download_dialog.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::SimTester;

// COM1 is a link that the test points at the tester of the moment, as a
// udev rule keeps one name for an adapter that is plugged in again.
struct CommWindowTest : test::MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    com1 = dir / "com1";
    qputenv("T7366_COM1", QByteArray::fromStdString(com1.string()));
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnvik"),
              QStringLiteral("Tarnvik 7366 Utility Software"))
        .remove(QStringLiteral("CommWindow"));
  }
  void TearDown() override { qunsetenv("T7366_COM1"); }

  void PointCom1At(const SimTester& tester) {
    fs::remove(com1);
    fs::create_symlink(tester.port(), com1);
  }
  // The window opened from the menu on COM1 at 19200 baud.
  CommWindow* Open() {
    StartWindow("");
    window.mnuComPort(1)->trigger();
    window.mnuBaudRate(1)->trigger();
    window.mnuCom(kComCommWindow)->trigger();
    return services.CommWindowShown();
  }
  static bool ViewHas(CommWindow* comm, const QString& text) {
    return comm->View()->toPlainText().contains(text);
  }
  // Types a line and presses Enter.
  static void Type(CommWindow* comm, const char* line) {
    QTest::keyClicks(comm->Input(), line);
    QTest::keyClick(comm->Input(), Qt::Key_Return);
  }

  fs::path com1;
};

TEST_F(CommWindowTest, ACommandTypedIsAnsweredAndRecalledWithUp) {
  SimTester tester({"--answer", "OK 7366"});
  ASSERT_TRUE(tester.ready());
  PointCom1At(tester);
  CommWindow* comm = Open();
  ASSERT_NE(nullptr, comm);
  ASSERT_TRUE(comm->isVisible());
  ASSERT_TRUE(comm->connected()) << comm->View()->toPlainText().toStdString();
  EXPECT_EQ(
      QStringLiteral("COM1 (%1) 19200 8N1, connected").arg(QString::fromStdString(com1.string())),
      comm->Status()->text());

  Type(comm, "*IDN?");
  EXPECT_TRUE(comm->Input()->text().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ViewHas(comm, QStringLiteral("OK 7366")); }, 3000))
      << comm->View()->toPlainText().toStdString();
  EXPECT_EQ("*IDN?\r", tester.WaitForReceived(6, milliseconds(2000)))
      << "the line with the default ending, CR";
  EXPECT_TRUE(ViewHas(comm, QStringLiteral("> *IDN?\nOK 7366\n")))
      << comm->View()->toPlainText().toStdString();

  // The history: Up recalls, Down goes back to what was being typed.
  QTest::keyClicks(comm->Input(), "ST");
  QTest::keyClick(comm->Input(), Qt::Key_Up);
  EXPECT_EQ(QStringLiteral("*IDN?"), comm->Input()->text());
  QTest::keyClick(comm->Input(), Qt::Key_Up);
  EXPECT_EQ(QStringLiteral("*IDN?"), comm->Input()->text()) << "nothing older";
  QTest::keyClick(comm->Input(), Qt::Key_Down);
  EXPECT_EQ(QStringLiteral("ST"), comm->Input()->text());

  // Kept for the next run, with the ending chosen.
  comm->Ending()->setCurrentIndex(comm->Ending()->findText(QStringLiteral("CR LF")));
  CommWindow next(window.services().Ports(), [] { return PortChoice{1, 19200}; });
  QTest::keyClick(next.Input(), Qt::Key_Up);
  EXPECT_EQ(QStringLiteral("*IDN?"), next.Input()->text());
  EXPECT_EQ(QStringLiteral("CR LF"), next.Ending()->currentText());

  // Hidden, the window lets go of the port.
  comm->close();
  EXPECT_FALSE(window.services().Ports().link().IsOpen());
}

TEST_F(CommWindowTest, ADevicePulledOutIsReportedAndOpenedAgainWhenItIsBack) {
  std::optional<SimTester> tester;
  tester.emplace(std::vector<std::string>{"--answer", "FIRST"});
  ASSERT_TRUE(tester->ready());
  PointCom1At(*tester);
  CommWindow* comm = Open();
  ASSERT_NE(nullptr, comm);
  ASSERT_TRUE(comm->connected());

  tester.reset();  // pulled out
  ASSERT_TRUE(QTest::qWaitFor([&] { return !comm->connected(); }, 3000));
  EXPECT_TRUE(ViewHas(comm, QStringLiteral("The connection to COM1 (%1) was lost")
                                .arg(QString::fromStdString(com1.string()))))
      << comm->View()->toPlainText().toStdString();
  EXPECT_TRUE(comm->Status()->text().endsWith(QStringLiteral(", not connected")));
  EXPECT_FALSE(window.services().Ports().link().IsOpen());
  Type(comm, "LOST?");
  EXPECT_TRUE(ViewHas(comm, QStringLiteral("Not sent: COM1 (%1) is not connected.")
                                .arg(QString::fromStdString(com1.string()))));

  // Plugged in again: within the second's check the window is back.
  tester.emplace(std::vector<std::string>{"--answer", "SECOND"});
  ASSERT_TRUE(tester->ready());
  PointCom1At(*tester);
  ASSERT_TRUE(QTest::qWaitFor([&] { return comm->connected(); }, 3000))
      << comm->View()->toPlainText().toStdString();
  EXPECT_TRUE(comm->Status()->text().endsWith(QStringLiteral(", connected")));
  Type(comm, "BACK?");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ViewHas(comm, QStringLiteral("SECOND")); }, 3000));
}

TEST_F(CommWindowTest, DownloadJoinsThePortTheWindowHoldsAndRefusesTheInputMeanwhile) {
  SimTester tester({"--baud", "38400"});
  ASSERT_TRUE(tester.ready());
  PointCom1At(tester);
  CommWindow* comm = Open();
  ASSERT_NE(nullptr, comm);
  ASSERT_TRUE(comm->connected());
  services.real_download = true;
  services.chosen_files.push_back((dir / "CABLE_AIR.CFG").string());
  window.mnuFile(kFileLoad)->trigger();

  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  bool refused = true;
  driver.Then([&](QWidget* modal) {
    EXPECT_NE(nullptr, qobject_cast<DownloadProgressDialog*>(modal));
    refused = !comm->SendLine(QStringLiteral("INTERRUPT"));
  });
  driver.ThenPressOk();
  window.mnuCom(kComDownload)->trigger();

  ASSERT_EQ(1u, services.downloaded.size());
  const std::string script = test::ReadBytes(services.downloaded[0]);
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(driver.texts.empty());
  EXPECT_TRUE(driver.texts.back().startsWith(QStringLiteral("The script was sent to COM1")))
      << driver.texts.back().toStdString();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(ViewHas(comm, QStringLiteral("Not sent: a download is using COM1")));
  EXPECT_TRUE(ViewHas(comm, QStringLiteral("*** ") + driver.texts.back()))
      << "the window notes how the download ended";
  const std::string received = tester.WaitForReceived(script.size() + 1, milliseconds(1000));
  EXPECT_TRUE(received == script) << "the script alone, byte for byte: " << received.size()
                                  << " bytes received of " << script.size();
  // The window still holds the port and may write again.
  EXPECT_TRUE(comm->connected());
  EXPECT_TRUE(window.services().Ports().link().IsOpen());
  EXPECT_TRUE(comm->SendLine(QStringLiteral("AFTER")));
  // The event loop writes the line out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tester.Received().size() >= script.size() + 6; }, 2000));
  EXPECT_TRUE(tester.Received() == script + "AFTER\r");
}

// The window on its own, on a port of its own settings.
struct CommWindowAloneTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }
  std::unique_ptr<SerialPorts> PortsOn(const std::string& device) {
    return std::make_unique<SerialPorts>(
        std::make_unique<PortSettingsStore>(temp.filePath(QStringLiteral("ports.ini"))),
        [device](const std::string& name) -> std::optional<std::string> {
          if (name == "T7366_COM3") return device;
          return std::nullopt;
        });
  }
  QTemporaryDir temp;
  test::ModalDriver driver;
};

TEST_F(CommWindowAloneTest, SendFileUsesTheDownloadAndNotesHowItEnded) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 9600}; });
  comm.show();
  ASSERT_TRUE(comm.connected());
  const std::string script(3000, '\x86');
  const std::string path = temp.filePath(QStringLiteral("PLAN.DLD")).toStdString();
  std::ofstream(path, std::ios::binary) << script;
  driver.Then([](QWidget*) {});  // the progress dialog
  driver.ThenPressOk();
  comm.SendFile(path);
  ASSERT_FALSE(driver.texts.empty());
  const QString sent = QStringLiteral("The script was sent to COM3 (%1): 3000 bytes at 9600 baud.")
                           .arg(QString::fromStdString(tester.port()));
  EXPECT_EQ(sent, driver.texts.back());
  EXPECT_TRUE(comm.View()->toPlainText().contains(QStringLiteral("*** ") + sent));
  EXPECT_TRUE(tester.WaitForReceived(script.size(), milliseconds(2000)) == script);
  EXPECT_TRUE(comm.connected()) << "the window keeps the port after the download";
}

TEST_F(CommWindowAloneTest, TheSavedLogIsTheViewWithCrLfAndAFailedSaveSaysWhy) {
  SimTester tester({"--answer", "READY"});
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 19200}; });
  comm.show();
  ASSERT_TRUE(comm.SendLine(QStringLiteral("RUN")));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return comm.View()->toPlainText().endsWith("READY\n"); }, 3000));
  comm.Hex()->setChecked(true);
  EXPECT_TRUE(comm.View()->toPlainText().endsWith(QStringLiteral("> RUN\n52 45 41 44 59 0D 0A\n")))
      << comm.View()->toPlainText().toStdString();

  const std::string path = temp.filePath(QStringLiteral("session.txt")).toStdString();
  ASSERT_TRUE(comm.SaveLog(path));
  const std::string saved = test::ReadBytes(path);
  EXPECT_TRUE(saved.ends_with("> RUN\r\n52 45 41 44 59 0D 0A\r\n")) << saved;

  // A folder cannot be the log: the user is told, nothing is lost.
  driver.ThenPressOk();
  EXPECT_FALSE(comm.SaveLog(temp.path().toStdString()));
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_TRUE(driver.texts[0].contains(temp.path())) << driver.texts[0].toStdString();
  EXPECT_EQ(saved, test::ReadBytes(path));
}

}  // namespace
}  // namespace t7366::ui
