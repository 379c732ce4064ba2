// Everything the editor needs from the person at the screen and from the
// desktop: message boxes, the file dialog, focus, the busy cursor, the viewer,
// the parameter dialogs and the download. The toolkit layer implements it;
// tests use a scripted fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/controls.h"
#include "model/message_box.h"

namespace t7366 {

inline constexpr std::string_view kConfigFileFilter =
    "Config Files (*.CFG)|*.cfg|All Files (*.*)|*.*";

// A listing or plain script that a compile wrote, to be shown to the person.
struct ListingSource {
  std::string path;
  std::string test_set_name;  // heads the printed pages
  bool plain_script = false;  // else the listing
  // Said above the text: why the listing is incomplete (StoppedListingNote),
  // empty for a whole one.
  std::string note;
};

struct FileDialogSpec {
  std::string title;
  std::string filter;        // "Description|pattern|Description|pattern"
  std::string initial_name;  // file name the dialog starts with
  bool for_save = false;     // save dialog, else open dialog
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A modal message box; returns the button pressed (kCancel when closed).
  virtual MsgResult ShowMessage(const MessageBoxSpec& box) = 0;
  // The file dialog; the chosen full path, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) = 0;
  // Starts the text viewer for a file without waiting; false when it cannot.
  virtual bool StartViewer(const std::string& path) = 0;
  // Shows a listing or plain script without waiting: in the program's own
  // listing window where the toolkit has one (one window per file, showing
  // it again reloads it), else in the text viewer. False when nothing could
  // be started, for the caller to say where the file is; a window that
  // cannot read the file says so itself, as a viewer would.
  virtual bool ShowListing(const ListingSource& listing) { return StartViewer(listing.path); }
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void FocusControl(const ControlRef& control) = 0;

  // The modal parameter dialogs; they read and edit the main window's state
  // (the loaded step's texts, TextContext, BerDialogBler, MCC and MNC).
  virtual void OpenLimitsDialog() = 0;
  virtual void OpenNetworkParameterDialog() = 0;
  virtual void OpenTextDialog() = 0;
  virtual void OpenBerDialog() = 0;

  // The download of a compiled script over a serial port (1..4) at a baud
  // rate (38400, 19200, 9600 or 4800), and the communication window.
  virtual void StartDownload(const std::string& script_path, int com_port, int baud_rate) = 0;
  // Where that download goes, as the download question names it: "COM1 at
  // 19200 baud", where the toolkit knows it with its device ("COM1
  // (/dev/ttyUSB0) at 19200 baud").
  virtual std::string DownloadPortText(int com_port, int baud_rate) {
    return "COM" + std::to_string(com_port) + " at " + std::to_string(baud_rate) + " baud";
  }
  virtual void OpenCommWindow() = 0;

  // Asks the window to close; the toolkit then runs Form_Unload.
  virtual void CloseMainWindow() = 0;
};

}  // namespace t7366
