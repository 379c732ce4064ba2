// "&Comm-Window": a serial terminal on the port and baud rate the window has
// chosen. It shows what the tester sends (text, or hex, with or without the
// time of day), sends a typed line with the chosen ending and keeps the lines
// sent (Up and Down recall them; kept across runs), sends a script file with
// the download's progress and faults, saves and clears the log, and says in
// its status line which port it holds and whether it is connected.
//
// The port is open while the window is shown and closed when it is hidden.
// Once a second the window checks the port: a device that disappeared is
// opened again as soon as it is back, and a change of the COM port or baud
// rate in the main window's menu is followed. While a download holds the
// port, the input line is refused.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "download/byte_link.h"
#include "download/serial_port_id.h"
#include "download/terminal_log.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace t7366::ui {

class SerialPorts;

inline constexpr char kCommWindowTitle[] = "Comm-Window";

// The COM number (1..4) and baud rate the main window has chosen now.
struct PortChoice {
  int com = 1;
  int baud_rate = 19200;
};

class CommWindow final : public QWidget {
  Q_OBJECT

 public:
  CommWindow(SerialPorts& ports, std::function<PortChoice()> choice, QWidget* parent = nullptr);
  ~CommWindow() override;

  // Sends a line with the chosen ending; false (with a note in the log)
  // when the port is not open or a download holds it.
  bool SendLine(const QString& line);
  // "Send File...": the script file through the download's dialog.
  void SendFile(const std::string& path);
  // "Save Log...": the log as shown, with CR LF line ends.
  bool SaveLog(const std::string& path);

  // A line of the window's own in the log (UTF-8), e.g. how a download
  // from the main window ended.
  void Note(const std::string& utf8);

  bool connected() const { return connected_; }
  const TerminalLog& log() const { return log_; }

  QPlainTextEdit* View() const { return view_; }
  QLineEdit* Input() const { return input_; }
  QComboBox* Ending() const { return ending_; }
  QCheckBox* Hex() const { return hex_; }
  QCheckBox* Timestamps() const { return timestamps_; }
  QLabel* Status() const { return status_; }

  // The check of the port, run every second while shown.
  void CheckPort();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnActivity();
  void Disconnect(const std::string& why);
  void Append(const std::string& cp1252);
  void ShowStatus();
  void ChangeView();
  void Recall(int step);
  void ChooseAndSendFile();
  void ChooseAndSaveLog();

  SerialPorts& ports_;
  std::function<PortChoice()> choice_;
  TerminalLog log_;
  QTimer check_;
  bool connected_ = false;
  SerialPortId port_;         // the port held or last tried
  LinkSettings settings_;     // its line
  std::string last_failure_;  // the last note on a failed open, not repeated
  QStringList history_;       // newest first
  int history_at_ = -1;       // the line recalled; -1: the line being typed
  QString typed_;             // what was typed before recalling

  QPlainTextEdit* view_ = nullptr;
  QLineEdit* input_ = nullptr;
  QComboBox* ending_ = nullptr;
  QCheckBox* hex_ = nullptr;
  QCheckBox* timestamps_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* send_file_ = nullptr;
  QPushButton* save_log_ = nullptr;
  QPushButton* clear_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace t7366::ui
