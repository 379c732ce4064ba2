// The state of one compile run and the services every part of the compiler
// shares: error reporting with the go-on-or-stop question, the change
// memory, the output (script records or listing lines) and the step's text
// fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_host.h"
#include "compiler/compiler.h"
#include "compiler/script_file.h"
#include "model/step_options.h"
#include "model/step_record.h"  // GroupWord

namespace t7366 {

// CompileState: it only moves from kOk to kErrorsContinued to kAborted, or
// from kOk to kAborted. After kAborted nothing more is reported or written.
enum class CompileState : int { kOk = 0, kErrorsContinued = -1, kAborted = -9 };

inline constexpr int kGprsAttachGoNoGo = -kGprsAttach;

// ConnectionOpen: what the steps compiled so far in the group leave open.
enum class OpenConnection : int { kNone = 0, kCall = 1, kDataCall = 2 };

struct CompileRun {
  explicit CompileRun(CompileHost& h) : host(h) {}

  CompileHost& host;
  bool listing = false;
  // Nobody is asked or told anything: errors go on as if answered Yes.
  bool check_only = false;
  CompileState state = CompileState::kOk;
  // The test set's file name as the output is named from it (a "." added
  // when it had no extension).
  std::string file_name;
  int extension_dot = 0;    // the 1-based position of its extension's dot
  int selected_system = 0;  // OptSystem index taken at each group start
  int bcch_band = 0;        // CurrentBcchBand, 0 before the first set-up
  std::string last_rf_level;
  // Change memory of the current group: settings 0..8, and slot 10 for the
  // power level tolerance last written.
  std::array<std::string, 11> last_settings;
  std::vector<std::string> last_step_texts;  // by field number
  OpenConnection connection_open = OpenConnection::kNone;
  // The connection in force: 0 none (or a plain call), else the ChkCall
  // index of a GPRS attach or a VGCS call, kGprsAttachGoNoGo for an attach
  // in Go/NoGo mode.
  int connection_kind = 0;
  bool signalling_queried = false;
  std::array<int, 2> current_traffic = {0, 0};  // channel row, TCH power level

  // Per step.
  int channel_cursor = 1;
  int power_level_cursor = 1;
  int channel_setup_pending = 0;
  std::string step_texts;  // CurrentStepTexts of the loaded step
  // Where its fields end: field n ends at the middle dot field_ends[n - 1]
  // (the texts come from a test set file, which is far below 4 GB).
  std::vector<std::uint32_t> field_ends;

  // Output.
  ScriptRecords records;
  std::string listing_text;

  // The largest script or listing the run may write.
  std::size_t max_output_bytes = kMaxOutputBytes;

  // Where errors are reported from; the first kMaxKeptErrors are kept.
  int current_row = -1;
  int current_group = 0;  // the kind of the group header last passed
  // The current row is the step loaded into the host, whose name an error
  // carries (the last step a group ended with, for errors at its end).
  bool at_step = false;
  std::vector<CompileError> errors;
  std::size_t errors_not_kept = 0;
  // Where the person stopped the run (ErrorPlace of that error).
  std::string stopped_at;
};

bool Aborted(const CompileRun& run);

// The hourglass over a part of the run (the group check and loop, the
// post-pass), from its construction to its end.
class BusyCursor {
 public:
  explicit BusyCursor(CompileHost& host) : host_(host) { host_.SetBusyCursor(true); }
  ~BusyCursor() { host_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  CompileHost& host_;
};

// The arrow over a message box shown while the hourglass is up: the
// hourglass comes back when the box is answered.
class ArrowWhileAsking {
 public:
  explicit ArrowWhileAsking(CompileHost& host) : host_(host) { host_.SetBusyCursor(false); }
  ~ArrowWhileAsking() { host_.SetBusyCursor(true); }
  ArrowWhileAsking(const ArrowWhileAsking&) = delete;
  ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

 private:
  CompileHost& host_;
};

// Thrown by the output helpers below when the script or listing would grow
// past max_output_bytes; CompileTestSet catches it and ends the run. A
// step's channel and power level lists multiply, so no step count bounds the
// output.
struct OutputLimitReached {};

// The run's output buffer: the script's lines or the listing.
std::string& OutputBuffer(CompileRun& run);

// Gives `text` room for `capacity` bytes, and no more.
void ReserveExactly(std::string& text, std::size_t capacity);

// Called before `bytes` are appended to the output: ends the run when the
// output would pass its limit, and grows the buffer, never past the limit
// (left to itself it would double).
void MakeOutputRoom(CompileRun& run, std::size_t bytes);

// Shows "ERROR: " & message & "! Continue?" (Yes/No, No default, critical
// icon, title "Download", the place of the error as informative text); No
// aborts the run. Nothing after an abort; nothing shown in a check.
void ReportCompileError(CompileRun& run, std::string_view message);

// Takes the loaded step's text fields into the run (after a row is selected).
void LoadStepFields(CompileRun& run);
// Field n (from 1) of the loaded step's texts; empty when missing.
std::string_view Field(const CompileRun& run, int n);

// Change memory: kSettingMemory compares TxtSetting(index), kStepTextMemory
// the step text field `index`; true (and remembered) when the value differs
// and is not empty.
enum ChangeMemory : int { kSettingMemory = 0, kStepTextMemory = 1 };
bool SettingChanged(CompileRun& run, int kind, int index);
void ResetChangeMemory(CompileRun& run);

// "***", " text ", then fill up to 80 characters.
std::string MakeBannerLine(std::string_view text, char fill);

// The test set's file name as a run names its output from it: `dot` is the
// 1-based position of the extension's dot among the last four characters,
// where a name without one gets a "." appended (so `name` may be longer by
// that dot); 0 for names shorter than 4 characters (then `name` is the name
// as given).
struct ExtensionDot {
  std::string name;
  int dot = 0;
};
ExtensionDot FindExtensionDot(std::string_view file_name);

// Output helpers. The script ones write nothing in a listing run and the
// listing ones nothing in a script run.
// A command is written from its pieces, appended straight to the records.
template <typename... Pieces>
void WriteCommand(CompileRun& run, const Pieces&... pieces) {
  if (run.listing) return;
  MakeOutputRoom(run, (std::string_view(pieces).size() + ... + 2));
  AddCommand(run.records, {std::string_view(pieces)...});
}
void WriteLabel(CompileRun& run, int digit);
void WriteJump(CompileRun& run, int digit);
void PrintLineText(CompileRun& run, std::string_view line);
// A listing line from its pieces; nothing is built in a script run.
template <typename... Pieces>
void PrintLine(CompileRun& run, const Pieces&... pieces) {
  if (!run.listing) return;
  std::string line;
  (line.append(std::string_view(pieces)), ...);
  PrintLineText(run, line);
}
void PrintBanner(CompileRun& run, std::string_view text, char fill);

}  // namespace t7366
