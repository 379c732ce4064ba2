#include "ui/main/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include "editor/dialog_inputs.h"
#include "editor/menu_commands.h"
#include "ui/common/file_filter.h"
#include "ui/common/message_box.h"
#include "ui/common/qt_text.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/download/comm_window.h"
#include "ui/download/download_dialog.h"
#include "ui/download/serial_ports.h"
#include "ui/listing/listing_window.h"
#include "ui/main/main_window.h"

namespace t7366::ui {

QtUiServices::QtUiServices() = default;

QtUiServices::~QtUiServices() {
  EndBusyCursor();
  comm_window_.reset();
}

void QtUiServices::Attach(MainWindow* window) {
  if (window != window_) comm_window_.reset();
  window_ = window;
}

void QtUiServices::EndBusyCursor() {
  while (busy_depth_ > 0) SetBusyCursor(false);
}

MsgResult QtUiServices::ShowMessage(const MessageBoxSpec& box) {
  // The window is drawn after a command; a question asked in the middle of
  // one is about what the form holds now (the step a compile error lies
  // in), so the window shows that first.
  if (window_ != nullptr) window_->Render();
  // The busy cursor must not hide the arrow over a question.
  const bool busy = busy_depth_ > 0;
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const MsgResult answer = ExecMessageBox(DialogParent(), box);
  if (busy) QGuiApplication::restoreOverrideCursor();
  return answer;
}

std::optional<std::string> QtUiServices::ChooseFile(const FileDialogSpec& dialog) {
  const QString title = ToQt(dialog.title);
  const QString filter = QtFileFilter(dialog.filter);
  const QString initial = ToQt(dialog.initial_name);
  // The editor asks its own overwrite question.
  const QString path =
      dialog.for_save ? QFileDialog::getSaveFileName(DialogParent(), title, initial, filter,
                                                     nullptr, QFileDialog::DontConfirmOverwrite)
                      : QFileDialog::getOpenFileName(DialogParent(), title, initial, filter);
  if (path.isEmpty()) return std::nullopt;
  return FromQt(path);
}

bool QtUiServices::StartViewer(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

bool QtUiServices::ShowListing(const ListingSource& listing) {
  // A file the window cannot read is reported by the window.
  ListingWindow::Show(*this, window_, listing);
  return true;
}

QWidget* QtUiServices::DialogParent() const {
  QWidget* active = QApplication::activeWindow();
  for (QWidget* owner = active; owner != nullptr; owner = owner->parentWidget()) {
    if (owner == window_) return active;
  }
  return window_;
}

void QtUiServices::SetBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_depth_;
  } else if (busy_depth_ > 0) {
    QGuiApplication::restoreOverrideCursor();
    --busy_depth_;
  }
}

void QtUiServices::FocusControl(const ControlRef& control) {
  QWidget* widget = window_ != nullptr ? window_->FocusTarget(control) : nullptr;
  if (widget == nullptr) return;
  // After the focus change that is running now has finished.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

void QtUiServices::OpenLimitsDialog() {
  if (window_ == nullptr) return;
  MainForm& form = window_->form();
  ShowLimitsDialog(window_, LimitsInputs(form), form.CurrentStepTexts);
}

void QtUiServices::OpenNetworkParameterDialog() {
  if (window_ == nullptr) return;
  MainForm& form = window_->form();
  ShowNetworkDialog(window_, form.set.mcc, form.set.mnc, form.set.name);
}

void QtUiServices::OpenTextDialog() {
  if (window_ == nullptr) return;
  MainForm& form = window_->form();
  ShowTextDialog(window_, TextInputs(form), form.CurrentStepTexts);
}

void QtUiServices::OpenBerDialog() {
  if (window_ == nullptr) return;
  MainForm& form = window_->form();
  ShowBerDialog(window_, BerInputs(form), form.CurrentStepTexts);
}

SerialPorts& QtUiServices::Ports() {
  if (!ports_) ports_ = std::make_unique<SerialPorts>();
  return *ports_;
}

void QtUiServices::StartDownload(const std::string& script_path, int com_port, int baud_rate) {
  // The busy cursor of the compile must not hide the arrow over the dialog.
  const bool busy = busy_depth_ > 0;
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  // Modal: the transfer has ended when this returns, so the editor may
  // forget the pending script.
  const DownloadReport report = DownloadScript(window_, Ports(), script_path, com_port, baud_rate);
  if (comm_window_ && comm_window_->isVisible()) comm_window_->Note(report.message);
  if (busy) QGuiApplication::restoreOverrideCursor();
}

std::string QtUiServices::DownloadPortText(int com_port, int baud_rate) {
  return PortLabel(Ports().Resolve(com_port).port) + " at " + std::to_string(baud_rate) + " baud";
}

void QtUiServices::OpenCommWindow() {
  if (window_ == nullptr) return;
  if (!comm_window_) {
    MainWindow* window = window_;
    comm_window_ = std::make_unique<CommWindow>(Ports(), [window] {
      const MainForm& form = window->form();
      return PortChoice{form.set.com_port, BaudRate(form.set.baud_rate_index)};
    });
    // Closing the main window ends the program, this window or not.
    comm_window_->setAttribute(Qt::WA_QuitOnClose, false);
  }
  comm_window_->show();
  comm_window_->raise();
  comm_window_->activateWindow();
}

void QtUiServices::CloseMainWindow() {
  if (window_ == nullptr) return;
  MainWindow* window = window_;
  QTimer::singleShot(0, window, [window] { window->close(); });
}

}  // namespace t7366::ui
