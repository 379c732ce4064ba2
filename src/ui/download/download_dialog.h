// The download of a script file to the tester: the modal progress dialog
// (bytes sent of the total, the measured rate and the time left at it,
// Cancel), the question when the tester stops taking data (Wait or Cancel),
// and the message at the end. The transfer has ended, whatever the outcome,
// when these functions return.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

#include "download/qt/transfer_runner.h"

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace t7366::ui {

class SerialPorts;

inline constexpr char kDownloadTitle[] = "Download";

class DownloadProgressDialog final : public QDialog {
  Q_OBJECT

 public:
  // The link must be open. `heading` says what goes where.
  DownloadProgressDialog(QtSerialLink& link, const SerialPortId& port, std::string bytes,
                         const TransferConfig& config, const QString& heading,
                         QWidget* parent = nullptr);
  ~DownloadProgressDialog() override;

  // Sends the bytes; returns when the transfer has ended. With `keep_input`
  // what the tester sends meanwhile is left for another reader.
  TransferResult Run(bool keep_input);

  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* BytesLabel() const { return bytes_; }
  QLabel* RateLabel() const { return rate_; }
  QLabel* TimeLeftLabel() const { return time_left_; }

 public slots:
  // Escape and the window's close button cancel like the Cancel button.
  void reject() override;

 private:
  void ShowProgress();
  void AskAboutStall();
  void CloseStallQuestion();
  void Finish();

  TransferRunner runner_;
  QLabel* bytes_ = nullptr;
  QLabel* rate_ = nullptr;
  QLabel* time_left_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPointer<QMessageBox> stall_question_;
};

// "&Download" and the communication window's "Send File...": reads the
// script file, opens COM `com` (or joins the communication window on it),
// sends with the progress dialog and tells the user how it ended. The port
// is released again, whatever the outcome.
struct DownloadReport {
  bool sent = false;    // every byte left the port
  std::string message;  // what the user was told (UTF-8)
};
DownloadReport DownloadScript(QWidget* parent, SerialPorts& ports, const std::string& script_path,
                              int com, int baud_rate);

// "1:05": minutes and seconds, rounded up.
QString MinutesAndSeconds(std::chrono::milliseconds time);
// The same, or "--:--" while the time is not known.
QString TimeLeftText(std::optional<std::chrono::milliseconds> time);

}  // namespace t7366::ui
