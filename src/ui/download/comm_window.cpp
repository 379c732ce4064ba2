/*
 * Gives a terminal window onto the serial port the main window has chosen: it shows what arrives
 * and what is sent, and lets the user send lines, files and breaks and set DTR and RTS. A
 * one-second timer runs CheckPort, which acquires the port through the shared PortShare, follows
 * changes of port or rate and retries after failures. The link's activity signal drives
 * OnActivity, which reads bytes and notices faults. Every line passes through TerminalLog, whose
 * ViewUpdate Show applies to the view and, while logging, appends to the log file. connected_ says
 * whether the window holds the port: hiding the window releases it, minimising does not.
 */
#include "ui/download/comm_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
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
#include <cerrno>
#include <utility>

#include "download/download_messages.h"
#include "model/file_io.h"
#include "model/text.h"
#include "ui/common/message_box.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_sync.h"
#include "ui/download/download_dialog.h"
#include "ui/download/serial_ports.h"

namespace t7366::ui {
namespace {

constexpr int kCheckMilliseconds = 1000;
// Up to this many sent lines are kept for recall, both in memory and in the settings.
constexpr int kHistoryLines = 100;
// The view keeps this many lines; the log itself keeps its own limit.
constexpr int kViewLines = 20000;

QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnvik"),
                   QStringLiteral("Tarnvik 7366 Utility Software"));
}

// Milliseconds since local midnight, the time given to each log entry.
TimeOfDay Now() {
  return TimeOfDay(QTime::currentTime().msecsSinceStartOfDay());
}

// "COM1 (/dev/ttyUSB0) 19200 8N1" and the flow control when there is one.
std::string LineText(const SerialPortId& port, const LinkSettings& settings) {
  // The frame is always written as 8N1; only the rate and the flow control vary.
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
  hex_->setToolTip(
      QStringLiteral("Show the bytes in hex, 16 a line, with their characters beside"));
  timestamps_ = new QCheckBox(QStringLiteral("&Timestamps"), this);
  clear_ = new QPushButton(QStringLiteral("C&lear"), this);
  save_log_ = new QPushButton(QStringLiteral("Save &Log..."), this);
  save_log_->setToolTip(QStringLiteral("Save what the window shows now to a file"));
  log_button_ = new QPushButton(this);
  log_button_->setObjectName(QStringLiteral("Logging"));
  send_file_ = new QPushButton(QStringLiteral("Send &File..."), this);
  options->addWidget(hex_);
  options->addWidget(timestamps_);
  options->addStretch();
  options->addWidget(send_file_);
  options->addWidget(log_button_);
  options->addWidget(save_log_);
  options->addWidget(clear_);
  layout->addLayout(options);

  view_ = new QPlainTextEdit(this);
  view_->setObjectName(QStringLiteral("Received"));
  view_->setReadOnly(true);
  // Once the view holds more lines than this, it drops the oldest ones, so edits made at its end
  // are not disturbed.
  view_->setMaximumBlockCount(kViewLines);
  view_->setFont(QFont(QStringLiteral("monospace")));
  view_->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(view_, 1);

  auto* line = new QHBoxLayout;
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("Input"));
  input_->setPlaceholderText(QStringLiteral("A line for the tester; Up and Down recall"));
  // The filter lets eventFilter take Up and Down for the history before the line edit sees them.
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

  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setTextFormat(Qt::PlainText);
  // A long log file path is cut at the window's edge instead of widening it;
  // the tooltip holds the whole line.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dtr_ = new QCheckBox(QStringLiteral("&DTR"), this);
  dtr_->setObjectName(QStringLiteral("Dtr"));
  rts_ = new QCheckBox(QStringLiteral("&RTS"), this);
  rts_->setObjectName(QStringLiteral("Rts"));
  break_ = new QPushButton(QStringLiteral("&Break"), this);
  break_->setObjectName(QStringLiteral("Break"));
  break_->setToolTip(
      QStringLiteral("Hold the line in the break condition for %1 ms").arg(kBreakMilliseconds));
  bottom->addWidget(status_, 1);
  bottom->addWidget(dtr_);
  bottom->addWidget(rts_);
  bottom->addWidget(break_);
  layout->addLayout(bottom);

  QSettings settings = UserSettings();
  history_ = settings.value(QStringLiteral("CommWindow/History")).toStringList();
  while (history_.size() > kHistoryLines) history_.removeLast();
  const QString ending =
      settings.value(QStringLiteral("CommWindow/LineEnding"), QStringLiteral("CR")).toString();
  // findText gives -1 for a stored ending that is not in the list, and max then picks the first
  // ending.
  ending_->setCurrentIndex(std::max(0, ending_->findText(ending)));
  hex_->setChecked(settings.value(QStringLiteral("CommWindow/Hex"), false).toBool());
  timestamps_->setChecked(settings.value(QStringLiteral("CommWindow/Timestamps"), false).toBool());
  // SetView returns the whole log drawn in the restored mode, so the view starts with what the log
  // holds.
  Redraw(log_.SetView({hex_->isChecked(), timestamps_->isChecked()}));

  connect(send_, &QPushButton::clicked, this, [this] {
    if (SendLine(input_->text())) input_->clear();
  });
  // Return in the input clicks Send, so both paths clear the input only when SendLine succeeds.
  connect(input_, &QLineEdit::returnPressed, send_, &QPushButton::click);
  connect(ending_, &QComboBox::currentTextChanged, this, [](const QString& text) {
    UserSettings().setValue(QStringLiteral("CommWindow/LineEnding"), text);
  });
  connect(hex_, &QCheckBox::toggled, this, &CommWindow::ChangeView);
  connect(timestamps_, &QCheckBox::toggled, this, &CommWindow::ChangeView);
  connect(clear_, &QPushButton::clicked, this, [this] {
    // The log file keeps everything: it only hears that the window was
    // cleared.
    if (logging()) Note("The window was cleared; the log file goes on.");
    // The log and the view are cleared together, because Show's updates edit the end of the view
    // as the log describes it.
    log_.Clear();
    view_->clear();
  });
  connect(send_file_, &QPushButton::clicked, this, &CommWindow::ChooseAndSendFile);
  connect(save_log_, &QPushButton::clicked, this, &CommWindow::ChooseAndSaveLog);
  connect(log_button_, &QPushButton::clicked, this, [this] {
    if (logging()) {
      StopLogging();
    } else {
      ChooseAndStartLogging();
    }
  });
  connect(dtr_, &QCheckBox::clicked, this, &CommWindow::SetDtr);
  connect(rts_, &QCheckBox::clicked, this, &CommWindow::SetRts);
  connect(break_, &QPushButton::clicked, this, &CommWindow::SendBreak);
  // This single-shot timer ends the break after kBreakMilliseconds; while it runs, ShowModemLines
  // keeps Break disabled.
  break_timer_.setSingleShot(true);
  break_timer_.setInterval(kBreakMilliseconds);
  connect(&break_timer_, &QTimer::timeout, this, [this] {
    // If the port went away meanwhile, nothing is ended and only the controls are redrawn.
    if (connected_ && ports_.link().IsOpen()) {
      const LinkResult ended = ports_.link().SetBreak(false);
      Note(ended.ok() ? "Break sent (" + std::to_string(kBreakMilliseconds) + " ms)."
                      : "The break could not be ended: " + ended.error->detail + ".");
    }
    ShowModemLines();
  });
  // The destructor undoes this connection, since the link belongs to ports_ and not to the window.
  connect(&ports_.link(), &QtSerialLink::activity, this, &CommWindow::OnActivity);
  // The timer is started in showEvent and stopped in hideEvent, so the port is polled only while
  // the window is not hidden.
  check_.setInterval(kCheckMilliseconds);
  connect(&check_, &QTimer::timeout, this, &CommWindow::CheckPort);
  resize(720, 480);
  ShowStatus();
  ShowModemLines();
}

CommWindow::~CommWindow() {
  // The timers are stopped first so that no timeout reaches the window during its destruction.
  // Logging is stopped while Note can still reach the file.
  check_.stop();
  break_timer_.stop();
  if (logging()) StopLogging();
  disconnect(&ports_.link(), nullptr, this, nullptr);
  // The port is released only if this window still holds it; for example, after Disconnect it does
  // not.
  if (ports_.share().Holds(PortUser::kCommWindow)) ports_.share().Release(PortUser::kCommWindow);
}

void CommWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Clearing last_failure_ makes the first failure after showing be reported again even if it
  // matches the last one.
  last_failure_.clear();
  CheckPort();
  check_.start();
  input_->setFocus(Qt::OtherFocusReason);
}

void CommWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimising sends a hide event while isVisible stays true, so the port, the timer and logging
  // stay as they were.
  if (isVisible()) return;  // minimised: the port stays open
  check_.stop();
  break_timer_.stop();
  // The log is of the window's time on the line.
  StopLogging();
  if (ports_.share().Holds(PortUser::kCommWindow)) ports_.share().Release(PortUser::kCommWindow);
  if (connected_) Note("Closed " + PortLabel(port_) + ".");
  connected_ = false;
  ShowModemLines();
  ShowStatus();
}

void CommWindow::CheckPort() {
  // What was logged this second goes to the disk.
  if (logging()) {
    // A failed sync stops logging in the same way as a failed append.
    if (const int error = log_file_.Sync(); error != 0) LogFileFailed(error);
  }
  // The choice is read from the main window on every tick, so a change there is followed within a
  // second.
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
    // Nothing changes while the same device and settings stay chosen. The settings are compared as
    // a whole, so a change of flow control alone also reopens the port.
    if (resolved.port.device == port_.device && settings == settings_) return;
    // The main window chose another port or rate.
    share.Release(PortUser::kCommWindow);
    connected_ = false;
    Note("Leaving " + PortLabel(port_) + " for " + LineText(resolved.port, settings) + ".");
  }
  port_ = resolved.port;
  settings_ = settings;
  // If Acquire fails, the next tick tries again with whatever is chosen then.
  const PortOpenResult open = share.Acquire(PortUser::kCommWindow, port_, settings_);
  if (!open.ok()) {
    // A failure is noted only when its message differs from the last one, so a device that stays
    // missing gives one line rather than one a second.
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
  // The user's DTR and RTS choices are applied to the freshly opened port.
  ApplyModemLines();
  ShowStatus();
  // Called once directly, so that bytes already waiting on the new port are shown without waiting
  // for an activity signal.
  OnActivity();
}

void CommWindow::OnActivity() {
  if (!connected_) return;
  QtSerialLink& link = ports_.link();
  if (link.IsOpen()) {
    // Only what is available now is read; the next activity signal brings the rest.
    const std::string bytes = link.ReadAvailable();
    if (!bytes.empty()) Show(log_.Add(TerminalLog::Kind::kReceived, bytes, Now()));
  }
  // The fault is checked after reading, so the bytes received before it are still shown.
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
  break_timer_.stop();
  ShowModemLines();
  ShowStatus();
}

bool CommWindow::SendLine(const QString& line) {
  PortShare& share = ports_.share();
  // Sending needs both the window's hold on the port and an open link, since the link can be
  // closed between ticks.
  if (!connected_ || !ports_.link().IsOpen()) {
    Note("Not sent: " + PortLabel(port_) + " is not connected.");
    return false;
  }
  // Holding the port is not enough to write: the share can refuse, and the note gives a download
  // as the reason.
  if (!share.MayWrite(PortUser::kCommWindow)) {
    Note("Not sent: a download is using " + PortLabel(port_) + ".");
    return false;
  }
  const std::string text = FromQt(line);
  // With no selection, currentIndex is -1, and max turns it into the first ending.
  const auto ending = static_cast<std::size_t>(std::max(0, ending_->currentIndex()));
  const std::string bytes = text + std::string(LineEndingBytes(kLineEndings[ending]));
  const LinkWriteResult write = ports_.link().Write(bytes);
  if (!write.ok()) {
    // OnActivity then shows any bytes received and disconnects if the link reports a fault.
    OnActivity();
    return false;
  }
  // The log shows the text without the line ending bytes.
  Show(log_.Add(TerminalLog::Kind::kSent, text, Now()));
  // Empty lines are sent but not remembered, and a line equal to the newest entry is not stored
  // again; sending "AT" twice gives one history entry.
  if (!line.isEmpty() && (history_.isEmpty() || history_.front() != line)) {
    history_.prepend(line);
    while (history_.size() > kHistoryLines) history_.removeLast();
    UserSettings().setValue(QStringLiteral("CommWindow/History"), history_);
  }
  // Every send returns recall to the live input, so the next Up starts from the newest line.
  history_at_ = -1;
  return true;
}

void CommWindow::SendFile(const std::string& path) {
  const PortChoice choice = choice_();
  // DownloadScript takes the port through the same ports_. The window notes only its final
  // message.
  const DownloadReport report = DownloadScript(this, ports_, path, choice.com, choice.baud_rate);
  Note(report.message);
  // What the tester answered meanwhile.
  OnActivity();
}

bool CommWindow::SaveLog(const std::string& path) {
  // A failed write is shown in a critical message box and also returned as false.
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

bool CommWindow::StartLogging(const std::string& path) {
  // An open log is closed first, and its stop note goes into the old file.
  if (logging()) StopLogging();
  // Start returns the failure text in Windows-1252, or nothing when the file is open.
  if (std::optional<std::string> failed = log_file_.Start(path)) {
    MessageBoxSpec box;
    box.title = kCommWindowTitle;
    box.text = *failed;
    box.icon = MsgIcon::kCritical;
    ExecMessageBox(this, box);
    Note(Cp1252ToUtf8(*failed) + ".");
    return false;
  }
  // The first line of the file says where and since when.
  const QDateTime now = QDateTime::currentDateTime();
  // With logging now on, Note writes this line both to the view and to the new file.
  Note("Logging to " + Cp1252ToUtf8(path) + " since " +
       FromQt(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + " (" +
       (port_.device.empty() ? std::string("no port") : LineText(port_, settings_)) + ").");
  ShowStatus();
  return true;
}

void CommWindow::StopLogging() {
  if (!logging()) return;
  const std::string path = log_file_.path();
  // The note is written before Close, so the file itself ends with it.
  Note("Logging to " + Cp1252ToUtf8(path) + " stopped.");
  log_file_.Close();
  ShowStatus();
}

void CommWindow::LogFileFailed(int error) {
  const std::string path = log_file_.path();
  // The file is closed before Note, so the failure note goes only to the view and cannot hit the
  // same error again.
  log_file_.Close();
  const std::string what = "Logging to " + path + " stopped: " + ErrorText(error) +
                           ". The file holds what was logged before.";
  Note(Cp1252ToUtf8(what));
  ShowStatus();
  // Told after the update that failed has been drawn, outside the port's
  // signal.
  QTimer::singleShot(0, this, [this, what] {
    MessageBoxSpec box;
    box.title = kCommWindowTitle;
    box.text = what;
    box.icon = MsgIcon::kCritical;
    ExecMessageBox(this, box);
  });
}

void CommWindow::SetDtr(bool on) {
  SetLine(true, on);
}

void CommWindow::SetRts(bool on) {
  SetLine(false, on);
}

void CommWindow::SetLine(bool dtr, bool on) {
  (dtr ? dtr_wanted_ : rts_wanted_) = on;
  if (connected_ && ports_.link().IsOpen()) {
    QtSerialLink& link = ports_.link();
    const LinkResult set = dtr ? link.SetDataTerminalReady(on) : link.SetRequestToSend(on);
    const std::string line = dtr ? "DTR" : "RTS";
    Note(set.ok()
             ? line + (on ? " on." : " off.")
             : line + " cannot be set on " + PortLabel(port_) + ": " + set.error->detail + ".");
  }
  ShowModemLines();
}

void CommWindow::ApplyModemLines() {
  QtSerialLink& link = ports_.link();
  // Opening the port raises both lines; only a line the user turned off
  // needs telling again.
  if (!dtr_wanted_) (void)link.SetDataTerminalReady(false);
  // With RTS/CTS flow control, RTS is left to the flow control and the user's wish is not sent.
  if (!rts_wanted_ && settings_.flow != FlowControl::kHardware) (void)link.SetRequestToSend(false);
  ShowModemLines();
}

void CommWindow::ShowModemLines() {
  // Without an open port, the boxes show what the user wants; with one, they show what the port
  // reports.
  const bool open = connected_ && ports_.link().IsOpen();
  const QtSerialLink::ModemLinesResult read =
      open ? ports_.link().ReadModemLines() : QtSerialLink::ModemLinesResult{};
  const bool readable = open && read.ok();
  const bool hardware_flow = settings_.flow == FlowControl::kHardware;
  SyncChecked(dtr_, readable ? read.lines.dtr : dtr_wanted_);
  SyncChecked(rts_, readable ? read.lines.rts : rts_wanted_);
  dtr_->setEnabled(readable);
  rts_->setEnabled(readable && !hardware_flow);
  // Break stays disabled while a break is being held.
  break_->setEnabled(open && !break_timer_.isActive());
  QString why;
  if (!open) {
    why = QStringLiteral("The port is not connected");
  } else if (!readable) {
    why = QStringLiteral("%1 has no modem control lines (%2)")
              .arg(QString::fromStdString(PortLabel(port_)),
                   QString::fromStdString(read.error->detail));
  }
  dtr_->setToolTip(why.isEmpty() ? QStringLiteral("Data Terminal Ready: on or off") : why);
  rts_->setToolTip(!why.isEmpty()  ? why
                   : hardware_flow ? QStringLiteral("RTS is worked by the RTS/CTS flow control")
                                   : QStringLiteral("Request To Send: on or off"));
}

void CommWindow::SendBreak() {
  // A break while one is already held is ignored, as is a break on a port that is not open.
  if (!connected_ || !ports_.link().IsOpen() || break_timer_.isActive()) return;
  if (!ports_.share().MayWrite(PortUser::kCommWindow)) {
    Note("No break sent: a download is using " + PortLabel(port_) + ".");
    return;
  }
  const LinkResult started = ports_.link().SetBreak(true);
  if (!started.ok()) {
    Note("No break sent on " + PortLabel(port_) + ": " + started.error->detail + ".");
    return;
  }
  break_timer_.start();
  ShowModemLines();
}

void CommWindow::keyPressEvent(QKeyEvent* event) {
  // What no control of the window took: Escape closes it, as a dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool CommWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // Up steps to older entries (higher index); Down steps towards the newest and then back to
      // the typed text.
      Recall(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CommWindow::Recall(int step) {
  // history_at_ -1 stands for the line being typed. With two entries, Up moves -1 to 0 to 1 and a
  // third Up is ignored; Down from 0 brings back the typed text.
  const int at = history_at_ + step;
  if (at < -1 || at >= history_.size()) return;
  // The typed text is saved only when leaving it, so coming back with Down restores it.
  if (history_at_ == -1) typed_ = input_->text();
  history_at_ = at;
  input_->setText(at == -1 ? typed_ : history_.at(at));
}

void CommWindow::Note(const std::string& utf8) {
  // Notes are written in UTF-8 and converted, because the log holds Windows-1252 text.
  Show(log_.Add(TerminalLog::Kind::kNote, Utf8ToCp1252(utf8), Now()));
}

void CommWindow::Show(const ViewUpdate& update) {
  // An update that removes nothing and adds nothing leaves both the view and the file alone.
  if (update.remove == 0 && update.text.empty()) return;
  QScrollBar* bar = view_->verticalScrollBar();
  // This is checked before the insertion, because the new text moves the maximum.
  const bool at_end = bar->value() == bar->maximum();
  QTextCursor cursor(view_->document());
  cursor.movePosition(QTextCursor::End);
  // The provisional end is within the last line, which the view's line
  // limit never takes.
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(update.remove));
  // The last remove characters are selected and replaced by update.text, so the line still being
  // received is rewritten in place.
  cursor.insertText(ToQt(update.text));
  // Follows the new text unless the user scrolled back to read.
  if (at_end) bar->setValue(bar->maximum());
  // Only what Final returns is appended, with CR LF line ends; the part of an update that Final
  // leaves out never reaches the file.
  if (logging() && !update.Final().empty()) {
    if (const int error = log_file_.Append(WithCrLf(update.Final())); error != 0) {
      LogFileFailed(error);
    }
  }
}

void CommWindow::Redraw(const std::string& cp1252) {
  view_->clear();
  QTextCursor cursor(view_->document());
  cursor.insertText(ToQt(cp1252));
  // After a redraw, the view always shows its end.
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

void CommWindow::ChangeView() {
  // Both settings are saved, whichever box was toggled.
  const TerminalView view{hex_->isChecked(), timestamps_->isChecked()};
  QSettings settings = UserSettings();
  settings.setValue(QStringLiteral("CommWindow/Hex"), view.hex);
  settings.setValue(QStringLiteral("CommWindow/Timestamps"), view.timestamps);
  // The log file goes on in the new way from a line of its own.
  if (logging()) Note(view.hex ? "From here on in hex." : "From here on as text.");
  // SetView returns the whole log in the new mode, and Redraw replaces the view with it.
  Redraw(log_.SetView(view));
}

void CommWindow::ShowStatus() {
  const std::string state = connected_ ? "connected" : "not connected";
  // Before any port was chosen, the status holds only the state.
  std::string line = port_.device.empty() ? state : LineText(port_, settings_) + ", " + state;
  if (logging()) line += "; logging to " + Cp1252ToUtf8(log_file_.path());
  const QString text = QString::fromStdString(line);
  status_->setText(text);
  status_->setToolTip(text);
  log_button_->setText(logging() ? QStringLiteral("Stop L&ogging")
                                 : QStringLiteral("Start L&ogging..."));
  log_button_->setToolTip(
      logging() ? QStringLiteral("Close the log file")
                : QStringLiteral("Write everything the window shows to a file as it comes"));
  // The title names the port once one has been chosen.
  setWindowTitle(QString::fromLatin1(kCommWindowTitle) +
                 (port_.device.empty()
                      ? QString()
                      : QStringLiteral(" - ") + QString::fromStdString(PortLabel(port_))));
}

void CommWindow::ChooseAndSendFile() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Send File"), QString(),
                                   QStringLiteral("Script Files (*.DLD *.dld);;All Files (*)"));
  // A cancelled file dialog gives an empty path, and nothing is sent.
  if (!path.isEmpty()) SendFile(FromQt(path));
}

void CommWindow::ChooseAndStartLogging() {
  // The suggested name carries the current date and time to the second.
  const QString name =
      QStringLiteral("comm-%1.log")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Start Logging"), name,
                                   QStringLiteral("Log Files (*.log *.txt);;All Files (*)"));
  if (!path.isEmpty()) StartLogging(FromQt(path));
}

void CommWindow::ChooseAndSaveLog() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"), QString(),
                                   QStringLiteral("Text Files (*.txt);;All Files (*)"));
  if (!path.isEmpty()) SaveLog(FromQt(path));
}

}  // namespace t7366::ui
