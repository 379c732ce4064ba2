// tarnvik-compile's commands at the tester's end of the line: sending the
// compiled script over a serial port (--download) and reading an encoded
// script back as plain text (--decode).
#pragma once

#include <string>

#include "app/cli_download_options.h"
#include "app/exit_status.h"

namespace t7366 {

// After a compile that ended with `compile_status` (kSuccess, or
// kCompileErrors): sends the script unless there were errors and
// --download-with-errors was not given. Progress and messages go to
// standard error. Returns the exit status: the compile's when the whole
// script was sent and drained (or nothing was sent because of errors),
// kUsageOrFile when the port cannot be opened, kTransferFailed when the
// transfer failed or was cancelled.
ExitStatus DownloadCompiledScript(const CliDownloadOptions& options, ExitStatus compile_status,
                                  const std::string& script_name, const std::string& script);

// Prints the plain script of a script file on standard output: to a
// terminal as UTF-8 text, otherwise as the plain script's own bytes. Returns
// kUsageOrFile for a file that cannot be read or is no script.
ExitStatus DecodeScriptFile(const std::string& path);

}  // namespace t7366
