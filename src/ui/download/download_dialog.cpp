/*
 * Builds the modal progress dialog around a TransferRunner and drives one script download from
 * file to port and back. DownloadScript reads the file, checks the flow control against its bytes,
 * acquires the port for the download, runs the dialog and releases the port before telling the
 * user the outcome. The dialog follows the runner's signals: progressed redraws the bar and
 * figures, stalled opens a non-blocking Wait/Cancel question, and finished closes both. The stall
 * question is held by a QPointer and is closed on every path that ends or resumes the transfer.
 */
#include "ui/download/download_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "download/download_messages.h"
#include "download/flow_control.h"
#include "model/file_io.h"
#include "model/text.h"
#include "ui/common/message_box.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

// The bar counts in thousandths: a byte count may not fit its int.
constexpr int kBarSteps = 1000;

// Widened to qulonglong so a size_t count prints whole on any platform.
QString Count(std::size_t count) {
  return QString::number(static_cast<qulonglong>(count));
}

// The text is converted from UTF-8 to CP1252 before it is shown; the title is always the
// download's.
void Tell(QWidget* parent, MsgIcon icon, const std::string& utf8) {
  MessageBoxSpec box;
  box.title = kDownloadTitle;
  box.text = Utf8ToCp1252(utf8);
  box.icon = icon;
  ExecMessageBox(parent, box);
}

}  // namespace

QString MinutesAndSeconds(std::chrono::milliseconds time) {
  // Rounds up to the whole second: 1 ms gives "0:01", 65000 ms gives "1:05", 65001 ms gives
  // "1:06"; zero gives "0:00".
  const long long seconds = (time.count() + 999) / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

QString TimeLeftText(std::optional<std::chrono::milliseconds> time) {
  return time ? MinutesAndSeconds(*time) : QStringLiteral("--:--");
}

DownloadProgressDialog::DownloadProgressDialog(QtSerialLink& link, const SerialPortId& port,
                                               std::string bytes, const TransferConfig& config,
                                               const QString& heading, QWidget* parent)
    : QDialog(parent), runner_(link, port, std::move(bytes), config) {
  setObjectName(QStringLiteral("DownloadProgress"));
  setWindowTitle(QString::fromLatin1(kDownloadTitle));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* what = new QLabel(heading, this);
  what->setTextFormat(Qt::PlainText);
  what->setWordWrap(true);
  layout->addWidget(what);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("Progress"));
  bar_->setRange(0, kBarSteps);
  bar_->setValue(0);
  layout->addWidget(bar_);
  auto* numbers = new QHBoxLayout;
  bytes_ = new QLabel(this);
  bytes_->setObjectName(QStringLiteral("BytesSent"));
  rate_ = new QLabel(this);
  rate_->setObjectName(QStringLiteral("Rate"));
  time_left_ = new QLabel(this);
  time_left_->setObjectName(QStringLiteral("TimeLeft"));
  numbers->addWidget(bytes_, 2);
  numbers->addWidget(rate_, 1);
  numbers->addWidget(time_left_, 1);
  layout->addLayout(numbers);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  // Goes through the overridden reject, so the button cancels the runner instead of closing the
  // dialog at once.
  connect(cancel_, &QPushButton::clicked, this, &DownloadProgressDialog::reject);
  connect(&runner_, &TransferRunner::progressed, this, &DownloadProgressDialog::ShowProgress);
  connect(&runner_, &TransferRunner::stalled, this, &DownloadProgressDialog::AskAboutStall);
  connect(&runner_, &TransferRunner::finished, this, &DownloadProgressDialog::Finish);
  // Fills the labels ("0 of N bytes") before the runner's first signal.
  ShowProgress();
}

DownloadProgressDialog::~DownloadProgressDialog() {
  CloseStallQuestion();
}

TransferResult DownloadProgressDialog::Run(bool keep_input) {
  // Set before Start so that it holds from the first byte.
  runner_.set_keep_input(keep_input);
  runner_.Start();
  // A transfer that ended at once (an empty file, a port already failed)
  // needs no dialog.
  if (runner_.state() != TransferState::kFinished) exec();
  return runner_.Result();
}

void DownloadProgressDialog::reject() {
  if (runner_.state() == TransferState::kFinished) {
    QDialog::reject();
    return;
  }
  runner_.Cancel();  // ends the transfer: Finish closes the dialog
}

void DownloadProgressDialog::ShowProgress() {
  const TransferProgress progress = runner_.Progress();
  // With a total of 0 the bar shows full; otherwise e.g. 300 of 1200 bytes gives 250 steps. The
  // product is formed in double so that sent times 1000 cannot overflow.
  const int steps = progress.total == 0
                        ? kBarSteps
                        : static_cast<int>(static_cast<double>(progress.sent) * kBarSteps /
                                           static_cast<double>(progress.total));
  bar_->setValue(steps);
  bytes_->setText(
      QStringLiteral("%1 of %2 bytes").arg(Count(progress.sent), Count(progress.total)));
  // One rate for both figures (TransferProgress): the countdown runs at the
  // rate shown.
  rate_->setText(QStringLiteral("%1 bytes/s")
                     .arg(Count(static_cast<std::size_t>(progress.bytes_per_second + 0.5))));
  time_left_->setText(QStringLiteral("%1 left").arg(TimeLeftText(progress.time_left)));
  // Bytes moved again by themselves: the question is answered.
  if (runner_.state() != TransferState::kStalled) CloseStallQuestion();
}

void DownloadProgressDialog::AskAboutStall() {
  // An earlier question is closed first, so at most one is open.
  CloseStallQuestion();
  auto* box =
      new QMessageBox(QMessageBox::Warning, QString::fromLatin1(kDownloadTitle),
                      QString::fromStdString(runner_.StallQuestion()), QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("StallQuestion"));
  box->setTextFormat(Qt::PlainText);
  QPushButton* wait = box->addButton(QStringLiteral("&Wait"), QMessageBox::AcceptRole);
  wait->setObjectName(QStringLiteral("Wait"));
  QPushButton* cancel = box->addButton(QMessageBox::Cancel);
  box->setDefaultButton(wait);
  box->setEscapeButton(cancel);
  // Deleted when closed; the QPointer then reads null.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Not a nested event loop: the transfer goes on while the question is
  // shown, and the question closes when bytes move again.
  box->setWindowModality(Qt::ApplicationModal);
  // Wait keeps the transfer going; any other button, Cancel or Escape, cancels it.
  connect(box, &QMessageBox::buttonClicked, this, [this, wait](QAbstractButton* button) {
    if (button == wait) {
      runner_.KeepWaiting();
    } else {
      runner_.Cancel();
    }
  });
  stall_question_ = box;
  box->show();
}

void DownloadProgressDialog::CloseStallQuestion() {
  if (stall_question_ == nullptr) return;
  // Cleared before closing, so a call that comes while closing finds no question.
  QMessageBox* box = stall_question_;
  stall_question_ = nullptr;
  // Cut off from the dialog first, so no click can reach the runner once the question is closed.
  box->disconnect(this);
  box->close();
}

void DownloadProgressDialog::Finish() {
  CloseStallQuestion();
  ShowProgress();
  // Finish can come from inside Start, before exec has shown the dialog; then there is nothing to
  // accept, and Run skips exec.
  if (isVisible()) accept();
}

DownloadReport DownloadScript(QWidget* parent, SerialPorts& ports, const std::string& script_path,
                              int com, int baud_rate) {
  DownloadReport report;
  const ReadResult file = ReadWholeFile(script_path);
  // The port is never touched on a read failure, and the report stays unsent.
  if (!file.ok()) {
    report.message = Cp1252ToUtf8(DescribeReadFailure(script_path, file, "script file"));
    Tell(parent, MsgIcon::kCritical, report.message);
    return report;
  }
  const ResolvedPort resolved = ports.Resolve(com);
  const SerialPortId& port = resolved.port;
  const LinkSettings settings = ports.Settings(com, baud_rate);
  // Refused before the port is acquired, so the communication window keeps it undisturbed.
  if (!FlowControlAllowed(settings.flow, file.bytes)) {
    report.message = "The script cannot be sent to " + PortLabel(port) +
                     " with software flow control (XON/XOFF): its bytes can be XON or XOFF. "
                     "Choose no flow control or hardware flow control in Port Devices.";
    Tell(parent, MsgIcon::kCritical, report.message);
    return report;
  }
  PortShare& share = ports.share();
  // The port is held for the download from here until the Release below.
  const PortOpenResult open = share.Acquire(PortUser::kDownload, port, settings);
  if (!open.ok()) {
    report.message = open.message;
    Tell(parent, MsgIcon::kCritical, report.message);
    return report;
  }
  TransferConfig config;
  config.baud_rate = settings.baud_rate;
  config.stall_timeout = ports.stall_timeout;
  const std::string heading = "Sending " + Cp1252ToUtf8(script_path) + "\nto " + PortLabel(port) +
                              ", " + LinkSettingsText(settings) + ".\n" +
                              DescribeResolution(resolved);
  TransferResult result;
  {
    DownloadProgressDialog dialog(ports.link(), port, file.bytes, config,
                                  QString::fromStdString(heading), parent);
    // When the communication window also holds the port, what the tester sends during the download
    // is left for its reader.
    result = dialog.Run(share.Holds(PortUser::kCommWindow));
  }
  share.Release(PortUser::kDownload);
  report.sent = result.ok();
  report.message = result.message;
  // Information on success, an exclamation otherwise; the report carries the same text that was
  // shown.
  Tell(parent, result.ok() ? MsgIcon::kInformation : MsgIcon::kExclamation, report.message);
  return report;
}

}  // namespace t7366::ui
