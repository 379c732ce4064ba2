// UiServices on Qt for the main window: message boxes and the file dialog
// over the window (or over a window it owns, such as a listing, when the
// person works there), the busy cursor, the focus of the window's boxes,
// the text viewer and the listing window, the four parameter dialogs over
// the form, and the download hand-off. A test overrides the parts that
// would leave the program (the file dialog, the viewer, the download) and
// keeps the rest.
#pragma once

#include <memory>

#include "editor/ui_services.h"

class QWidget;

namespace t7366::ui {

class MainWindow;
class SerialPorts;
class CommWindow;

class QtUiServices : public UiServices {
 public:
  QtUiServices();
  ~QtUiServices() override;
  QtUiServices(const QtUiServices&) = delete;
  QtUiServices& operator=(const QtUiServices&) = delete;

  // The window served: the parent of the boxes and dialogs, the owner of
  // the form they edit and of the widgets that take the focus. Set by the
  // window itself.
  // A window that goes away takes its communication window along.
  void Attach(MainWindow* window);

  // Takes back every busy cursor still on (after a handler was stopped).
  void EndBusyCursor();

  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override;
  bool StartViewer(const std::string& path) override;
  // The listing window (ui/listing), one per file.
  bool ShowListing(const ListingSource& listing) override;
  void SetBusyCursor(bool busy) override;
  void FocusControl(const ControlRef& control) override;
  void OpenLimitsDialog() override;
  void OpenNetworkParameterDialog() override;
  void OpenTextDialog() override;
  void OpenBerDialog() override;
  void StartDownload(const std::string& script_path, int com_port, int baud_rate) override;
  std::string DownloadPortText(int com_port, int baud_rate) override;
  void OpenCommWindow() override;
  void CloseMainWindow() override;

  // The serial port the download and the communication window share, made
  // when first needed.
  SerialPorts& Ports();
  // The communication window, when it was opened.
  CommWindow* CommWindowShown() const { return comm_window_.get(); }

 private:
  // The window the person works in when it is the main window or one it
  // owns, else the main window.
  QWidget* DialogParent() const;

  MainWindow* window_ = nullptr;
  int busy_depth_ = 0;
  std::unique_ptr<SerialPorts> ports_;
  std::unique_ptr<CommWindow> comm_window_;  // uses ports_, so goes first
};

}  // namespace t7366::ui
