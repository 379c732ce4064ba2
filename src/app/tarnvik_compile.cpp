// tarnvik-compile: loads a test set file exactly as the editor's "Load File"
// does and checks it, or compiles it into the tester's script or a listing
// through the same editor code as the window, so both give the same bytes.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/cli_download.h"
#include "app/cli_options.h"
#include "app/exit_status.h"
#include "app/test_set_summary.h"
#include "editor/batch_ui.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/main_form.h"
#include "model/file_io.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "model/text.h"

namespace t7366 {
namespace {

void Print(std::FILE* out, std::string_view cp1252) {
  std::string utf8 = Cp1252ToUtf8(cp1252);
  for (char& c : utf8) {
    if (c == '\r') c = '\n';
  }
  std::fwrite(utf8.data(), 1, utf8.size(), out);
}

// The settings file is read as a test set would be (its first line is a
// test set's header and its templates are step lines), which would leave a
// plan of templates without a group header to compile.
bool IsSettingsFileName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == kSettingsFileName;
}

// The file line of each test list row (row i is the value i + 1 of the file).
int RowLine(const std::vector<int>& value_lines, int row) {
  const auto value = static_cast<std::size_t>(row) + 1;
  return value < value_lines.size() ? value_lines[value] : 0;
}

ExitStatus Run(const std::vector<std::string>& args) {
  const CliParse parse = ParseCliOptions(args);
  if (!parse.options) {
    std::fprintf(stderr, "tarnvik-compile: %s\nTry 'tarnvik-compile --help'.\n",
                 parse.error.c_str());
    return ExitStatus::kUsageOrFile;
  }
  const CliOptions& options = *parse.options;
  if (options.action == CliOptions::Action::kHelp) {
    std::fputs(CliUsage().c_str(), stdout);
    return ExitStatus::kSuccess;
  }
  if (options.action == CliOptions::Action::kVersion) {
    std::printf("tarnvik-compile %s\n", T7366_VERSION);
    return ExitStatus::kSuccess;
  }
  if (options.action == CliOptions::Action::kDecode) return DecodeScriptFile(options.input);

  if (IsSettingsFileName(options.input)) {
    Print(stderr, "tarnvik-compile: " + options.input +
                      " is the settings file (serial port, start values and step templates), "
                      "not a test set\n");
    return ExitStatus::kUsageOrFile;
  }
  // The window as it stands after start-up, then the file loaded as "Load
  // File" loads it.
  BatchUi ui(options.stop_on_error);
  MainForm form = MakeBatchForm(ui);
  LoadTestSet(form, false, options.input);
  if (!ui.messages.empty()) {
    for (const std::string& message : ui.messages) {
      Print(stderr, "tarnvik-compile: " + message + "\n");
    }
    return ExitStatus::kUsageOrFile;
  }
  if (options.action == CliOptions::Action::kCheck) {
    WriteTestSetSummary(form.set, [](const std::string& line) { Print(stdout, line); });
    return ExitStatus::kSuccess;
  }

  CompileOptions compile;
  compile.interactive = false;
  compile.plain_script = options.plain;
  if (options.output == "-") {
    compile.capture_bytes = true;
  } else if (!options.output.empty()) {
    compile.output_path = options.output;
  }
  const CompileOutcome outcome = CompileForm(form, options.listing, compile);

  const std::vector<int> value_lines = outcome.errors.empty()
                                           ? std::vector<int>()
                                           : ValueLineNumbers(ReadWholeFile(options.input).bytes);
  for (const CompileError& error : outcome.errors) {
    const std::string where =
        options.input +
        (error.row >= 0 ? ":" + std::to_string(RowLine(value_lines, error.row)) : "");
    Print(stderr, where + ": error: " + error.message + "\n");
    // The step or group header as the window's list shows it.
    if (const std::string place = ErrorPlace(error); !place.empty()) {
      Print(stderr, where + ": note: in " + place + "\n");
    }
  }
  // A damaged plan can raise millions of errors: the first ones tell what is wrong.
  if (outcome.errors_not_kept > 0) {
    const std::size_t more = outcome.errors_not_kept;
    Print(stderr, options.input + ": ... and " + std::to_string(more) + " more error" +
                      (more == 1 ? "" : "s") + "\n");
  }
  for (const std::string& message : ui.messages) {
    Print(stderr, options.input + ": error: " + message + "\n");
  }
  const ExitStatus status = CompileExitStatus(outcome);
  if (status != ExitStatus::kSuccess && status != ExitStatus::kCompileErrors) return status;
  if (compile.capture_bytes) std::fwrite(outcome.bytes.data(), 1, outcome.bytes.size(), stdout);
  if (!options.download.device.empty()) {
    const std::string name = outcome.output_path.empty() ? "the script" : outcome.output_path;
    return DownloadCompiledScript(options.download, status, name, outcome.bytes);
  }
  return status;
}

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    return static_cast<int>(t7366::Run(args));
  } catch (const std::bad_alloc&) {
    // The compile gives up by itself with its own message; this is for the
    // rest (the file itself, the error lines).
    std::fputs("tarnvik-compile: not enough memory\n", stderr);
    return static_cast<int>(t7366::ExitStatus::kAbortedOrRefused);
  }
}
