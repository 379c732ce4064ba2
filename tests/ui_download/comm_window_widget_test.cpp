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

}  // namespace
}  // namespace t7366::ui
