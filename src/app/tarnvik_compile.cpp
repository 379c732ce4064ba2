// tarnvik-compile: loads a test set file exactly as the editor's "Load File"
// does and checks it, or compiles it into the tester's script or a listing
// through the same editor code as the window, so both give the same bytes.
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_download.h"
#include "app/cli_options.h"
#include "app/exit_status.h"
#include "app/terminal_text.h"
#include "app/test_set_summary.h"
#include "compare/diff_text.h"
#include "compare/set_diff.h"
#include "editor/batch_ui.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/main_form.h"
#include "model/file_io.h"
#include "model/interrupted_save.h"
#include "model/quoted_file.h"
#include "model/settings_file.h"
#include "model/text.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

// Tells of saves of a file that a kill or crash cut short, before the file
// is read or written over.
std::vector<InterruptedSave> WarnOfInterruptedSaves(const std::string& path) {
  std::vector<InterruptedSave> saves = FindInterruptedSaves(path);
  for (const InterruptedSave& save : saves) {
    PrintText(stderr, "tarnvik-compile: warning: " + InterruptedSaveMessage(save) + "\n");
  }
  return saves;
}

// The file a compile writes when no -o is given: beside the test set.
std::string DefaultOutputPath(const std::string& input, bool listing) {
  const std::size_t dot = input.rfind('.');
  const std::size_t slash = input.find_last_of("/\\");
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? input + "."
                               : input.substr(0, dot + 1);
  return base + (listing ? "TXT" : "DLD");
}

// The settings file is read as a test set would be (its first line is a
// test set's header and its templates are step lines), which would leave a
// plan of templates without a group header to compile.
bool IsSettingsFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == kSettingsFileName;
}

// Reads a test set file as "Load File" reads it; prints why it cannot be
// read, if so, and warns of a save of it that was cut short.
std::optional<TestSetState> ReadOrSay(const std::string& path) {
  WarnOfInterruptedSaves(path);
  TestSetRead read = ReadTestSet(path, TestSetState(), false);
  if (!read.ok()) {
    PrintText(stderr, *read.error + "\n");
    return std::nullopt;
  }
  return std::move(read.set);
}

void PrintLine(std::string_view line) {
  PrintText(stdout, std::string(line) + "\n");
}

// --diff: what changed from the first file to the second, as diff reports
// it: 0 the same, 1 different, 2 a file that cannot be read.
ExitStatus RunDiff(const CliOptions& options) {
  const std::optional<TestSetState> old_set = ReadOrSay(options.input);
  if (!old_set) return ExitStatus::kUsageOrFile;
  const std::optional<TestSetState> new_set = ReadOrSay(options.second_input);
  if (!new_set) return ExitStatus::kUsageOrFile;
  const TestSetDiff diff = DiffTestSets(*old_set, *new_set);
  WriteDiffText(diff, *old_set, *new_set, PrintLine);
  return diff.same() ? ExitStatus::kSuccess : ExitStatus::kTestSetsDiffer;
}

ExitStatus RunDescribe(const CliOptions& options) {
  const std::optional<TestSetState> set = ReadOrSay(options.input);
  if (!set) return ExitStatus::kUsageOrFile;
  WriteDescription(*set, PrintLine);
  return ExitStatus::kSuccess;
}

// The file line of each test list row (row i is the value i + 1 of the file).
int RowLine(const std::vector<int>& value_lines, int row) {
  const auto value = static_cast<std::size_t>(row) + 1;
  return value < value_lines.size() ? value_lines[value] : 0;
}

// `written`: the output file this run wrote, for main to take back when the
// run cannot end as its status promises.
ExitStatus Run(const std::vector<std::string>& args, std::string& written) {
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
  if (options.action == CliOptions::Action::kDiff) return RunDiff(options);
  if (options.action == CliOptions::Action::kDescribe) return RunDescribe(options);

  if (IsSettingsFileName(options.input)) {
    PrintText(stderr, "tarnvik-compile: " + options.input +
                          " is the settings file (serial port, start values and step templates), "
                          "not a test set\n");
    return ExitStatus::kUsageOrFile;
  }
  // The window as it stands after start-up, then the file loaded as "Load
  // File" loads it.
  BatchUi ui(options.stop_on_error);
  MainForm form = MakeBatchForm(ui);
  WarnOfInterruptedSaves(options.input);
  std::vector<InterruptedSave> output_saves;
  if (options.action != CliOptions::Action::kCheck && options.output != "-") {
    output_saves = WarnOfInterruptedSaves(options.output.empty()
                                              ? DefaultOutputPath(options.input, options.listing)
                                              : options.output);
  }
  LoadTestSet(form, false, options.input);
  if (!ui.messages.empty()) {
    for (const std::string& message : ui.messages) {
      PrintText(stderr, "tarnvik-compile: " + message + "\n");
    }
    return ExitStatus::kUsageOrFile;
  }
  if (options.action == CliOptions::Action::kCheck) {
    WriteTestSetSummary(form.set, [](const std::string& line) { PrintText(stdout, line); });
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
  written = outcome.output_path;
  // Written whole: the user was told where the previous version is kept.
  if (!outcome.output_path.empty()) {
    for (const InterruptedSave& save : output_saves) KeepCurrentVersion(save);
  }

  const std::vector<int> value_lines = outcome.errors.empty()
                                           ? std::vector<int>()
                                           : ValueLineNumbers(ReadWholeFile(options.input).bytes);
  for (const CompileError& error : outcome.errors) {
    const std::string where =
        options.input +
        (error.row >= 0 ? ":" + std::to_string(RowLine(value_lines, error.row)) : "");
    PrintText(stderr, where + ": error: " + error.message + "\n");
    // The step or group header as the window's list shows it.
    if (const std::string place = ErrorPlace(error); !place.empty()) {
      PrintText(stderr, where + ": note: in " + place + "\n");
    }
  }
  // A damaged plan can raise millions of errors: the first ones tell what is wrong.
  if (outcome.errors_not_kept > 0) {
    const std::size_t more = outcome.errors_not_kept;
    PrintText(stderr, options.input + ": ... and " + std::to_string(more) + " more error" +
                          (more == 1 ? "" : "s") + "\n");
  }
  for (const std::string& message : ui.messages) {
    PrintText(stderr, options.input + ": error: " + message + "\n");
  }
  const ExitStatus status = CompileExitStatus(outcome);
  if (status != ExitStatus::kSuccess && status != ExitStatus::kCompileErrors) return status;
  if (compile.capture_bytes) PrintFileBytes(stdout, outcome.bytes);
  if (!options.download.device.empty()) {
    const std::string name = outcome.output_path.empty() ? "the script" : outcome.output_path;
    return DownloadCompiledScript(options.download, status, name, outcome.bytes);
  }
  return status;
}

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  std::string written;
  try {
    t7366::PrepareStandardStreams();
    return static_cast<int>(t7366::Run(t7366::CommandLineArguments(argc, argv), written));
  } catch (const std::bad_alloc&) {
    // The compile gives up by itself with its own message; this is for the
    // rest (the file itself, the error lines). The status promises that
    // nothing was written: what this run wrote goes.
    std::fputs("tarnvik-compile: not enough memory\n", stderr);
    std::error_code error;
    if (!written.empty() && std::filesystem::remove(t7366::PathOf(written), error)) {
      std::fputs("tarnvik-compile: removed ", stderr);
      std::fputs(written.c_str(), stderr);
      std::fputs("\n", stderr);
    }
    return static_cast<int>(t7366::ExitStatus::kAbortedOrRefused);
  }
}
