// "&Comm-Window": a serial terminal on the port and baud rate the window has
// chosen. It shows what the tester sends (text, or hex with the characters
// beside the bytes, with or without the time of day), sends a typed line
// with the chosen ending and keeps the lines sent (Up and Down recall them;
// kept across runs), sends a script file with the download's progress and
// faults, saves and clears the log, logs everything to a file as it happens,
// works the DTR and RTS lines and sends a break, and says in its status line
// which port it holds, whether it is connected and where it logs. Escape
// closes it.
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
#include "model/append_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace t7366::ui {

class SerialPorts;

inline constexpr char kCommWindowTitle[] = "Comm-Window";
// How long the Break button holds the line in the break condition.
inline constexpr int kBreakMilliseconds = 250;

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
  // "Start Logging...": from now on everything the window shows is
  // appended to `path` (started empty) as it comes, with CR LF line ends;
  // false, with a message, when the file cannot be written.
  bool StartLogging(const std::string& path);
  // Ends the logging with a last note in the file.
  void StopLogging();
  bool logging() const { return log_file_.is_open(); }
  const AppendFile& log_file() const { return log_file_; }
  // Sets DTR or RTS as the switch asks; the switch shows what the line
  // then is.
  void SetDtr(bool on);
  void SetRts(bool on);
  // Holds the line in the break condition for kBreakMilliseconds.
  void SendBreak();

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
  QCheckBox* Dtr() const { return dtr_; }
  QCheckBox* Rts() const { return rts_; }
  QPushButton* BreakButton() const { return break_; }
  QPushButton* LogButton() const { return log_button_; }
  QLabel* Status() const { return status_; }

  // The check of the port, run every second while shown.
  void CheckPort();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnActivity();
  void Disconnect(const std::string& why);
  // Shows an update of the log and appends what is final of it to the log
  // file.
  void Show(const ViewUpdate& update);
  // The whole view anew.
  void Redraw(const std::string& cp1252);
  // After the port opened: the lines as the user wants them, and the
  // switches as the device has them.
  void ApplyModemLines();
  void ShowModemLines();
  void SetLine(bool dtr, bool on);
  void LogFileFailed(int error);
  void ChooseAndStartLogging();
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
  bool dtr_wanted_ = true;    // the lines as the user set them, kept over reconnects
  bool rts_wanted_ = true;
  AppendFile log_file_;
  QTimer break_timer_;

  QPlainTextEdit* view_ = nullptr;
  QLineEdit* input_ = nullptr;
  QComboBox* ending_ = nullptr;
  QCheckBox* hex_ = nullptr;
  QCheckBox* timestamps_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* send_file_ = nullptr;
  QPushButton* save_log_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* log_button_ = nullptr;
  QCheckBox* dtr_ = nullptr;
  QCheckBox* rts_ = nullptr;
  QPushButton* break_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace t7366::ui
