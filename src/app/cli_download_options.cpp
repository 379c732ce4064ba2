/*
 * Parses and cross-checks tarnvik-compile's download options. ParseCliOptions hands each argument
 * that IsDownloadOption names to ParseDownloadOption, which consumes its value and validates it
 * into CliDownloadOptions. CheckDownloadOptions runs once all arguments are read. It rejects
 * companion options without --download, --download together with --listing or --check, and
 * explicit software flow control for an encoded script. DownloadUsage supplies the help lines,
 * with the --download description chosen by platform.
 */
#include "app/cli_download_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

#include "download/flow_control.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

// The only rates --baud accepts, matching the help text.
constexpr int kBaudRates[] = {38400, 19200, 9600, 4800};
// A stall timeout of more than a day is a typing error; one under a tenth
// of a second would stop every transfer at its first pause (and below a
// millisecond it rounds to none at all).
constexpr double kShortestTimeout = 0.1;
constexpr double kLongestTimeout = 86400;

}  // namespace

bool IsDownloadOption(const std::string& arg) {
  return arg == "--download" || arg == "--baud" || arg == "--flow" || arg == "--timeout" ||
         arg == "--download-with-errors";
}

FileResult ParseDownloadOption(const std::vector<std::string>& args, std::size_t& i,
                               CliDownloadOptions& download) {
  const std::string& arg = args[i];
  // The one option without a value; i is left on it.
  if (arg == "--download-with-errors") {
    download.with_errors = true;
    return std::nullopt;
  }
  // i is advanced to the value, so the caller's loop increment steps past it. A value that begins
  // with '-' is still taken as the value.
  if (i + 1 >= args.size()) return "option " + arg + " needs a value";
  const std::string& value = args[++i];
  if (arg == "--download") {
    if (value.empty()) return std::string("option --download needs a device");
    download.device = value;
  } else if (arg == "--baud") {
    int baud = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), baud);
    // from_chars must consume the whole string, so "19200x", " 19200" and "+19200" are all
    // rejected.
    bool known = error == std::errc() && end == value.data() + value.size();
    known = known &&
            std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) != std::end(kBaudRates);
    if (!known) return "option --baud must be 38400, 19200, 9600 or 4800, not " + value;
    download.baud = baud;
  } else if (arg == "--flow") {
    download.flow = ParseFlowControl(value);
    if (!download.flow) return "option --flow must be none, hardware or software, not " + value;
  } else if (arg == "--timeout") {
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    // The end pointer must reach the terminator. A NaN fails the negated >= test, since every
    // comparison with NaN is false, and "inf" fails the upper bound.
    if (value.empty() || *end != '\0' || !(seconds >= kShortestTimeout) ||
        seconds > kLongestTimeout) {
      return "option --timeout needs a number of seconds from 0.1 to 86400, not " + value;
    }
    download.timeout_seconds = seconds;
  }
  return std::nullopt;
}

FileResult CheckDownloadOptions(const CliDownloadOptions& download, bool plain, bool listing,
                                bool check_summary) {
  // Without a device, any companion option is an error, since it would otherwise be ignored
  // silently.
  if (download.device.empty()) {
    if (download.baud || download.flow || download.timeout_seconds || download.with_errors) {
      return std::string(
          "options --baud, --flow, --timeout and --download-with-errors need --download");
    }
    return std::nullopt;
  }
  // Checks run in a fixed order: listing, then --check, then flow. Only the first problem is
  // reported.
  if (listing) return std::string("--download sends the script; it cannot be used with --listing");
  if (check_summary) return std::string("--download cannot be used with --check");
  // Only an explicitly given flow can be judged here, by script kind alone. A stored choice is
  // checked against the real bytes in Send.
  if (download.flow &&
      !FlowControlAllowed(*download.flow, plain ? ScriptKind::kPlain : ScriptKind::kEncoded)) {
    return std::string(
        "software flow control (XON/XOFF) cannot carry the encoded script, whose bytes include "
        "XON and XOFF; use --flow none or --flow hardware");
  }
  return std::nullopt;
}

std::string DownloadUsage() {
  // Where COM1..COM4 lead when nothing else was chosen, and what else names a port.
  const char* const device =
      CurrentPlatform() == Platform::kWindows
          ? "  --download DEVICE  after compiling, send the script to the tester on DEVICE:\n"
            "                   COM1..COM4 (the device of T7366_COM1..T7366_COM4 when set,\n"
            "                   else the one chosen in the editor's Port Devices, else the\n"
            "                   port itself) or another port such as COM12; 8N1\n"
          : "  --download DEVICE  after compiling, send the script to the tester on DEVICE:\n"
            "                   COM1..COM4 (the device of T7366_COM1..T7366_COM4 when set,\n"
            "                   else the one chosen in the editor's Port Devices, else\n"
            "                   /dev/ttyS0..3) or a device path such as /dev/ttyUSB0; 8N1\n";
  // The --baud default named here is the same fallback chain that Send follows.
  return std::string(device) +
         "  --baud RATE      38400, 19200, 9600 or 4800 (default: the baud rate of\n"
         "                   ZA7V50.INI in the current folder, else 19200)\n"
         "  --flow MODE      none or hardware (RTS/CTS), or software (XON/XOFF) with\n"
         "                   --plain; default: the port's choice in the editor, else none\n"
         "  --timeout SECONDS  give up when the tester takes no data for this long\n"
         "                   (0.1 to 86400; default 15)\n"
         "  --download-with-errors  send the script even when compile errors were\n"
         "                   reported\n"
         "  --decode FILE.DLD  print the plain script of an encoded script file\n";
}

}  // namespace t7366
