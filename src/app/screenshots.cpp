// Saves pictures of the main window with a loaded step, with several steps
// chosen and the find bar open, the same window after a check that found
// problems, the Standard Tests and Edit menus, the recovery question of a
// start after a crash, a compile error and the download question, the
// compare window, each dialog, the listing window (stopped at an error, and
// whole) with its print preview and the user guide's window, for the README
// and the user guide.
// Usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR [DEVICE]
// Under a window manager the window pictures show the whole window with its
// frame, as it opens on this screen, named by the screen's size
// (main-window-1024x768.png).
// With DEVICE (the simulated tester's line, answering each line with "OK"
// and reading at 4800 baud) it also saves the download's progress dialog,
// Port Devices and the communication window (as text, and in hex while it
// logs to a file); the settings they keep go to a temporary folder, never
// to the user's.
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "download/download_messages.h"
#include "editor/compare_commands.h"
#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "editor/recovery.h"
#include "editor/window_indexes.h"
#include "ui/common/qt_text.h"
#include "ui/compare/compare_window.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/download/comm_window.h"
#include "ui/download/download_dialog.h"
#include "ui/download/port_devices_dialog.h"
#include "ui/download/serial_ports.h"
#include "ui/help/guide_window.h"
#include "ui/listing/listing_window.h"
#include "ui/main/main_window.h"
#include "ui/main/recovery_files.h"
#include "ui/main/step_find_bar.h"

namespace {

bool Report(bool ok, const QString& path) {
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

bool Save(QWidget& widget, const QString& path) {
  widget.show();
  QApplication::processEvents();
  return Report(widget.grab().save(path), path);
}

// Lets the window manager frame and place the window, then lets it draw.
void Settle(QWidget& window) {
  const QDeadlineTimer deadline(3000);
  while (window.frameGeometry() == window.geometry() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
}

// The window with its frame as the screen shows it; without a window
// manager, the window alone.
bool SaveWindow(QWidget& window, const QString& path) {
  Settle(window);
  const QRect frame = window.frameGeometry();
  QScreen* screen = window.screen();
  if (frame == window.geometry() || screen == nullptr) {
    return Report(window.grab().save(path), path);
  }
  const QRect on_screen = frame.translated(-screen->geometry().topLeft());
  const QPixmap shot =
      screen->grabWindow(0, on_screen.x(), on_screen.y(), on_screen.width(), on_screen.height());
  return Report(!shot.isNull() && shot.save(path), path);
}

// The screen's picture of the window with a menu of its menu bar open.
bool SaveWindowWithMenu(QMainWindow& window, const QString& title, const QString& path) {
  QMenu* menu = nullptr;
  QRect item;
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() != title) continue;
    menu = action->menu();
    item = window.menuBar()->actionGeometry(action);
  }
  if (menu == nullptr) return Report(false, path);
  Settle(window);
  menu->popup(window.menuBar()->mapToGlobal(item.bottomLeft()));
  Settle(*menu);
  QScreen* screen = window.screen();
  const QRect area = window.frameGeometry().united(menu->frameGeometry());
  const QRect on_screen = area.translated(-screen->geometry().topLeft());
  const QPixmap shot =
      screen->grabWindow(0, on_screen.x(), on_screen.y(), on_screen.width(), on_screen.height());
  menu->hide();
  return Report(!shot.isNull() && shot.save(path), path);
}

// Saves the message box that the next command opens (unless `path` is
// empty), then answers it with `button`.
void SaveNextBox(const QString& path, QMessageBox::StandardButton button, bool& ok) {
  QTimer::singleShot(300, [path, button, &ok] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ok = Report(false, path.isEmpty() ? QStringLiteral("(the answer to a question)") : path);
      return;
    }
    if (!path.isEmpty()) ok = SaveWindow(*box, path) && ok;
    if (QAbstractButton* answer = box->button(button)) answer->click();
  });
}

// Leaves `set` in the recovery folder as a program killed with unsaved
// changes to /home/tech/plans/CABLE_AIR.CFG leaves it, so that the window's
// start offers it.
bool LeaveUnsavedWork(const QString& set) {
  const QString folder = t7366::ui::RecoveryFiles::Folder();
  const std::string note =
      t7366::SerializeRecoveryNote({"/home/tech/plans/CABLE_AIR.CFG", "Final Cable Check"});
  QFile note_file(folder + QStringLiteral("/gone.note"));
  const bool ok = QDir().mkpath(folder) && QFile::copy(set, folder + QStringLiteral("/gone.CFG")) &&
                  note_file.open(QIODevice::WriteOnly) &&
                  note_file.write(note.data(), static_cast<qint64>(note.size())) ==
                      static_cast<qint64>(note.size());
  if (!ok) std::fprintf(stderr, "could not leave unsaved work in %s\n", qPrintable(folder));
  return ok;
}

void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The serial side against the simulated tester on `device`.
bool SaveSerialPictures(const QString& out, const std::string& device, QWidget* parent) {
  using namespace t7366;
  using namespace t7366::ui;
  QTemporaryDir settings;
  if (!settings.isValid()) return false;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  auto store = std::make_unique<PortSettingsStore>(settings.filePath(QStringLiteral("ports.ini")));
  store->SetStoredDevice(2, "/dev/serial/by-id/usb-Adapter_USB_Serial_A1B2C3-if00-port0");
  store->SetStoredFlowControl(2, FlowControl::kHardware);
  SerialPorts ports(std::move(store),
                    [device](const std::string& name) -> std::optional<std::string> {
                      if (name == "T7366_COM1") return device;
                      return std::nullopt;
                    });
  bool ok = true;

  PortDevicesDialog devices(ports, ScriptKind::kEncoded, FindSerialPorts(), parent);
  ok = Save(devices, out + "/dialog-port-devices.png") && ok;
  devices.hide();

  CommWindow comm(ports, [] { return PortChoice{1, 4800}; });
  comm.Timestamps()->setChecked(true);
  comm.Hex()->setChecked(false);
  comm.show();
  Wait(300);
  for (const char* command : {"*IDN?", "STATUS?", "RUN 3"}) {
    comm.SendLine(QString::fromLatin1(command));
    Wait(300);
  }
  ok = Save(comm, out + "/comm-window.png") && ok;
  // In hex, logging to a file.
  comm.StartLogging(settings.filePath(QStringLiteral("tester.log")).toStdString());
  comm.Hex()->setChecked(true);
  for (const char* command : {"*IDN?", "MEAS:POW?"}) {
    comm.SendLine(QString::fromLatin1(command));
    Wait(300);
  }
  ok = Save(comm, out + "/comm-window-hex.png") && ok;
  comm.StopLogging();
  comm.Hex()->setChecked(false);
  comm.hide();

  // A transfer at the tester's pace, pictured half way and then cancelled.
  const SerialPortId port{1, device};
  const LinkSettings line{4800, FlowControl::kNone};
  if (!ports.share().Acquire(PortUser::kDownload, port, line).ok()) return false;
  TransferConfig config;
  config.baud_rate = line.baud_rate;
  std::string script(60000, '\0');
  for (std::size_t i = 0; i < script.size(); ++i) script[i] = static_cast<char>(0x80 + i % 64);
  const std::string heading = "Sending /home/tech/plans/CABLE_AIR.DLD\nto " + PortLabel(port) +
                              ", " + LinkSettingsText(line) + ".\n" +
                              DescribeResolution(ports.Resolve(1));
  DownloadProgressDialog progress(ports.link(), port, script, config,
                                  QString::fromStdString(heading), parent);
  QTimer::singleShot(2500, &progress, [&] {
    ok = Save(progress, out + "/dialog-download-progress.png") && ok;
    progress.reject();
  });
  (void)progress.Run(false);
  ports.share().Release(PortUser::kDownload);
  Wait(300);

  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures show the window as it first opens: no remembered size,
  // recent files or recovery offer of the person running this, and nothing
  // of this run left in their folders.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: t7366-screenshots OUTPUT_DIR EXAMPLES_DIR [DEVICE]\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  // The listing is written beside the test set: a copy of the examples
  // keeps the source tree clean.
  const QDir examples(QString::fromLocal8Bit(argv[2]));
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  for (const QString& name :
       examples.entryList({QStringLiteral("*.CFG"), QStringLiteral("*.INI")})) {
    QFile::copy(examples.filePath(name), QDir(work.path()).filePath(name));
  }
  QDir::setCurrent(work.path());
  const QString listing_file = QDir(work.path()).filePath(QStringLiteral("CABLE_AIR.TXT"));

  const QSize screen = QGuiApplication::primaryScreen()->size();
  const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
  // The menus and boxes are pictured once, at the first screen size.
  const bool first_size = screen.width() == 1024;
  bool ok = true;

  t7366::ui::MainWindow window;
  window.form().AboutShown = true;  // no About box over the picture
  if (first_size) {
    // The start after a crash asks about the work left; No discards it.
    ok = LeaveUnsavedWork(QStringLiteral("CABLE_AIR.CFG"));
    SaveNextBox(out + "/recovery-offer.png", QMessageBox::No, ok);
  }
  window.Start("CABLE_AIR.CFG", t7366::ui::FromQt(QDir::currentPath()));
  t7366::MainForm& form = window.form();
  t7366::SetTestListIndex(form, 1);
  window.Render();
  window.show();
  ok = SaveWindow(window, out + "/main-window-" + size + ".png") && ok;
  if (first_size) {
    ok = SaveWindowWithMenu(window, QStringLiteral("&Standard Tests"),
                            out + "/standard-tests-menu.png") &&
         ok;
  }

  // Several steps chosen, and the find bar over the list.
  window.mnuEdit(t7366::kEditFind)->trigger();
  window.FindBar()->Box()->setText(QStringLiteral("rel"));
  window.FindBar()->find(t7366::FindFrom::kHere);
  QItemSelectionModel* chosen = window.TestList()->selectionModel();
  QAbstractItemModel* rows = window.TestList()->model();
  chosen->select(QItemSelection(rows->index(1, 0), rows->index(3, 0)),
                 QItemSelectionModel::ClearAndSelect);
  ok = SaveWindow(window, out + "/main-window-several-steps-" + size + ".png") && ok;
  window.FindBar()->hide();

  if (first_size) {
    // A change, and the Edit menu that undoes it and carries steps.
    window.Steps().ChkMeas(t7366::kRxQual)->click();
    ok = SaveWindowWithMenu(window, QStringLiteral("&Edit"), out + "/edit-menu-undo.png") && ok;
    window.mnuEdit(t7366::kEditUndo)->trigger();
  }

  // The last step without its release: a check lists the problem.
  const int last = static_cast<int>(form.set.rows.size()) - 1;
  t7366::SetTestListIndex(form, last);
  t7366::SetCheck(form, t7366::CheckArray::kRelease, t7366::kReleaseFromMobile, 0);
  t7366::mnuTest_Click(form, t7366::kTestCheck);
  window.Render();
  ok = SaveWindow(window, out + "/main-window-problems-" + size + ".png") && ok;
  if (first_size) {
    // "&Download" meets the error and asks; No stops the compile.
    SaveNextBox(out + "/compile-error.png", QMessageBox::No, ok);
    window.mnuCom(t7366::kComDownload)->trigger();
  }
  // The release back, so that the listing below compiles without a question.
  t7366::SetTestListIndex(form, last);
  t7366::SetCheck(form, t7366::CheckArray::kRelease, t7366::kReleaseFromMobile, 1);
  window.Render();
  if (first_size) {
    // The CABLE group left without its release: "&Print" stopped at that
    // error leaves the listing without the AIR group, and its window says so.
    constexpr int kCableRelease = 3;  // the example's "Release from Base"
    const auto cable_release = [&](int value) {
      t7366::SetTestListIndex(form, kCableRelease);
      t7366::SetCheck(form, t7366::CheckArray::kRelease, t7366::kReleaseFromBase, value);
      window.Render();
    };
    cable_release(0);
    SaveNextBox({}, QMessageBox::No, ok);
    window.mnuFile(t7366::kFilePrint)->trigger();
    t7366::ui::ListingWindow* stopped = t7366::ui::ListingWindow::Find(listing_file);
    ok = (stopped != nullptr ? Save(*stopped, out + "/listing-incomplete.png")
                             : Report(false, out + "/listing-incomplete.png")) &&
         ok;
    cable_release(1);
    // Compiled without errors: the question before the download; No sends
    // nothing.
    SaveNextBox(out + "/download-question.png", QMessageBox::No, ok);
    window.mnuCom(t7366::kComDownload)->trigger();
  }

  // "Compare With Saved" after edits of two steps: the window lists them,
  // the second one chosen and shown in the main window.
  t7366::SetTestListIndex(form, 2);
  form.TxtSetting[t7366::kRfLevel].text = "-90.0";
  t7366::SetCheck(form, t7366::CheckArray::kMeas, t7366::kRxQual, 0);
  t7366::SetTestListIndex(form, 6);
  form.TxtSetting[t7366::kWaitTime].text = "4";
  t7366::SetTestListIndex(form, 1);
  window.mnuFile(t7366::kFileCompareWithSaved)->trigger();
  t7366::ui::CompareWindow* compare = window.services().CompareWindowShown();
  if (compare == nullptr) {
    std::fprintf(stderr, "the compare window did not open\n");
    return 1;
  }
  window.RunAction("", [&] { t7366::GoToDifference(form, true); });
  window.RunAction("", [&] { t7366::GoToDifference(form, true); });
  ok = SaveWindow(*compare, out + "/compare-window.png") && ok;
  compare->close();
  // The steps as they were, for the listing below.
  t7366::SetTestListIndex(form, 2);
  form.TxtSetting[t7366::kRfLevel].text = "-85.0";
  t7366::SetCheck(form, t7366::CheckArray::kMeas, t7366::kRxQual, 1);
  t7366::SetTestListIndex(form, 6);
  form.TxtSetting[t7366::kWaitTime].text.clear();
  t7366::SetTestListIndex(form, 1);
  window.hide();

  std::unique_ptr<QDialog> dialogs[] = {
      t7366::ui::MakeSampleLimitsDialog(&window), t7366::ui::MakeSampleNetworkDialog(&window),
      t7366::ui::MakeSampleTextDialog(&window), t7366::ui::MakeSampleBerDialog(&window, false),
      t7366::ui::MakeSampleBerDialog(&window, true)};
  const char* names[] = {"limits", "network-parameter", "text-entry", "ber-fer", "bler"};
  for (std::size_t i = 0; i < std::size(dialogs); ++i) {
    ok = Save(*dialogs[i], out + "/dialog-" + names[i] + ".png") && ok;
    dialogs[i]->hide();
  }

  // "&Print": the listing in its window, a match found, and its pages.
  window.mnuFile(t7366::kFilePrint)->trigger();
  t7366::ui::ListingWindow* listing = t7366::ui::ListingWindow::Find(listing_file);
  if (listing == nullptr) {
    std::fprintf(stderr, "the listing window did not open\n");
    return 1;
  }
  listing->Action(t7366::ui::kListingFind)->trigger();
  listing->FindBox()->setText(QStringLiteral("Power Level"));
  listing->FindText(true);
  ok = Save(*listing, out + "/listing-window.png") && ok;
  const std::unique_ptr<QPrintPreviewDialog> preview = listing->MakePrintPreview();
  ok = Save(*preview, out + "/print-preview.png") && ok;
  preview->hide();

  // The user guide at the section of the communication window.
  t7366::ui::GuideWindow* guide = t7366::ui::GuideWindow::Show(&window, "The communication window");
  ok = SaveWindow(*guide, out + "/user-guide-window.png") && ok;
  guide->close();

  if (argc > 3) ok = SaveSerialPictures(out, argv[3], &window) && ok;
  return ok ? 0 : 1;
}
