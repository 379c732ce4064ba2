// The command-line options of sending a script to the tester: --download and
// its companions, parsed apart from the compiler's own options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "download/byte_link.h"
#include "model/file_io.h"

namespace t7366 {

struct CliDownloadOptions {
  std::string device;                     // --download: COM1..COM4 or a device path
  std::optional<int> baud;                // --baud; default: the settings file's, else 19200
  std::optional<FlowControl> flow;        // --flow; default: the port's stored choice, else none
  std::optional<double> timeout_seconds;  // --timeout: the stall timeout
  bool with_errors = false;               // --download-with-errors
};

bool IsDownloadOption(const std::string& arg);

// Takes the option args[i] (and its value, moving i past it); the usage
// error on failure.
FileResult ParseDownloadOption(const std::vector<std::string>& args, std::size_t& i,
                               CliDownloadOptions& download);

// The options' agreement with each other and with the compile's options;
// `check_summary` is --check (a summary of the loaded file, not the
// compiler's check_only).
FileResult CheckDownloadOptions(const CliDownloadOptions& download, bool plain, bool listing,
                                bool check_summary);

// The lines of --help about the download.
std::string DownloadUsage();

}  // namespace t7366
