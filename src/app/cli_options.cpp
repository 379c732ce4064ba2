/*
 * Turns tarnvik-compile's argument list into CliOptions or a usage error. ParseCliOptions walks
 * the arguments once: help and version return at once, options set fields, download options are
 * delegated, "--" ends option parsing, and the one other argument is the input file. After the
 * walk it requires an input. It then rejects --decode with --download, the pairs in kConflicts,
 * and anything CheckDownloadOptions refuses, in that order. Each failure returns at once, so only
 * the first problem is reported. CliUsage assembles the help text.
 */
#include "app/cli_options.h"

#include <set>
#include <string_view>
#include <utility>

#include "app/cli_download_options.h"
#include "app/exit_statuses.h"

namespace t7366 {
namespace {

// Options that cannot be used together: one of each pair would be ignored
// without a word (a summary writes nothing, a listing is plain already, a
// decode compiles nothing). The download's pairs are CheckDownloadOptions'.
struct Conflict {
  std::string_view first;
  std::string_view second;
};
// Scanned in table order. For example, --check with --plain and -o reports only the --plain pair.
constexpr Conflict kConflicts[] = {
    {"--check", "--decode"},         {"--check", "--listing"},
    {"--check", "--plain"},          {"--check", "-o"},
    {"--check", "--stop-on-error"},  {"--decode", "--listing"},
    {"--decode", "--plain"},         {"--decode", "-o"},
    {"--decode", "--stop-on-error"}, {"--listing", "--plain"},
};

// The first pair of `given` that cannot be used together, as its message.
std::string ConflictIn(const std::set<std::string_view>& given) {
  for (const Conflict& c : kConflicts) {
    // Each option counts once however often it was given, so a repeated option never conflicts
    // with itself.
    if (given.count(c.first) != 0 && given.count(c.second) != 0) {
      return std::string(c.first) + " cannot be used with " + std::string(c.second);
    }
  }
  return {};
}

}  // namespace

CliParse ParseCliOptions(const std::vector<std::string>& args) {
  CliParse result;
  CliOptions options;
  bool have_input = false;
  bool options_done = false;
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns with whatever was set so far, and later arguments are never examined. An earlier
    // unknown option would already have returned an error.
    if (!options_done && (arg == "-h" || arg == "--help")) {
      options.action = CliOptions::Action::kHelp;
      result.options = options;
      return result;
    }
    if (!options_done && arg == "--version") {
      options.action = CliOptions::Action::kVersion;
      result.options = options;
      return result;
    }
    // Records each dash argument before "--", including "--" itself. Values consumed through i are
    // skipped, and a lone "-" is taken as the input instead.
    if (!options_done && arg.size() > 1 && arg[0] == '-') given.insert(arg);
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--check") {
      options.action = CliOptions::Action::kCheck;
    } else if (!options_done && arg == "--plain") {
      options.plain = true;
    } else if (!options_done && arg == "--listing") {
      options.listing = true;
    } else if (!options_done && arg == "--stop-on-error") {
      options.stop_on_error = true;
    } else if (!options_done && arg == "-o") {
      if (i + 1 >= args.size()) {
        result.error = "option -o needs a path";
        return result;
      }
      // The path is taken as given, so "-" reaches the caller unchanged.
      options.output = args[++i];
    } else if (!options_done && arg == "--decode") {
      options.action = CliOptions::Action::kDecode;
    } else if (!options_done && IsDownloadOption(arg)) {
      if (FileResult parsed = ParseDownloadOption(args, i, options.download); !parsed.ok()) {
        result.error = std::move(*parsed.error);
        return result;
      }
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      result.error = "unknown option " + arg;
      return result;
    } else if (have_input) {
      result.error = "only one test set file can be given";
      return result;
    } else {
      options.input = arg;
      have_input = true;
    }
  }
  if (!have_input) {
    result.error = options.action == CliOptions::Action::kDecode ? "no script file given"
                                                                 : "no test set file given";
    return result;
  }
  // Checked here because CheckDownloadOptions is not told about --decode.
  if (options.action == CliOptions::Action::kDecode && !options.download.device.empty()) {
    result.error = "--decode cannot be used with --download";
    return result;
  }
  if (std::string conflict = ConflictIn(given); !conflict.empty()) {
    result.error = std::move(conflict);
    return result;
  }
  // The check summary is passed as the kCheck action rather than as a separate flag.
  if (FileResult agreed = CheckDownloadOptions(options.download, options.plain, options.listing,
                                               options.action == CliOptions::Action::kCheck);
      !agreed.ok()) {
    result.error = std::move(*agreed.error);
    return result;
  }
  result.options = options;
  return result;
}

std::string CliUsage() {
  return "Usage: tarnvik-compile [OPTIONS] FILE.CFG\n"
         "       tarnvik-compile --decode FILE.DLD\n"
         "\n"
         "Checks or compiles a test set of the Tarnvik 7366 Utility Software, and sends\n"
         "the script to the tester over a serial port.\n"
         "\n"
         "Options:\n"
         "  --check          load FILE.CFG as the editor's \"Load File\" does and print a\n"
         "                   summary: name, tester model, GSM system, MCC, MNC and the\n"
         "                   steps of each test group\n"
         "  --plain          write the script as plain text (not encoded for the tester)\n"
         "  --listing        write the readable listing FILE.TXT instead of the script\n"
         "  -o PATH          write the output to PATH; '-' writes to standard output\n"
         "  --stop-on-error  stop at the first compile error (no script is written)\n" +
         DownloadUsage() +
         "  -h, --help       show this help\n"
         "  --version        show the program's version\n"
         "\n" +
         ExitStatusUsage();
}

}  // namespace t7366
