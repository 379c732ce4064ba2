// The entry point of the autotest compiler: turns the test set that a
// CompileHost shows into the tester's script (.DLD) or a readable listing
// (.TXT), checking the plan on the way.
//
// Callers:
//  - the editor's "Download" and "Print" commands call CompileTestSet(host,
//    listing) with the default options: the output goes beside the test set
//    file, the download question is asked and the viewer is started;
//  - the command-line compiler passes CompileOptions: `interactive = false`
//    (no question, no viewer, no script for the download), `output_path` to
//    write elsewhere, `capture_bytes` to receive the bytes in the outcome
//    instead of a file (for "-o -"), `plain_script` to choose the encoding.
//    Every compile error still goes through host.ShowMessage (Yes goes on,
//    No aborts) and is also listed in CompileOutcome::errors with its row;
//  - the editor's "Check Test Set" passes `check_only`: the errors are
//    listed and nothing else happens.
//
// A run that runs out of memory, or whose output would pass
// max_output_bytes, is given up with a message: nothing is written and the
// program goes on as before the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
  // Only looks for errors (the editor's "Check Test Set"): nobody is asked
  // or told anything (every error goes on as if answered Yes and is listed
  // in the outcome; a refusal is its `message`), no output is written or
  // kept, and a test set that was never saved is checked as it stands. The
  // other options but max_output_bytes do not apply.
  bool check_only = false;
};

// One fault reported through ReportCompileError.
struct CompileError {
  int row = -1;           // test list row being compiled (-1: none)
  bool at_step = false;   // the row is a step (else a group header)
  std::string step_name;  // the step's name when the row is a step
  int group = 0;          // the row's group: kCable, kAir, kCoupler; 0 for none
  std::string message;    // without the "ERROR: " and "! Continue?" frame
};

// Where an error lies, as a person finds it in the test list, whose rows
// are counted from 1 at the top, group headers included:
//   test step "Call from Base" (AIR group, row 7)
//   an unnamed test step (AIR group, row 7)
//   the AIR group header (row 5)
// Empty for an error tied to no row.
std::string ErrorPlace(const CompileError& error);

// The informative text of the error's message box: "In " and its place;
// empty for an error tied to no row.
std::string ErrorInformativeText(const CompileError& error);

// What is said with a listing that the person stopped at an error, at
// `place` (ErrorPlace): it holds the rows compiled up to there only.
std::string StoppedListingNote(std::string_view place);

// How a run ended. Every message was shown through the host already.
enum class CompileEnding {
  kClean,  // compiled without an error, the output written
  // Errors were reported and the person went on every time (or a write
  // succeeded at its second attempt); the output written.
  kErrorsContinued,
  // Ended before compiling: the test set was never saved and is still not,
  // or its group structure is wrong (`message`).
  kRefused,
  // The person stopped at an error: no script is written; a listing keeps
  // what was compiled up to there and is written.
  kAborted,
  // The output would have been the test set file itself (the same name, or
  // a link to it); nothing written (`message`).
  kOutputIsInput,
  // The output file could not be written, also at the second attempt.
  kWriteFailed,
  // Given up, nothing written: not enough memory, or the output would have
  // passed max_output_bytes (`message`).
  kOutOfMemory,
  kTooLarge,
};

struct CompileOutcome {
  CompileEnding ending = CompileEnding::kClean;
  std::string message;      // the message of a refusal or a run given up
  std::string output_path;  // the file written (empty when none)
  std::string bytes;        // the output's bytes (empty when no script was made)
  // The first kMaxKeptErrors errors in the order reported, and how many more
  // there were.
  std::vector<CompileError> errors;
  std::size_t errors_not_kept = 0;

  // What the run changes in the program, for it to apply (the host is only
  // read):
  // the test set's file name, when the run gave a name without an extension
  // a "." to name its output from (the name keeps it, as a later save does);
  std::optional<std::string> test_set_file_name;
  // the script to hand to the download: set by an interactive script run
  // that wrote its script and was answered Yes (PendingScriptFile), empty
  // otherwise.
  std::string download_script;

  // The run compiled every row and wrote (or captured) its output.
  bool completed() const {
    return ending == CompileEnding::kClean || ending == CompileEnding::kErrorsContinued;
  }
};

CompileOutcome CompileTestSet(CompileHost& host, bool listing, const CompileOptions& options = {});

// What the person is told when no viewer of a listing (`listing`) or plain
// script could be started: where the file is.
std::string ViewerMissingMessage(const std::string& path, bool listing);

}  // namespace t7366
