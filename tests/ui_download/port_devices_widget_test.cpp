// "Port Devices": the ports offered (a USB adapter by its stable name), the
// choices stored and read back through the settings, the flow controls
// offered for each kind of script, where each device comes from, and the
// dialog opened from the window's menu.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "main_window_fixture.h"
#include "ui/download/port_devices_dialog.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

namespace fs = std::filesystem;
using test::ModalDriver;

// Reads each item's data back as a FlowControl, in the combo's order, so comparing with an
// expected vector checks both which controls are offered and their order.
std::vector<FlowControl> Offered(QComboBox* flow) {
  std::vector<FlowControl> offered;
  for (int i = 0; i < flow->count(); ++i) {
    offered.push_back(static_cast<FlowControl>(flow->itemData(i).toInt()));
  }
  return offered;
}

// Accepts the button text with or without the mnemonic ampersand. The failure is non-fatal, so a
// test that finds no OK button still runs its later checks.
void ClickOk(QDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == QLatin1String("&OK") || button->text() == QLatin1String("OK")) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  }
  ADD_FAILURE() << "no OK button";
}

struct PortDevicesTest : ::testing::Test {
  // Every test keeps its settings file in this directory, so the test cannot run without it.
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }
  // Each fixture instance has its own temporary directory, so stored choices never pass from one
  // test to another.
  QString SettingsFile() const { return temp.filePath(QStringLiteral("ports.ini")); }
  // Builds SerialPorts over a fresh store reading the same file, plus an environment lookup backed
  // by `environment`. The lambda holds its own copy of the map, so the lookup stays valid after
  // this call returns. The default empty map means no variable is set.
  std::unique_ptr<SerialPorts> Ports(std::map<std::string, std::string> environment = {}) {
    return std::make_unique<SerialPorts>(
        std::make_unique<PortSettingsStore>(SettingsFile()),
        [environment](const std::string& name) -> std::optional<std::string> {
          // A name missing from the map reads as unset. For example, {"T7366_COM4", "/dev/pts/17"}
          // answers "/dev/pts/17" for "T7366_COM4" only.
          const auto it = environment.find(name);
          if (it == environment.end()) return std::nullopt;
          return it->second;
        });
  }
  QTemporaryDir temp;
  ModalDriver driver;
};

// A device with a link under by-id is offered by the link's path. Its description is the given one
// and the real device, or just the real device when the description is empty. A device without a
// link keeps its own path and description.
TEST_F(PortDevicesTest, AUsbAdapterIsOfferedByItsStableNameAndABuiltInPortAsItIs) {
  const fs::path root(temp.path().toStdString());
  const fs::path by_id = root / "by-id";
  fs::create_directories(by_id);
  // Stand-ins for the devices: the stable name is a link to the device.
  for (const char* device : {"ttyUSB7", "ttyS0", "ttyACM1"}) std::ofstream(root / device) << "";
  fs::create_symlink(root / "ttyUSB7", by_id / "usb-Maker_Serial_Adapter_A1-if00-port0");
  // A relative target is resolved from the by-id directory, so the listing must follow relative
  // links as well as absolute ones.
  fs::create_symlink("../ttyACM1", by_id / "usb-Maker_Modem_B2-if00");
  const std::string usb = (root / "ttyUSB7").string();
  const std::string acm = (root / "ttyACM1").string();
  const std::string builtin = (root / "ttyS0").string();
  const std::vector<FoundPort> listed =
      ListedPorts({{usb, "Serial Adapter"}, {builtin, ""}, {acm, ""}}, by_id.string());
  const std::vector<FoundPort> expected = {
      {builtin, ""},
      {(by_id / "usb-Maker_Modem_B2-if00").string(), acm},
      {(by_id / "usb-Maker_Serial_Adapter_A1-if00-port0").string(), "Serial Adapter, " + usb}};
  // Sorted by the path offered.
  std::vector<FoundPort> sorted = expected;
  // Sorted by device: both by-id paths ("by-id/usb-Maker_M…", then "by-id/usb-Maker_S…") come
  // before "ttyS0", so the built-in port ends up last.
  std::sort(sorted.begin(), sorted.end(),
            [](const FoundPort& a, const FoundPort& b) { return a.device < b.device; });
  EXPECT_EQ(sorted, listed);
}

TEST_F(PortDevicesTest, ChoicesAreStoredAndShownAgainWhenTheDialogOpens) {
  const std::string by_id = "/dev/serial/by-id/usb-Maker_Serial_Adapter_A1-if00-port0";
  {
    // Sync must succeed for the values to reach the file. The block closes this store before
    // SerialPorts opens the same file.
    PortSettingsStore before(SettingsFile());
    before.SetStoredDevice(3, "/dev/ttyS9");
    before.SetStoredFlowControl(3, FlowControl::kHardware);
    ASSERT_TRUE(before.Sync());
  }
  auto ports = Ports();
  {
    // The one found port given here becomes index 0 of each device list, which setCurrentIndex(0)
    // picks below.
    PortDevicesDialog dialog(*ports, ScriptKind::kEncoded, {{by_id, "Serial Adapter"}});
    dialog.show();
    EXPECT_EQ(QStringLiteral("/dev/ttyS9"), dialog.Device(3)->currentText());
    EXPECT_EQ(static_cast<int>(FlowControl::kHardware), dialog.Flow(3)->currentData().toInt());
    EXPECT_EQ(QStringLiteral("COM3 is /dev/ttyS9 (chosen under Port Devices)"),
              dialog.Source(3)->text());
    // With nothing stored and no environment variable, COM1 reports the default device.
    EXPECT_EQ(QStringLiteral("COM1 is /dev/ttyS0 (the default; choose another device under "
                             "Port Devices)"),
              dialog.Source(1)->text());
    // COM1: the adapter picked from the list; COM2: a typed path with
    // hardware flow control; COM3: emptied, back to the default. Neither
    // device is there now: each is kept only when the user says so.
    dialog.Device(1)->setCurrentIndex(0);
    dialog.Device(2)->lineEdit()->clear();
    // The trailing blank is typed on purpose; the stored value is checked without it further down.
    QTest::keyClicks(dialog.Device(2)->lineEdit(), "/dev/ttyUSB3 ");
    dialog.Flow(2)->setCurrentIndex(
        dialog.Flow(2)->findData(static_cast<int>(FlowControl::kHardware)));
    dialog.Device(3)->lineEdit()->clear();
    dialog.Flow(3)->setCurrentIndex(dialog.Flow(3)->findData(static_cast<int>(FlowControl::kNone)));
    std::vector<QString> questions;
    // Makes a modal handler that records the message box text and clicks `button`. `questions`
    // lives in this scope, so the captured reference outlives every handler.
    auto answer = [&questions](QMessageBox::StandardButton button) {
      return [&questions, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(nullptr, box);
        questions.push_back(box->text());
        box->button(button)->click();
      };
    };
    // Only one answer is queued. COM1's question comes first, and No leaves the dialog open
    // without writing anything.
    driver.Then(answer(QMessageBox::No));
    ClickOk(dialog);
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ(QStringLiteral("COM1: the device %1 was not found. Keep it all the same, for an "
                             "adapter that is plugged in later?")
                  .arg(QString::fromStdString(by_id)),
              questions[0]);
    EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
    // A fresh store reads the file itself, so the unchanged COM3 value shows that No wrote
    // nothing.
    EXPECT_EQ("/dev/ttyS9", PortSettingsStore(SettingsFile()).StoredDevice(3)) << "nothing stored";

    driver.Then(answer(QMessageBox::Yes));
    // Two Yes answers cover COM1 asked again and then COM2. questions[2] being COM2's shows the
    // questions go in COM order, and the emptied COM3 gets none.
    driver.Then(answer(QMessageBox::Yes));
    ClickOk(dialog);
    ASSERT_EQ(3u, questions.size());
    EXPECT_TRUE(questions[2].startsWith(QStringLiteral("COM2: the device /dev/ttyUSB3 was not")));
    EXPECT_EQ(QDialog::Accepted, dialog.result());
  }
  // Read back from the file after the dialog is destroyed.
  const PortSettingsStore after(SettingsFile());
  EXPECT_EQ(by_id, after.StoredDevice(1));
  EXPECT_EQ("/dev/ttyUSB3", after.StoredDevice(2)) << "typed, without the trailing blank";
  EXPECT_EQ(FlowControl::kHardware, after.StoredFlowControl(2));
  // An emptied device is stored as no device, while its flow control is still kept.
  EXPECT_EQ(std::nullopt, after.StoredDevice(3));
  EXPECT_EQ(FlowControl::kNone, after.StoredFlowControl(3));
  EXPECT_EQ(std::nullopt, after.StoredDevice(4));

  // What the download resolves, and the dialog shows, now.
  EXPECT_EQ(by_id, ports->Resolve(1).port.device);
  // Settings takes the baud rate from its argument and the flow control from the store.
  EXPECT_EQ((LinkSettings{9600, FlowControl::kHardware}), ports->Settings(2, 9600));
  // With no found ports, the device boxes still show the stored texts.
  PortDevicesDialog again(*ports, ScriptKind::kEncoded, {});
  EXPECT_EQ(QString::fromStdString(by_id), again.Device(1)->currentText());
  EXPECT_EQ(QStringLiteral("/dev/ttyUSB3"), again.Device(2)->currentText());
  EXPECT_EQ(QString(), again.Device(3)->currentText());
}

TEST_F(PortDevicesTest, SoftwareFlowControlIsOfferedForThePlainScriptOnly) {
  struct Case {
    ScriptKind kind;
    std::optional<FlowControl> stored;
    std::vector<FlowControl> offered;
    FlowControl shown;
  };
  const Case cases[] = {
      {ScriptKind::kEncoded,
       std::nullopt,
       {FlowControl::kNone, FlowControl::kHardware},
       FlowControl::kNone},
      {ScriptKind::kPlain,
       FlowControl::kSoftware,
       {FlowControl::kNone, FlowControl::kHardware, FlowControl::kSoftware},
       FlowControl::kSoftware},
      // Stored for the plain script earlier: kept and marked, not changed
      // behind the user's back.
      {ScriptKind::kEncoded,
       FlowControl::kSoftware,
       {FlowControl::kNone, FlowControl::kHardware, FlowControl::kSoftware},
       FlowControl::kSoftware},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Removing the file stops one case's stored flow control from leaking into the next. The ports
    // object is rebuilt afterwards so it reads the fresh state.
    std::filesystem::remove(SettingsFile().toStdString());
    if (c.stored) {
      PortSettingsStore store(SettingsFile());
      store.SetStoredFlowControl(1, *c.stored);
      ASSERT_TRUE(store.Sync());
    }
    auto ports = Ports();
    PortDevicesDialog dialog(*ports, c.kind, {});
    // In the third case the stored software control is still offered for the encoded script,
    // placed last, and selected.
    EXPECT_EQ(c.offered, Offered(dialog.Flow(1)));
    EXPECT_EQ(static_cast<int>(c.shown), dialog.Flow(1)->currentData().toInt());
  }
}

TEST_F(PortDevicesTest, ADeviceFromTheEnvironmentIsNamedAsSuch) {
  // COM4 takes its device from the variable T7366_COM4.
  auto ports = Ports({{"T7366_COM4", "/dev/pts/17"}});
  PortDevicesDialog dialog(*ports, ScriptKind::kEncoded, {});
  EXPECT_EQ(QStringLiteral("COM4 is /dev/pts/17 (from the environment variable T7366_COM4)"),
            dialog.Source(4)->text());
}

struct WindowPortDevicesTest : test::MainWindowFixture {};

TEST_F(WindowPortDevicesTest, TheMenuOpensTheDialogAndTheComPortsNameTheirDevices) {
  StartWindow("");
  // A device that is there (a stand-in), so no question comes between.
  const QString device = QString::fromStdString((dir / "ttyWINDOW").string());
  // The device file exists, so accepting raises no not-found question and ClickOk closes the
  // dialog straight away.
  std::ofstream(dir / "ttyWINDOW") << "";
  // Runs when the menu action opens the dialog modally; trigger() returns only after the handler
  // has accepted it.
  driver.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<PortDevicesDialog*>(modal);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(QStringLiteral("Port Devices"), dialog->windowTitle());
    dialog->Device(2)->setEditText(device);
    ClickOk(*dialog);
  });
  window.mnuPortDevices()->trigger();
  // Confirms the queued handler was used, meaning the dialog really opened.
  EXPECT_TRUE(driver.AllHandled());
  EXPECT_EQ(device.toStdString(), window.services().Ports().store().StoredDevice(2));

  QMenu* menu = nullptr;
  // The title carries the mnemonic and a trailing blank. If more than one menu matches, the last
  // one wins.
  for (QMenu* m : window.findChildren<QMenu*>()) {
    if (m->title() == QStringLiteral("COM &Port ")) menu = m;
  }
  ASSERT_NE(nullptr, menu);
  // Emitting the signal directly avoids showing the menu. The tooltips checked next are expected
  // to be set by then.
  emit menu->aboutToShow();
  EXPECT_EQ(QStringLiteral("COM2 is %1 (chosen under Port Devices)").arg(device),
            window.mnuComPort(2)->toolTip());
  EXPECT_EQ(window.mnuComPort(2)->toolTip(), window.mnuComPort(2)->statusTip());
  // Taken back, so that other tests of this program find no stored device.
  window.services().Ports().store().SetStoredDevice(2, "");
  ASSERT_TRUE(window.services().Ports().store().Sync());
}

}  // namespace
}  // namespace t7366::ui
