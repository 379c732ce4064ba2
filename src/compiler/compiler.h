// The entry point of the autotest compiler: turns the test set that a
// CompileHost shows into the tester's script (.DLD) or a readable listing
// (.TXT), checking the plan on the way.
//
// Callers:
//  - the editor's "Download" and "Print" commands call CompileTestSet(host,
//    listing) with the default options: the output goes beside the test set
//    file, the download question is asked and the viewer is started;
//  - the command-line compiler passes CompileOptions: `interactive = false`
//    (no question, no viewer, PendingScriptFile untouched), `output_path` to
//    write elsewhere, `capture_bytes` to receive the bytes in the outcome
//    instead of a file (for "-o -"), `plain_script` to choose the encoding.
//    Every compile error still goes through host.ShowMessage (Yes goes on,
//    No aborts) and is also listed in CompileOutcome::errors with its row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_host.h"

namespace t7366 {

struct CompileOptions {
  bool interactive = true;                 // download question and viewer
  std::optional<std::string> output_path;  // default: beside the test set file
  bool capture_bytes = false;              // return the bytes, write no file
  std::optional<bool> plain_script;        // default: host.PlainScriptRequested()
};

// One fault reported through ReportCompileError.
struct CompileError {
  int row = -1;           // test list row being compiled (-1: none)
  std::string step_name;  // the step's name when the row is a step
  std::string message;    // without the "ERROR: " and "! Continue?" frame
};

struct CompileOutcome {
  // 0 no error reported; -1 errors reported and the user went on;
  // -9 the run was aborted (no script written).
  int state = 0;
  // True when the run ended before compiling: the file name or the group
  // structure was refused (the message was shown through the host).
  bool refused = false;
  std::string refusal;        // that message, if any
  std::string output_path;    // the file written (empty when none)
  std::string bytes;          // the output's bytes (always filled after a compile)
  bool write_failed = false;  // the output file could not be written
  std::vector<CompileError> errors;
};

CompileOutcome CompileTestSet(CompileHost& host, bool listing, const CompileOptions& options = {});

}  // namespace t7366
