#include "ui/main/qt_ui_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include "editor/dialog_inputs.h"
#include "ui/common/file_filter.h"
#include "ui/common/message_box.h"
#include "ui/common/qt_text.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/main/main_window.h"

namespace t7366::ui {

QtUiServices::~QtUiServices() {
  EndBusyCursor();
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
  const MsgResult answer = ExecMessageBox(window_, box);
  if (busy) QGuiApplication::restoreOverrideCursor();
  return answer;
}

std::optional<std::string> QtUiServices::ChooseFile(const FileDialogSpec& dialog) {
  const QString title = ToQt(dialog.title);
  const QString filter = QtFileFilter(dialog.filter);
  const QString initial = ToQt(dialog.initial_name);
  // The editor asks its own overwrite question.
  const QString path = dialog.for_save
                           ? QFileDialog::getSaveFileName(window_, title, initial, filter, nullptr,
                                                          QFileDialog::DontConfirmOverwrite)
                           : QFileDialog::getOpenFileName(window_, title, initial, filter);
  if (path.isEmpty()) return std::nullopt;
  return FromQt(path);
}

bool QtUiServices::StartViewer(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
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
  ShowNetworkDialog(window_, form.set.mcc, form.set.mnc);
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

void QtUiServices::StartDownload(const std::string& script_path, int com_port, int baud_rate) {
  MessageBoxSpec box;
  box.text = "The script file is ready for the tester:\r" + script_path + "\r\rPort COM" +
             std::to_string(com_port) + ", " + std::to_string(baud_rate) +
             " baud.\rThis version has no serial download: send the file with the "
             "tester's own transfer tool.";
  box.icon = MsgIcon::kInformation;
  ShowMessage(box);
}

void QtUiServices::OpenCommWindow() {
  MessageBoxSpec box;
  box.text = "This version has no communication window.";
  box.icon = MsgIcon::kInformation;
  ShowMessage(box);
}

void QtUiServices::CloseMainWindow() {
  if (window_ == nullptr) return;
  MainWindow* window = window_;
  QTimer::singleShot(0, window, [window] { window->close(); });
}

}  // namespace t7366::ui
