// tarnvik-compile: loads a test set file as the editor does and checks it;
// compiles it into a tester script or a listing.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "model/cfg_file.h"
#include "model/names.h"
#include "model/numbers.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

void Print(std::FILE* out, std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  std::fwrite(utf8.data(), 1, utf8.size(), out);
}

std::string_view NameOr(std::string_view name, std::string_view fallback) {
  return name.empty() ? fallback : name;
}

void PrintSummary(const TestSetState& set) {
  std::string text;
  text += "Test set: " + set.name + "\n";
  const bool model_known = set.model >= 0 && set.model < static_cast<int>(kTesterModelNames.size());
  text += "Tester model: " +
          std::string(model_known ? kTesterModelNames[static_cast<std::size_t>(set.model)] : "?") +
          "\n";
  const bool system_known = set.system >= 1 && set.system <= 8;
  text += "GSM system: " +
          std::string(system_known ? kGsmSystemNames[static_cast<std::size_t>(set.system)] : "?") +
          "\n";
  text += "MCC: " + ZeroPadded(set.mcc, 3) + "  MNC: " + ZeroPadded(set.mnc, 2) + "\n";
  bool in_group = false;
  int step_number = 0;
  for (const std::string& row : set.rows) {
    const int kind = GroupHeaderKind(row);
    if (kind != 0) {
      static constexpr const char* kGroupWords[] = {"", "CABLE", "AIR", "COUPLER"};
      text += std::string(kGroupWords[kind]) + " group\n";
      in_group = true;
      step_number = 0;
      continue;
    }
    if (!in_group) {
      text += "(steps before the first group header)\n";
      in_group = true;
    }
    text += "  " + std::to_string(++step_number) + ". " +
            std::string(NameOr(RowCaption(row), "(unnamed step)")) + "\n";
  }
  Print(stdout, text);
}

int Run(const std::vector<std::string>& args) {
  const CliParse parse = ParseCliOptions(args);
  if (!parse.options) {
    std::fprintf(stderr, "tarnvik-compile: %s\nTry 'tarnvik-compile --help'.\n",
                 parse.error.c_str());
    return 2;
  }
  const CliOptions& options = *parse.options;
  if (options.action == CliOptions::Action::kHelp) {
    std::fputs(CliUsage().c_str(), stdout);
    return 0;
  }
  TestSetState set;
  if (const auto error = LoadTestSetFile(set, false, options.input)) {
    Print(stderr, *error + "\n");
    return 2;
  }
  if (options.action == CliOptions::Action::kCheck) {
    PrintSummary(set);
    return 0;
  }
  std::fputs("tarnvik-compile: compiling is not part of this build yet; use --check\n", stderr);
  return 2;
}

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return t7366::Run(args);
}
