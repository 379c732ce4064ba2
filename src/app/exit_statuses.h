// The exit statuses of tarnvik-compile and what each means: the one table
// that the --help text and the manual page list (the README and the package
// check are tested against it).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace t7366 {

enum class ExitStatus : int {
  kSuccess = 0,
  kCompileErrors = 1,
  kUsageOrFile = 2,
  kAbortedOrRefused = 3,
  kTransferFailed = 4,
};

struct ExitStatusMeaning {
  ExitStatus status;
  // One sentence for --help and the README's table.
  std::string_view summary;
  // The manual page's paragraph, in its markup.
  std::string_view manual;
};

// clang-format off
inline constexpr std::array<ExitStatusMeaning, 5> kExitStatuses = {{
    {ExitStatus::kSuccess,
     "success (with --download: the whole script was sent and has left the port)",
     "Success: no compile error (with\n.BR \\-\\-download ,\nthe whole script was sent and has "
     "left the port)."},
    {ExitStatus::kCompileErrors,
     "compile errors were reported and the output was written (with --download nothing was "
     "sent, unless --download-with-errors)",
     "Compile errors were reported; the output was written (with\n.BR \\-\\-download ,\nnothing "
     "was sent unless\n.BR \\-\\-download\\-with\\-errors )."},
    {ExitStatus::kUsageOrFile,
     "bad usage, a file that cannot be read or written, a file that is no test set, an output "
     "that is the test set itself, or a port that cannot be opened: nothing was written or sent",
     "Bad usage (an unknown option, a missing file name, options that cannot be used together); "
     "a file that cannot be read or written; a test set that is not one (the settings file\n"
     ".IR ZA7V50.INI ,\na folder, named pipe or device given as the test set); an output that is "
     "the test set itself; a file given to\n.B \\-\\-decode\nthat is not a script.\nNo output "
     "was written.\nWith\n.BR \\-\\-download :\na port that cannot be opened (missing, busy or "
     "not allowed), or software flow control for a script that holds XON or XOFF bytes; the "
     "script file was written, nothing was sent."},
    {ExitStatus::kAbortedOrRefused,
     "the compile run was aborted or refused (no group header first, a header without steps, "
     "--stop-on-error, not enough memory, an output over 256 MB): nothing was written",
     "The compile run was aborted or refused: the first row is not a group header, a group "
     "header has no steps,\n.B \\-\\-stop\\-on\\-error\nstopped at an error, memory ran out "
     "(\"Not enough memory to compile\n\\fIFILE\\fR\") or the output would be larger than 256 "
     "MB.\nNo output was written."},
    {ExitStatus::kTransferFailed,
     "the transfer to the tester failed or was cancelled (Ctrl-C)",
     "The transfer to the tester failed (the tester took no data for the\n.B \\-\\-timeout\n"
     "time, or the adapter was unplugged) or was cancelled with Ctrl\\-C (the message then says "
     "how many bytes were sent); the tester may hold an incomplete script."},
}};
// clang-format on

constexpr bool ExitStatusesInOrder() {
  for (std::size_t i = 0; i < kExitStatuses.size(); ++i) {
    if (static_cast<std::size_t>(kExitStatuses[i].status) != i) return false;
  }
  return static_cast<std::size_t>(ExitStatus::kTransferFailed) + 1 == kExitStatuses.size();
}
static_assert(ExitStatusesInOrder(), "one row per exit status, in order");

// The list of --help: "Exit status:" and a line per status, each wrapped to
// fit 80 columns.
std::string ExitStatusUsage();

// The manual page's list: a ".TP" entry per status.
std::string ExitStatusManual();

// Text wrapped at blanks into lines of at most `width` characters, every
// line but the first indented by `indent` blanks (a word longer than a
// line stands alone).
std::string WrapText(std::string_view first_line_head, std::string_view text, std::size_t indent,
                     std::size_t width);

}  // namespace t7366
