// Command-line options of tarnvik-compile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli_download_options.h"

namespace t7366 {

struct CliOptions {
  enum class Action {
    kHelp,
    kVersion,
    kCheck,
    kCompile,
    kDecode,
    kDiff,      // --diff OLD.CFG NEW.CFG
    kDescribe,  // --describe FILE.CFG
  } action = Action::kCompile;
  std::string input;            // the .CFG file (with --diff, the old one)
  std::string second_input;     // --diff: the new .CFG file
  std::string output;           // -o PATH; "-" is standard output; empty: beside the input
  bool plain = false;           // --plain: script bytes not rotated
  bool listing = false;         // --listing: readable listing instead of the script
  bool stop_on_error = false;   // --stop-on-error: answer No at the first error
  CliDownloadOptions download;  // --download and its companions
};

struct CliParse {
  std::optional<CliOptions> options;
  std::string error;  // usage error when options is empty
};

CliParse ParseCliOptions(const std::vector<std::string>& args);

// The text of --help.
std::string CliUsage();

}  // namespace t7366
