// The communication window through the real main window, against the
// simulated tester: a command typed and its answer seen, the line recalled
// with Up, the device pulled out and back again, a download while the window
// holds the port, and the port closed when the window is; on its own: the
// hex view, logging to a file (also onto a full disk), the modem lines and
// the break on a line that has none, Escape and Ctrl+Q.
#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <csignal>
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
  const std::string hex = HexLine("READY\r\n");
  EXPECT_TRUE(comm.View()->toPlainText().endsWith(QString::fromStdString("> RUN\n" + hex + "\n")))
      << comm.View()->toPlainText().toStdString();

  const std::string path = temp.filePath(QStringLiteral("session.txt")).toStdString();
  ASSERT_TRUE(comm.SaveLog(path));
  const std::string saved = test::ReadBytes(path);
  EXPECT_TRUE(saved.ends_with("> RUN\r\n" + hex + "\r\n")) << saved;

  // A folder cannot be the log: the user is told, nothing is lost.
  driver.ThenPressOk();
  EXPECT_FALSE(comm.SaveLog(temp.path().toStdString()));
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_TRUE(driver.texts[0].contains(temp.path())) << driver.texts[0].toStdString();
  EXPECT_EQ(saved, test::ReadBytes(path));
}

TEST_F(CommWindowAloneTest, TheHexViewShowsTheCharactersBesideTheBytesAsTheyCome) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 19200}; });
  comm.Hex()->setChecked(true);
  comm.show();
  ASSERT_TRUE(comm.connected());
  // The tester answers in two pieces: the first waits on a line drawn as
  // far as it goes, which the second completes.
  std::ofstream tester_end(tester.dir() + "/tester", std::ios::binary);
  ASSERT_TRUE(tester_end.is_open());
  tester_end << "OK" << std::flush;
  const QString part = QString::fromStdString(HexLine("OK"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return comm.View()->toPlainText().endsWith(part); }, 3000))
      << comm.View()->toPlainText().toStdString();
  tester_end << " 7366\r\n" << std::flush;
  const QString whole = QString::fromStdString(HexLine("OK 7366\r\n"));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return comm.View()->toPlainText().endsWith(whole + "\n"); }, 3000))
      << comm.View()->toPlainText().toStdString();
  EXPECT_TRUE(whole.startsWith(QStringLiteral("4F 4B 20 37 33 36 36 0D 0A ")));
  EXPECT_TRUE(whole.endsWith(QStringLiteral("  OK 7366..")));
  // The view is the log drawn whole: the answer once, nothing of its
  // provisional line left over.
  EXPECT_EQ(ToQt(comm.log().Render()).toStdString(), comm.View()->toPlainText().toStdString());
  EXPECT_FALSE(comm.View()->toPlainText().contains(part + "\n"));
}

TEST_F(CommWindowAloneTest, LoggingWritesEverythingToTheFileAsItComesAndTheStatusLineNamesIt) {
  SimTester tester({"--answer", "OK 7366"});
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 19200}; });
  comm.show();
  ASSERT_TRUE(comm.connected());
  EXPECT_EQ(QStringLiteral("Start L&ogging..."), comm.LogButton()->text());
  const std::string path = temp.filePath(QStringLiteral("tester.log")).toStdString();
  std::ofstream(path, std::ios::binary) << "an older log";
  ASSERT_TRUE(comm.StartLogging(path));
  EXPECT_TRUE(comm.logging());
  EXPECT_TRUE(comm.Status()->text().endsWith(QStringLiteral(", connected; logging to ") +
                                             QString::fromStdString(path)))
      << comm.Status()->text().toStdString();
  EXPECT_EQ(QStringLiteral("Stop L&ogging"), comm.LogButton()->text());

  ASSERT_TRUE(comm.SendLine(QStringLiteral("*IDN?")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::ReadBytes(path).ends_with("OK 7366\r\n"); }, 3000))
      << "on the disk while the window still logs: " << test::ReadBytes(path);
  // A change of view goes on in the file from a line of its own.
  comm.Hex()->setChecked(true);
  ASSERT_TRUE(comm.SendLine(QStringLiteral("RUN")));
  const std::string hex = HexLine("OK 7366\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::ReadBytes(path).ends_with(hex + "\r\n"); }, 3000));
  comm.LogButton()->click();
  EXPECT_FALSE(comm.logging());
  EXPECT_TRUE(comm.Status()->text().endsWith(QStringLiteral(", connected")));

  const std::string logged = test::ReadBytes(path);
  EXPECT_TRUE(logged.starts_with("*** Logging to " + path + " since ")) << logged;
  EXPECT_NE(std::string::npos, logged.find("(COM3 (" + tester.port() + ") 19200 8N1).\r\n"));
  const std::string rest = "> *IDN?\r\nOK 7366\r\n*** From here on in hex.\r\n> RUN\r\n" + hex +
                           "\r\n*** Logging to " + path + " stopped.\r\n";
  EXPECT_TRUE(logged.ends_with(rest)) << logged;
  // The window went on; the file did not.
  ASSERT_TRUE(comm.SendLine(QStringLiteral("LATER")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return comm.log().Render().ends_with(hex + "\n"); }, 3000));
  EXPECT_EQ(logged, test::ReadBytes(path));

  // What cannot be a log file is refused with a message, and nothing starts.
  driver.ThenPressOk();
  EXPECT_FALSE(comm.StartLogging(temp.path().toStdString()));
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(QStringLiteral("Cannot write %1: it is a folder").arg(temp.path()), driver.texts[0]);
  EXPECT_FALSE(comm.logging());
}

TEST_F(CommWindowAloneTest, ALogThatCannotGrowStopsWithAMessageAndKeepsWhatItHas) {
  SimTester tester({"--answer", std::string(200, 'X')});
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 19200}; });
  comm.show();
  ASSERT_TRUE(comm.connected());
  const std::string path = temp.filePath(QStringLiteral("full.log")).toStdString();
  ASSERT_TRUE(comm.StartLogging(path));
  const std::size_t started = test::ReadBytes(path).size();
  // The system lets no file of this program grow past a little more: as a
  // full disk does.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old_limit));
  rlimit limit = old_limit;
  limit.rlim_cur = started + 100;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
  driver.ThenPressOk();
  const bool sent = comm.SendLine(QStringLiteral("MORE"));
  const bool stopped = QTest::qWaitFor([&] { return !comm.logging(); }, 3000);
  QTest::qWait(50);  // the message comes after the drawing
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(sent);
  ASSERT_TRUE(stopped);
  const QString why = QStringLiteral(
                          "Logging to %1 stopped: File too large. The file holds what was "
                          "logged before.")
                          .arg(QString::fromStdString(path));
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(why, driver.texts[0]);
  EXPECT_TRUE(comm.View()->toPlainText().contains(QStringLiteral("*** ") + why));
  EXPECT_TRUE(comm.Status()->text().endsWith(QStringLiteral(", connected")));
  const std::string kept = test::ReadBytes(path);
  EXPECT_LE(kept.size(), started + 100);
  EXPECT_TRUE(kept.starts_with("*** Logging to ")) << kept;
  EXPECT_NE(std::string::npos, kept.find("> MORE\r\n")) << kept;
}

TEST_F(CommWindowAloneTest, ALineWithoutModemLinesSaysSoAndTheBreakLeavesItWorking) {
  // A pseudo terminal has no DTR or RTS; it takes a break and goes on.
  SimTester tester({"--answer", "OK"});
  ASSERT_TRUE(tester.ready());
  auto ports = PortsOn(tester.port());
  CommWindow comm(*ports, [] { return PortChoice{3, 19200}; });
  EXPECT_FALSE(comm.Dtr()->isEnabled()) << "not connected yet";
  EXPECT_FALSE(comm.BreakButton()->isEnabled());
  comm.show();
  ASSERT_TRUE(comm.connected());
  EXPECT_FALSE(comm.Dtr()->isEnabled());
  EXPECT_FALSE(comm.Rts()->isEnabled());
  EXPECT_TRUE(
      comm.Dtr()->toolTip().startsWith(QStringLiteral("COM3 (%1) has no modem control lines (")
                                           .arg(QString::fromStdString(tester.port()))))
      << comm.Dtr()->toolTip().toStdString();

  comm.SetDtr(false);
  EXPECT_TRUE(
      comm.View()->toPlainText().contains(QStringLiteral("*** DTR cannot be set on COM3 (%1): ")
                                              .arg(QString::fromStdString(tester.port()))))
      << comm.View()->toPlainText().toStdString();
  EXPECT_TRUE(comm.connected()) << "a refused request is not a lost port";
  EXPECT_TRUE(ports->link().IsOpen());

  ASSERT_TRUE(comm.BreakButton()->isEnabled());
  comm.BreakButton()->click();
  EXPECT_FALSE(comm.BreakButton()->isEnabled()) << "while the break lasts";
  ASSERT_TRUE(QTest::qWaitFor([&] { return comm.BreakButton()->isEnabled(); }, 2000));
  EXPECT_TRUE(comm.View()->toPlainText().contains(QStringLiteral("*** Break sent (250 ms).")));
  ASSERT_TRUE(comm.SendLine(QStringLiteral("STILL?")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return comm.View()->toPlainText().endsWith("OK\n"); }, 3000));
  EXPECT_EQ("STILL?\r", tester.WaitForReceived(7, milliseconds(2000)));
}

TEST_F(CommWindowTest, EscapeClosesTheWindowAndCtrlQQuitsFromIt) {
  SimTester tester({"--answer", "OK"});
  ASSERT_TRUE(tester.ready());
  PointCom1At(tester);
  CommWindow* comm = Open();
  ASSERT_NE(nullptr, comm);
  ASSERT_TRUE(comm->connected());
  QApplication::setActiveWindow(comm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(comm));
  QTest::keyClicks(comm->Input(), "typed");
  QTest::keyClick(comm->Input(), Qt::Key_Escape);
  EXPECT_FALSE(comm->isVisible());
  EXPECT_FALSE(window.services().Ports().link().IsOpen());

  // Opened again, Ctrl+Q in it ends the program as "Quit Program" does.
  window.mnuCom(kComCommWindow)->trigger();
  ASSERT_TRUE(comm->isVisible());
  QApplication::setActiveWindow(comm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(comm));
  QTest::keyClick(comm->Input(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
  EXPECT_TRUE(driver.texts.empty()) << "nothing unsaved, nothing asked";
}

}  // namespace
}  // namespace t7366::ui
