/*
 * Runs the command-line download and decode. DownloadCompiledScript decides from the compile
 * status whether to send. Send then resolves the port, picks the baud rate and flow control, and
 * opens the port through a PortShare. It runs the transfer, drawing progress with ProgressPrinter
 * and checking for an interrupt, and releases the port afterwards. The baud rate comes from
 * --baud, else the settings file in the current folder, else 19200. Flow control comes from
 * --flow, else the port's stored choice when it has a COM number. DecodeScriptFile reads a script
 * file, finds its encoding from the bytes and prints the decoded plain script. Every message goes
 * to standard error.
 */
#include "app/cli_download.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "app/cli_serial.h"
#include "app/terminal_text.h"
#include "compiler/script_file.h"
#include "download/download_messages.h"
#include "download/flow_control.h"
#include "download/port_share.h"
#include "editor/menu_commands.h"
#include "model/file_io.h"
#include "model/settings_file.h"
#include "model/text.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

constexpr int kDefaultBaud = 19200;

// Adds the program prefix and a newline to every message.
void Say(const std::string& text) {
  PrintText(stderr, "tarnvik-compile: " + text + "\n");
}

// The baud rate of the settings file in the current folder, as the editor
// would start with it.
std::optional<int> SettingsBaud() {
  // Any missing piece gives nullopt: no current folder, no baud index in the settings, or an index
  // that BaudRate maps to 0. The read's error field is not consulted, only whether the index is
  // set.
  const std::optional<std::string> folder = CurrentFolder();
  if (!folder) return std::nullopt;
  const SettingsReadResult settings = ReadSettingsFile(*folder);
  if (!settings.data.baud_rate_index) return std::nullopt;
  const int baud = BaudRate(*settings.data.baud_rate_index);
  if (baud == 0) return std::nullopt;
  return baud;
}

// Rounds up to whole seconds, so 1 ms shows as 0:01 and 61000 ms as 1:01. Minutes are not capped:
// 3600000 ms shows as 60:00.
std::string Duration(std::optional<std::chrono::milliseconds> time) {
  if (!time) return "--:--";
  const long long seconds = (time->count() + 999) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

// Progress on standard error: a bar redrawn in place on a terminal, one line
// per tenth otherwise (a log keeps every line).
class ProgressPrinter {
 public:
  // Whether standard error is a terminal is decided once, at construction.
  ProgressPrinter() : terminal_(IsTerminal(stderr)) {}

  void Show(const TransferProgress& progress) {
    // A zero total returns early, so the division below never divides by zero. The percent
    // truncates: 999 of 1000 bytes is 99.
    if (progress.total == 0) return;
    const auto percent = static_cast<int>(progress.sent * 100 / progress.total);
    if (!terminal_) {
      // Catches up on every tenth passed since the last call, so a jump from 5% to 37% logs 10%,
      // 20% and 30%. The byte count is that tenth's share of the total, capped at what was sent.
      // For example, tenth 1 of 1005 bytes shows 100.
      while (printed_tenths_ < percent / 10) {
        ++printed_tenths_;
        const std::size_t at = progress.total * static_cast<std::size_t>(printed_tenths_) / 10;
        Say(std::to_string(printed_tenths_ * 10) + "% (" +
            std::to_string(std::min(at, progress.sent)) + " of " + std::to_string(progress.total) +
            " bytes)");
      }
      return;
    }
    // A redraw at most ten times a second, and always the last one.
    const auto now = std::chrono::steady_clock::now();
    // Skips the redraw only when a bar is already shown, the transfer is unfinished and less than
    // 100 ms have passed. The first call and the one with sent == total always draw.
    if (drawn_ && progress.sent < progress.total &&
        now - last_draw_ < std::chrono::milliseconds(100)) {
      return;
    }
    last_draw_ = now;
    constexpr int kWidth = 30;
    // For example, 50% fills 15 of the 30 cells with '#'.
    const int filled = percent * kWidth / 100;
    char line[160];
    // The leading carriage return puts the cursor back at the line start, so each bar overwrites
    // the previous one. Text longer than the buffer is truncated by snprintf.
    std::snprintf(line, sizeof line, "\r[%s%s] %3d%%  %zu/%zu bytes  %.0f bytes/s  %s left ",
                  std::string(static_cast<std::size_t>(filled), '#').c_str(),
                  std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), percent,
                  progress.sent, progress.total, progress.bytes_per_second,
                  Duration(progress.time_left).c_str());
    std::fputs(line, stderr);
    drawn_ = true;
  }
  void Done() {
    // Ends a drawn bar's line so that following messages start on their own line. In log mode
    // nothing was drawn, so nothing is printed.
    if (drawn_) std::fputs("\n", stderr);
    drawn_ = false;
  }

 private:
  bool terminal_;
  bool drawn_ = false;
  // The tenths already logged in non-terminal mode; never decreases.
  int printed_tenths_ = 0;
  std::chrono::steady_clock::time_point last_draw_;
};

ExitStatus Send(const CliDownloadOptions& options, const std::string& script_name,
                const std::string& script) {
  const std::unique_ptr<CliSerial> serial = MakeCliSerial();
  // The device argument is resolved against the serial backend's device list and the environment.
  // How it was resolved is reported unless the device was used as given.
  const ResolvedPort resolved =
      ResolvePortArgument(options.device, &serial->Devices(), ProcessEnvironment());
  const SerialPortId& port = resolved.port;
  if (resolved.source != DeviceSource::kGiven) Say(DescribeResolution(resolved));

  LinkSettings settings;
  std::string baud_source;
  // The baud rate's source is named in the "sending" message only when it came from the settings
  // file.
  if (options.baud) {
    settings.baud_rate = *options.baud;
  } else if (const std::optional<int> baud = SettingsBaud()) {
    settings.baud_rate = *baud;
    baud_source = " (the baud rate of " + std::string(kSettingsFileName) + ")";
  } else {
    settings.baud_rate = kDefaultBaud;
  }
  if (options.flow) {
    settings.flow = *options.flow;
  } else if (port.com != 0) {
    settings.flow = serial->StoredFlowControl(port.com).value_or(FlowControl::kNone);
  }
  // Checked against the script's actual bytes, which also covers a flow choice taken from the
  // stored setting. Fails before the port is opened.
  if (!FlowControlAllowed(settings.flow, script)) {
    Say(script_name +
        " cannot be sent with software flow control (XON/XOFF): it holds XON or "
        "XOFF bytes. Use --flow none or --flow hardware.");
    return ExitStatus::kUsageOrFile;
  }

  PortShare share(serial->Link());
  const PortOpenResult open = share.Acquire(PortUser::kDownload, port, settings);
  // On failure the port was not acquired, so there is nothing to release.
  if (!open.ok()) {
    Say(open.message);
    return ExitStatus::kUsageOrFile;
  }
  Say("sending " + script_name + ", " + std::to_string(script.size()) + " bytes, to " +
      PortLabel(port) + " at " + LinkSettingsText(settings) + baud_source);

  TransferConfig config;
  config.baud_rate = settings.baud_rate;
  if (options.timeout_seconds) {
    // Rounds the seconds to the nearest millisecond: 0.1 gives 100 ms and 1.2345 gives 1235 ms.
    // Without --timeout, the config's own stall timeout stays.
    config.stall_timeout =
        std::chrono::milliseconds(static_cast<long long>(*options.timeout_seconds * 1000 + 0.5));
  }
  ProgressPrinter printer;
  const InterruptWatch interrupt;
  const TransferResult result = serial->Run(
      port, script, config, [&](const TransferProgress& progress) { printer.Show(progress); },
      [&] { return interrupt.Requested(); });
  // Must come before the result message, or that message would be appended to the bar's line.
  printer.Done();

  Say(result.message);
  // The port is released whether the transfer succeeded or not.
  share.Release(PortUser::kDownload);
  return result.ok() ? ExitStatus::kSuccess : ExitStatus::kTransferFailed;
}

}  // namespace

ExitStatus DownloadCompiledScript(const CliDownloadOptions& options, ExitStatus compile_status,
                                  const std::string& script_name, const std::string& script) {
  if (compile_status != ExitStatus::kSuccess && !options.with_errors) {
    Say(script_name +
        " was not sent to the tester because of the compile errors "
        "(--download-with-errors sends it anyway)");
    return compile_status;
  }
  const ExitStatus status = Send(options, script_name, script);
  // A transfer failure overrides the compile status. Otherwise the compile's status is kept, so a
  // script sent despite errors still exits with that status.
  return status != ExitStatus::kSuccess ? status : compile_status;
}

ExitStatus DecodeScriptFile(const std::string& path) {
  const ReadResult file = ReadWholeFile(path);
  if (file.failure) {
    // The read failures are grouped into three kinds of message, and every kind exits with
    // kUsageOrFile.
    switch (*file.failure) {
      case ReadFailure::kNotFound:
        Say("File " + path + " not found");
        break;
      case ReadFailure::kTooLarge:
      case ReadFailure::kFolder:
      case ReadFailure::kNotRegular:
      case ReadFailure::kOutOfMemory:
        Say(DescribeReadFailure(path, file, "script file"));
        break;
      case ReadFailure::kNoPermission:
      case ReadFailure::kReadError:
        Say("File " + path + " cannot be read");
        break;
    }
    return ExitStatus::kUsageOrFile;
  }
  const std::optional<int> encoding = ScriptFileEncoding(file.bytes);
  if (!encoding) {
    Say(path + " is not a script file: it does not begin with the line \"A\"");
    return ExitStatus::kUsageOrFile;
  }
  // Encoding 0 is still passed through DecodeScriptBytes, so the plain file is printed as well as
  // noted.
  if (*encoding == 0) Say(path + " is a plain script already");
  PrintFileBytes(stdout, DecodeScriptBytes(file.bytes, *encoding));
  return ExitStatus::kSuccess;
}

}  // namespace t7366
