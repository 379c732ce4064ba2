#include "ui/download/comm_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTime>
#include <QVBoxLayout>
#include <utility>

#include "download/download_messages.h"
#include "model/file_io.h"
#include "model/text.h"
#include "ui/common/message_box.h"
#include "ui/common/qt_text.h"
#include "ui/download/download_dialog.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

constexpr int kCheckMilliseconds = 1000;
constexpr int kHistoryLines = 100;
// The view keeps this many lines; the log itself keeps its own limit.
constexpr int kViewLines = 20000;

QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnvik"),
                   QStringLiteral("Tarnvik 7366 Utility Software"));
}

TimeOfDay Now() {
  return TimeOfDay(QTime::currentTime().msecsSinceStartOfDay());
}

// "COM1 (/dev/ttyUSB0) 19200 8N1" and the flow control when there is one.
std::string LineText(const SerialPortId& port, const LinkSettings& settings) {
  std::string text = PortLabel(port) + " " + std::to_string(settings.baud_rate) + " 8N1";
  if (settings.flow == FlowControl::kHardware) text += " RTS/CTS";
  if (settings.flow == FlowControl::kSoftware) text += " XON/XOFF";
  return text;
}

}  // namespace

CommWindow::CommWindow(SerialPorts& ports, std::function<PortChoice()> choice, QWidget* parent)
    : QWidget(parent, Qt::Window), ports_(ports), choice_(std::move(choice)) {
  setObjectName(QStringLiteral("CommWindow"));
  setWindowTitle(QString::fromLatin1(kCommWindowTitle));
  auto* layout = new QVBoxLayout(this);

  auto* options = new QHBoxLayout;
  hex_ = new QCheckBox(QStringLiteral("&Hex"), this);
  timestamps_ = new QCheckBox(QStringLiteral("&Timestamps"), this);
  clear_ = new QPushButton(QStringLiteral("C&lear"), this);
  save_log_ = new QPushButton(QStringLiteral("Save &Log..."), this);
  send_file_ = new QPushButton(QStringLiteral("Send &File..."), this);
  options->addWidget(hex_);
  options->addWidget(timestamps_);
  options->addStretch();
  options->addWidget(send_file_);
  options->addWidget(save_log_);
  options->addWidget(clear_);
  layout->addLayout(options);

  view_ = new QPlainTextEdit(this);
  view_->setObjectName(QStringLiteral("Received"));
  view_->setReadOnly(true);
  view_->setMaximumBlockCount(kViewLines);
  view_->setFont(QFont(QStringLiteral("monospace")));
  view_->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(view_, 1);

  auto* line = new QHBoxLayout;
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("Input"));
  input_->setPlaceholderText(QStringLiteral("A line for the tester; Up and Down recall"));
  input_->installEventFilter(this);
  ending_ = new QComboBox(this);
  ending_->setObjectName(QStringLiteral("LineEnding"));
  for (const LineEnding ending : kLineEndings) {
    const std::string_view name = LineEndingName(ending);
    ending_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  send_ = new QPushButton(QStringLiteral("&Send"), this);
  line->addWidget(input_, 1);
  line->addWidget(ending_);
  line->addWidget(send_);
  layout->addLayout(line);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setTextFormat(Qt::PlainText);
  layout->addWidget(status_);

  QSettings settings = UserSettings();
  history_ = settings.value(QStringLiteral("CommWindow/History")).toStringList();
  while (history_.size() > kHistoryLines) history_.removeLast();
  const QString ending =
      settings.value(QStringLiteral("CommWindow/LineEnding"), QStringLiteral("CR")).toString();
  ending_->setCurrentIndex(std::max(0, ending_->findText(ending)));
  hex_->setChecked(settings.value(QStringLiteral("CommWindow/Hex"), false).toBool());
  timestamps_->setChecked(settings.value(QStringLiteral("CommWindow/Timestamps"), false).toBool());
  Append(log_.SetView({hex_->isChecked(), timestamps_->isChecked()}));

  connect(send_, &QPushButton::clicked, this, [this] {
    if (SendLine(input_->text())) input_->clear();
  });
  connect(input_, &QLineEdit::returnPressed, send_, &QPushButton::click);
  connect(ending_, &QComboBox::currentTextChanged, this, [](const QString& text) {
    UserSettings().setValue(QStringLiteral("CommWindow/LineEnding"), text);
  });
  connect(hex_, &QCheckBox::toggled, this, &CommWindow::ChangeView);
  connect(timestamps_, &QCheckBox::toggled, this, &CommWindow::ChangeView);
  connect(clear_, &QPushButton::clicked, this, [this] {
    log_.Clear();
    view_->clear();
  });
  connect(send_file_, &QPushButton::clicked, this, &CommWindow::ChooseAndSendFile);
  connect(save_log_, &QPushButton::clicked, this, &CommWindow::ChooseAndSaveLog);
  connect(&ports_.link(), &QtSerialLink::activity, this, &CommWindow::OnActivity);
  check_.setInterval(kCheckMilliseconds);
  connect(&check_, &QTimer::timeout, this, &CommWindow::CheckPort);
  resize(720, 480);
  ShowStatus();
}

CommWindow::~CommWindow() {
  check_.stop();
  disconnect(&ports_.link(), nullptr, this, nullptr);
  if (ports_.share().Holds(PortUser::kCommWindow)) ports_.share().Release(PortUser::kCommWindow);
}

void CommWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  last_failure_.clear();
  CheckPort();
  check_.start();
  input_->setFocus(Qt::OtherFocusReason);
}

void CommWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (isVisible()) return;  // minimised: the port stays open
  check_.stop();
  if (ports_.share().Holds(PortUser::kCommWindow)) ports_.share().Release(PortUser::kCommWindow);
  if (connected_) Note("Closed " + PortLabel(port_) + ".");
  connected_ = false;
  ShowStatus();
}

void CommWindow::CheckPort() {
  const PortChoice choice = choice_();
  const ResolvedPort resolved = ports_.Resolve(choice.com);
  const LinkSettings settings = ports_.Settings(choice.com, choice.baud_rate);
  PortShare& share = ports_.share();
  if (connected_) {
    if (!ports_.link().IsOpen()) {
      // Closed by the download after a fault of its own.
      Disconnect(PortLabel(port_) + " was closed after an error.");
      return;
    }
    if (resolved.port.device == port_.device && settings == settings_) return;
    // The main window chose another port or rate.
    share.Release(PortUser::kCommWindow);
    connected_ = false;
    Note("Leaving " + PortLabel(port_) + " for " + LineText(resolved.port, settings) + ".");
  }
  port_ = resolved.port;
  settings_ = settings;
  const PortOpenResult open = share.Acquire(PortUser::kCommWindow, port_, settings_);
  if (!open.ok()) {
    if (open.message != last_failure_) {
      last_failure_ = open.message;
      Note(open.message + " Trying again every second.");
    }
    ShowStatus();
    return;
  }
  last_failure_.clear();
  connected_ = true;
  Note("Connected to " + LineText(port_, settings_) + ". " + DescribeResolution(resolved) + ".");
  ShowStatus();
  OnActivity();
}

void CommWindow::OnActivity() {
  if (!connected_) return;
  QtSerialLink& link = ports_.link();
  if (link.IsOpen()) {
    const std::string bytes = link.ReadAvailable();
    if (!bytes.empty()) Append(log_.Add(TerminalLog::Kind::kReceived, bytes, Now()));
  }
  if (const std::optional<LinkError> fault = link.Fault()) {
    Disconnect("The connection to " + PortLabel(port_) + " was lost" +
               (fault->detail.empty() ? "" : " (" + fault->detail + ")") + ".");
  }
}

void CommWindow::Disconnect(const std::string& why) {
  connected_ = false;
  // The link closed itself at the fault; the window lets go of it and
  // opens it again when the device is back.
  ports_.share().Release(PortUser::kCommWindow);
  last_failure_.clear();
  Note(why + " Waiting for the device to come back.");
  ShowStatus();
}

bool CommWindow::SendLine(const QString& line) {
  PortShare& share = ports_.share();
  if (!connected_ || !ports_.link().IsOpen()) {
    Note("Not sent: " + PortLabel(port_) + " is not connected.");
    return false;
  }
  if (!share.MayWrite(PortUser::kCommWindow)) {
    Note("Not sent: a download is using " + PortLabel(port_) + ".");
    return false;
  }
  const std::string text = FromQt(line);
  const auto ending = static_cast<std::size_t>(std::max(0, ending_->currentIndex()));
  const std::string bytes = text + std::string(LineEndingBytes(kLineEndings[ending]));
  const LinkWriteResult write = ports_.link().Write(bytes);
  if (!write.ok()) {
    OnActivity();
    return false;
  }
  Append(log_.Add(TerminalLog::Kind::kSent, text, Now()));
  if (!line.isEmpty() && (history_.isEmpty() || history_.front() != line)) {
    history_.prepend(line);
    while (history_.size() > kHistoryLines) history_.removeLast();
    UserSettings().setValue(QStringLiteral("CommWindow/History"), history_);
  }
  history_at_ = -1;
  return true;
}

void CommWindow::SendFile(const std::string& path) {
  const PortChoice choice = choice_();
  const DownloadReport report = DownloadScript(this, ports_, path, choice.com, choice.baud_rate);
  Note(report.message);
  // What the tester answered meanwhile.
  OnActivity();
}

bool CommWindow::SaveLog(const std::string& path) {
  const WriteResult result = WriteFileSafely(path, log_.SavedText());
  if (!result.ok()) {
    MessageBoxSpec box;
    box.title = kCommWindowTitle;
    box.text = DescribeWriteFailure(path, result);
    box.icon = MsgIcon::kCritical;
    ExecMessageBox(this, box);
    return false;
  }
  return true;
}

bool CommWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Recall(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CommWindow::Recall(int step) {
  const int at = history_at_ + step;
  if (at < -1 || at >= history_.size()) return;
  if (history_at_ == -1) typed_ = input_->text();
  history_at_ = at;
  input_->setText(at == -1 ? typed_ : history_.at(at));
}

void CommWindow::Note(const std::string& utf8) {
  Append(log_.Add(TerminalLog::Kind::kNote, Utf8ToCp1252(utf8), Now()));
}

void CommWindow::Append(const std::string& cp1252) {
  if (cp1252.empty()) return;
  QScrollBar* bar = view_->verticalScrollBar();
  const bool at_end = bar->value() == bar->maximum();
  QTextCursor cursor(view_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(ToQt(cp1252));
  // Follows the new text unless the user scrolled back to read.
  if (at_end) bar->setValue(bar->maximum());
}

void CommWindow::ChangeView() {
  const TerminalView view{hex_->isChecked(), timestamps_->isChecked()};
  QSettings settings = UserSettings();
  settings.setValue(QStringLiteral("CommWindow/Hex"), view.hex);
  settings.setValue(QStringLiteral("CommWindow/Timestamps"), view.timestamps);
  view_->clear();
  Append(log_.SetView(view));
}

void CommWindow::ShowStatus() {
  const std::string state = connected_ ? "connected" : "not connected";
  const QString text = QString::fromStdString(
      port_.device.empty() ? state : LineText(port_, settings_) + ", " + state);
  status_->setText(text);
  setWindowTitle(QString::fromLatin1(kCommWindowTitle) +
                 (port_.device.empty()
                      ? QString()
                      : QStringLiteral(" - ") + QString::fromStdString(PortLabel(port_))));
}

void CommWindow::ChooseAndSendFile() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Send File"), QString(),
                                   QStringLiteral("Script Files (*.DLD *.dld);;All Files (*)"));
  if (!path.isEmpty()) SendFile(FromQt(path));
}

void CommWindow::ChooseAndSaveLog() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"), QString(),
                                   QStringLiteral("Text Files (*.txt);;All Files (*)"));
  if (!path.isEmpty()) SaveLog(FromQt(path));
}

}  // namespace t7366::ui
