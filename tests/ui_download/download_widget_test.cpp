// "&Download" with the progress dialog, against the simulated tester on a
// fresh pair of pseudo terminals per case: what the tester receives, the
// dialog's numbers, Cancel, the question when the tester stops taking data,
// an adapter pulled out, a missing device, and the whole way from the menu
// of the real window.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cstdlib>
#include <functional>

#include "download/download_messages.h"
#include "download/sim_tester_process.h"
#include "main_window_fixture.h"
#include "ui/download/download_dialog.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

using std::chrono::milliseconds;
using test::ModalDriver;
using test::SimTester;

// Every byte value, over and over.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

// Serial ports whose COM1 is `device`, with settings of the test's own.
std::unique_ptr<SerialPorts> PortsWithCom1(const std::string& device, const QString& settings) {
  auto store = std::make_unique<PortSettingsStore>(settings);
  return std::make_unique<SerialPorts>(
      std::move(store), [device](const std::string& name) -> std::optional<std::string> {
        if (name == "T7366_COM1") return device;
        return std::nullopt;
      });
}

// What the progress dialog showed when its handler looked at it.
struct SeenProgress {
  bool shown = false;
  QString bytes;
  QString rate;
  QString time_left;
  int bar = 0;
};

// Waits in the progress dialog until some bytes went out, notes what it
// shows, and presses Cancel.
void CancelOnceSending(QWidget* modal, SeenProgress& seen) {
  auto* dialog = qobject_cast<DownloadProgressDialog*>(modal);
  if (dialog == nullptr) {
    modal->close();
    return;
  }
  seen.shown = true;
  (void)QTest::qWaitFor([dialog] { return dialog->Bar()->value() > 0; }, 5000);
  seen.bar = dialog->Bar()->value();
  seen.bytes = dialog->BytesLabel()->text();
  seen.rate = dialog->RateLabel()->text();
  seen.time_left = dialog->TimeLeftLabel()->text();
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
}

struct DownloadDialogTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }

  std::string WriteScript(const std::string& bytes) {
    const std::string path = temp.filePath(QStringLiteral("PLAN.DLD")).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  QString SettingsFile() const { return temp.filePath(QStringLiteral("ports.ini")); }

  // The final message box, answered with OK.
  QString Message() const { return driver.texts.empty() ? QString() : driver.texts.back(); }

  QTemporaryDir temp;
  ModalDriver driver;
  QWidget parent;
};

TEST_F(DownloadDialogTest, TheTesterReceivesTheFileAsItIsOnDiskAndTheUserIsToldAfterDrain) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  const std::string bytes = Payload(20000);
  const std::string path = WriteScript(bytes);
  auto ports = PortsWithCom1(tester.port(), SettingsFile());
  bool progress_shown = false;
  driver.Then([&](QWidget* modal) {
    progress_shown = qobject_cast<DownloadProgressDialog*>(modal) != nullptr;
  });
  driver.ThenPressOk();
  const DownloadReport report = DownloadScript(&parent, *ports, path, 1, 38400);
  EXPECT_TRUE(report.sent);
  EXPECT_TRUE(progress_shown);
  EXPECT_EQ(SentMessage({1, tester.port()}, bytes.size(), 38400), report.message);
  EXPECT_EQ(QString::fromStdString(report.message), Message());
  EXPECT_EQ(QStringLiteral("Download"), driver.titles.back());
  EXPECT_EQ(bytes, tester.WaitForReceived(bytes.size(), milliseconds(3000)));
  EXPECT_FALSE(ports->link().IsOpen()) << "the download released the port";
  EXPECT_TRUE(driver.AllHandled());
}

TEST_F(DownloadDialogTest, CancelStopsTheTransferAndSaysHowManyBytesWereSent) {
  // A slow tester and more bytes than the line's buffers hold: the transfer
  // is still running when Cancel is pressed.
  SimTester tester({"--baud", "4800"});
  ASSERT_TRUE(tester.ready());
  const std::string bytes = Payload(256 * 1024);
  auto ports = PortsWithCom1(tester.port(), SettingsFile());
  SeenProgress seen;
  driver.Then([&](QWidget* modal) { CancelOnceSending(modal, seen); });
  driver.ThenPressOk();
  const DownloadReport report = DownloadScript(&parent, *ports, WriteScript(bytes), 1, 4800);
  EXPECT_FALSE(report.sent);
  ASSERT_TRUE(seen.shown);
  EXPECT_GT(seen.bar, 0);
  EXPECT_LT(seen.bar, 1000);
  // "N of 262144 bytes", a rate the line can carry, and the time the rest
  // takes at that rate.
  const QStringList shown = seen.bytes.split(QChar(' '));
  ASSERT_EQ(4, shown.size()) << seen.bytes.toStdString();
  EXPECT_EQ(QStringLiteral("of 262144 bytes"), shown.mid(1).join(QChar(' ')));
  const std::size_t sent_shown = shown[0].toULongLong();
  ASSERT_TRUE(seen.rate.endsWith(QStringLiteral(" bytes/s"))) << seen.rate.toStdString();
  const int rate_shown = seen.rate.split(QChar(' '))[0].toInt();
  EXPECT_GT(rate_shown, 0);
  EXPECT_LE(rate_shown, 480);
  const std::optional<milliseconds> at_rate = TimeAtRate(bytes.size() - sent_shown, rate_shown);
  ASSERT_TRUE(at_rate.has_value());
  // The rate shown is rounded to whole bytes a second: a second either way.
  const QStringList left = seen.time_left.split(QChar(' '));
  ASSERT_EQ(2, left.size()) << seen.time_left.toStdString();
  const QStringList minutes_seconds = left[0].split(QChar(':'));
  ASSERT_EQ(2, minutes_seconds.size()) << seen.time_left.toStdString();
  const long long seconds_shown =
      minutes_seconds[0].toLongLong() * 60 + minutes_seconds[1].toLongLong();
  EXPECT_NEAR(static_cast<double>(at_rate->count()) / 1000.0, static_cast<double>(seconds_shown),
              1.5)
      << seen.time_left.toStdString() << " at " << seen.rate.toStdString();
  const std::string start = "The download to COM1 (" + tester.port() + ") was cancelled after ";
  EXPECT_TRUE(report.message.starts_with(start)) << report.message;
  EXPECT_NE(std::string::npos, report.message.find(" of 262144 bytes. The tester now holds an "
                                                   "incomplete script."))
      << report.message;
  EXPECT_FALSE(ports->link().IsOpen());
  EXPECT_LT(tester.Received().size(), bytes.size());
}

TEST_F(DownloadDialogTest, AStalledTesterIsAskedAboutWaitThenCancel) {
  SimTester tester({"--stop-after", "1000"});
  ASSERT_TRUE(tester.ready());
  auto ports = PortsWithCom1(tester.port(), SettingsFile());
  ports->stall_timeout = milliseconds(600);
  std::vector<QString> questions;
  // The question opens over the progress dialog while the transfer goes on;
  // it is answered with Wait the first time and Cancel the second.
  driver.Then([&questions](QWidget* modal) {
    for (const char* button : {"&Wait", "Cancel"}) {
      QMessageBox* box = nullptr;
      if (!QTest::qWaitFor(
              [&] {
                box = modal->findChild<QMessageBox*>(QStringLiteral("StallQuestion"));
                return box != nullptr && box->isVisible();
              },
              10000)) {
        questions.push_back(QStringLiteral("<no question>"));
        modal->close();
        return;
      }
      questions.push_back(box->text());
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QLatin1String(button)) {
          b->click();
          break;
        }
      }
      (void)QTest::qWaitFor([&] { return modal->findChild<QMessageBox*>() == nullptr; }, 2000);
    }
  });
  driver.ThenPressOk();
  const DownloadReport report =
      DownloadScript(&parent, *ports, WriteScript(Payload(256 * 1024)), 1, 19200);
  EXPECT_FALSE(report.sent);
  ASSERT_EQ(2u, questions.size());
  const QString asked = QStringLiteral(
                            "The tester is not accepting data on COM1 (%1): nothing "
                            "was sent for ")
                            .arg(QString::fromStdString(tester.port()));
  for (const QString& question : questions) {
    EXPECT_TRUE(question.startsWith(asked)) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Wait for it, or cancel the download?")))
        << question.toStdString();
  }
  EXPECT_TRUE(report.message.starts_with("The tester is not accepting data on COM1 (" +
                                         tester.port() + ")"))
      << report.message;
  EXPECT_NE(std::string::npos, report.message.find("The download stopped after "))
      << report.message;
  EXPECT_FALSE(ports->link().IsOpen());
  EXPECT_TRUE(driver.AllHandled());
}

// Faults that end the download without the user's doing: the message, no
// success, and the port closed.
TEST_F(DownloadDialogTest, FaultsEndTheDownloadWithTheirMessageAndThePortClosed) {
  struct Case {
    const char* name;
    std::vector<std::string> tester_args;  // empty name: no tester at all
    bool progress_dialog;
    std::function<std::vector<std::string>(const std::string& device)> expected;
  };
  const Case cases[] = {
      {"adapter pulled out",
       {"--unplug-after", "3000"},
       true,
       [](const std::string& device) {
         return std::vector<std::string>{
             "The connection to COM1 (" + device + ") was lost during the download",
             "The tester now holds an incomplete script."};
       }},
      {"missing device", {}, false, [](const std::string& device) {
         return std::vector<std::string>{"The serial port COM1 (" + device + ") was not found."};
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.texts.clear();
    std::optional<SimTester> tester;
    std::string device = temp.filePath(QStringLiteral("no-such-tty")).toStdString();
    if (!c.tester_args.empty()) {
      tester.emplace(c.tester_args);
      ASSERT_TRUE(tester->ready());
      device = tester->port();
    }
    auto ports = PortsWithCom1(device, SettingsFile());
    bool progress_shown = false;
    if (c.progress_dialog) {
      driver.Then([&](QWidget* modal) {
        progress_shown = qobject_cast<DownloadProgressDialog*>(modal) != nullptr;
      });
    }
    driver.ThenPressOk();
    const DownloadReport report =
        DownloadScript(&parent, *ports, WriteScript(Payload(256 * 1024)), 1, 38400);
    EXPECT_FALSE(report.sent);
    EXPECT_EQ(c.progress_dialog, progress_shown);
    for (const std::string& part : c.expected(device)) {
      EXPECT_NE(std::string::npos, report.message.find(part)) << report.message;
    }
    ASSERT_FALSE(driver.texts.empty());
    EXPECT_EQ(QString::fromStdString(report.message), driver.texts.back());
    EXPECT_FALSE(ports->link().IsOpen());
    EXPECT_FALSE(ports->share().OpenPort().has_value());
  }
}

TEST_F(DownloadDialogTest, AnUnreadableScriptFileIsReportedAndNothingIsOpened) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  auto ports = PortsWithCom1(tester.port(), SettingsFile());
  driver.ThenPressOk();
  const std::string missing = temp.filePath(QStringLiteral("GONE.DLD")).toStdString();
  const DownloadReport report = DownloadScript(&parent, *ports, missing, 1, 19200);
  EXPECT_FALSE(report.sent);
  EXPECT_NE(std::string::npos, report.message.find(missing)) << report.message;
  EXPECT_FALSE(ports->link().IsOpen());
  EXPECT_TRUE(tester.Received().empty());
}

// The whole way: the menu, the compile question, the progress dialog, the
// script on the tester, and the pending script forgotten.
struct WindowDownloadTest : test::MainWindowFixture {
  void TearDown() override { qunsetenv("T7366_COM2"); }
};

TEST_F(WindowDownloadTest, DownloadFromTheMenuSendsTheCompiledScriptToTheChosenPort) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  qputenv("T7366_COM2", QByteArray::fromStdString(tester.port()));
  services.real_download = true;
  StartWindow("");
  services.chosen_files.push_back((dir / "CABLE_AIR.CFG").string());
  window.mnuFile(kFileLoad)->trigger();
  window.mnuComPort(2)->trigger();
  window.mnuBaudRate(0)->trigger();
  ASSERT_EQ(2, window.form().set.com_port);

  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  bool progress_shown = false;
  driver.Then([&](QWidget* modal) {
    progress_shown = qobject_cast<DownloadProgressDialog*>(modal) != nullptr;
  });
  driver.ThenPressOk();
  window.mnuCom(kComDownload)->trigger();

  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(QStringLiteral("Download"), seen[0].title);
  EXPECT_TRUE(progress_shown);
  ASSERT_EQ(1u, services.downloaded.size());
  const std::string script = test::ReadBytes(services.downloaded[0]);
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(driver.texts.empty());
  EXPECT_EQ(QString::fromStdString(SentMessage({2, tester.port()}, script.size(), 38400)),
            driver.texts.back());
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(3000)));
  EXPECT_TRUE(window.form().PendingScriptFile.empty());
  EXPECT_TRUE(driver.AllHandled());
}

}  // namespace
}  // namespace t7366::ui
