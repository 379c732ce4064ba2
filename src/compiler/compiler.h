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
//
// A run that runs out of memory, or whose output would pass
// max_output_bytes, is given up with a message: nothing is written and the
// program goes on as before the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_host.h"

namespace t7366 {

// The largest script or listing a run writes, far above any real plan (a
// step with every measurement writes about a kilobyte). A step's
// channel and power level lists multiply, so a small file can ask for
// gigabytes; such a run is refused rather than left to fill the memory.
inline constexpr std::size_t kMaxOutputBytes = std::size_t{256} << 20;

// The errors a run keeps in its outcome; the rest are counted.
inline constexpr std::size_t kMaxKeptErrors = 1000;

struct CompileOptions {
  bool interactive = true;                 // download question and viewer
  std::optional<std::string> output_path;  // default: beside the test set file
  bool capture_bytes = false;              // return the bytes, write no file
  std::optional<bool> plain_script;        // default: host.PlainScriptRequested()
  std::size_t max_output_bytes = kMaxOutputBytes;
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
  // The output would have been the test set file itself (the same name, or
  // a link to it): refused, nothing written, state -9.
  bool output_is_input = false;
  // The run was given up (state -9, nothing written): there was not enough
  // memory, or the output would have passed max_output_bytes. The message
  // shown is in `refusal`.
  bool out_of_memory = false;
  bool too_large = false;
  // The first kMaxKeptErrors errors in the order reported, and how many more
  // there were.
  std::vector<CompileError> errors;
  std::size_t errors_not_kept = 0;
};

CompileOutcome CompileTestSet(CompileHost& host, bool listing, const CompileOptions& options = {});

}  // namespace t7366
