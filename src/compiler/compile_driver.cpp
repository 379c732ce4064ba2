// The compile run: file name and group structure checks, the group loop over
// the test list, and the output (script with the download question, or the
// listing with the viewer).
#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "compiler/compile_run.h"
#include "compiler/compiler.h"
#include "compiler/limits_network.h"
#include "compiler/script_file.h"
#include "compiler/step_compiler.h"
#include "model/file_io.h"
#include "model/names.h"
#include "model/step_record.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

constexpr std::string_view kListingIdentification = "GSM autotest compiler";

// A message with an OK button; a check tells nobody (its outcome has the
// message).
void Tell(const CompileRun& run, std::string text) {
  if (run.check_only) return;
  MessageBoxSpec box;
  box.text = std::move(text);
  run.host.ShowMessage(box);
}

bool IsGroupHeaderRow(const CompileHost& host, int row) {
  return GroupHeaderKind(host.RowText(row)) != 0;
}

// The group start for a header row; false, writing nothing, for other rows.
bool WriteTestSetHeader(CompileRun& run, int row) {
  const int kind = GroupHeaderKind(run.host.RowText(row));
  if (kind == 0) return false;
  run.current_group = kind;
  const std::string word(GroupWord(kind));
  const std::string& name = run.host.TestSetName();
  if (name.empty()) {
    ReportCompileError(run, "Test Set Name must not be empty");
    if (Aborted(run)) return true;
  }
  if (run.listing) {
    for (int i = 0; i < 3; ++i) PrintLine(run, "");
    PrintLine(run, "TEST SET NAME: ", name, ": ", word, " Test");
    PrintBanner(run, "", '*');
  } else {
    const std::string line =
        "AUTotest:NAME " + word + ",'" + (row == 0 ? name : std::string()) + "'";
    MakeOutputRoom(run, line.size() + 2);
    AddName(run.records, line);
  }
  ResetChangeMemory(run);
  run.connection_open = OpenConnection::kNone;
  run.connection_kind = 0;
  return true;
}

void WriteGroupStart(CompileRun& run) {
  for (int i = 1; i <= kLastGsmSystem; ++i) {
    if (run.host.SystemSelected(i)) {
      run.selected_system = i;
      WriteNetworkCommands(run, i);
    }
  }
}

// The group structure: a header first, a step after every header. Returns
// the refusal message, or empty when the list is fine.
std::string CheckGroupStructure(const CompileHost& host) {
  int state = 0;
  const int count = host.RowCount();
  int reason = -1;
  for (int row = 0; row < count && reason < 0; ++row) {
    if (IsHeaderRow(host.RowText(row))) {
      if (state == 1) reason = 1;
      state = 1;
    } else {
      if (state == 0) reason = 0;
      state = 2;
    }
  }
  if (reason < 0 && count < 2) reason = state;
  if (reason == 0) return "Set Test Group Header (CABLE/AIR/COUPLER) as first test step !";
  if (reason == 1) return "Insert at least one Test Step after Header !";
  return {};
}

void ReportOpenConnection(CompileRun& run, int last_step_row) {
  if (run.connection_open == OpenConnection::kNone) return;
  run.current_row = last_step_row;
  run.at_step = last_step_row >= 0;
  ReportCompileError(run, "Last Test Step needs a Release");
}

// Writes the output file without ever leaving it half-written. When the file
// cannot be replaced the person is told and, after the OK, one more attempt
// is made; when that fails too the run ends as aborted. `busy`: the
// hourglass is up (the post-pass), and gives way to the arrow over the
// message.
bool WriteOutputFile(CompileRun& run, const std::string& path, const std::string& bytes,
                     bool busy) {
  const WriteResult first = WriteFileSafely(path, bytes);
  if (first.ok()) return true;
  {
    std::optional<ArrowWhileAsking> arrow;
    if (busy) arrow.emplace(run.host);
    // The message of a protected file where that is what happened; else what
    // did happen (a missing folder, a full disk, a name too long).
    Tell(run, first.WriteProtected() ? path + " already exists and is write protected"
                                     : DescribeWriteFailure(path, first));
  }
  if (run.state == CompileState::kOk) run.state = CompileState::kErrorsContinued;
  if (WriteFileSafely(path, bytes).ok()) return true;
  run.state = CompileState::kAborted;
  return false;
}

// Left to itself an output buffer doubles whenever it is full, so that it
// may hold twice the output and, while it moves, three times. Once a
// sixteenth of the test list's bytes is compiled, the buffer is grown
// instead to the size the output will reach if the rest compiles as the part
// done, with a little room. An estimate never asks for more than twice what
// is written or eight times the test list, nor past the output limit: a plan
// whose first rows write much and the rest little cannot make it ask for
// more.
void GrowOutput(CompileRun& run, std::size_t rows_bytes_done, std::size_t rows_bytes) {
  std::string& out = OutputBuffer(run);
  if (rows_bytes_done == 0 || rows_bytes_done < rows_bytes / 16) return;
  const std::size_t size = out.size();
  if (out.capacity() - size > size / 16) return;
  const double estimate = static_cast<double>(size) * static_cast<double>(rows_bytes) /
                              static_cast<double>(rows_bytes_done) * 1.0625 +
                          4096;
  const double most =
      std::min(std::max(2.0 * static_cast<double>(size), 8.0 * static_cast<double>(rows_bytes)),
               static_cast<double>(run.max_output_bytes));
  const auto wanted = static_cast<std::size_t>(std::min(estimate, most));
  if (wanted > out.capacity()) ReserveExactly(out, wanted);
}

// Whether two paths name the same file (the same device and inode, so also
// through a symbolic or hard link); false when either does not exist.
bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(PathOf(a), PathOf(b), error) && !error;
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMb = std::size_t{1} << 20;
  return bytes % kMb == 0 ? std::to_string(bytes / kMb) + " MB" : std::to_string(bytes) + " bytes";
}

// How a run that went to its end ended.
CompileEnding EndingOf(const CompileRun& run) {
  switch (run.state) {
    case CompileState::kOk:
      return CompileEnding::kClean;
    case CompileState::kErrorsContinued:
      return CompileEnding::kErrorsContinued;
    case CompileState::kAborted:
      break;
  }
  return CompileEnding::kAborted;
}

// The output's file name, from the test set's: a test set that was never
// saved is saved first (a check names no output and takes it as it stands).
// False when the run is refused: it still has no name.
bool TakeFileName(CompileRun& run, CompileOutcome& outcome) {
  CompileHost& host = run.host;
  ExtensionDot file = FindExtensionDot(host.TestSetFileName());
  if (file.dot == 0 && !run.check_only) {
    outcome.message = "Wrong Filename, save File first!";
    Tell(run, outcome.message);
    host.SaveTestSetAs();
    file = FindExtensionDot(host.TestSetFileName());
    if (file.dot == 0) {
      outcome.ending = CompileEnding::kRefused;
      return false;
    }
    outcome.message.clear();
  }
  if (file.name != host.TestSetFileName() && !run.check_only) {
    outcome.test_set_file_name = file.name;
  }
  run.file_name = std::move(file.name);
  run.extension_dot = file.dot;
  return true;
}

// Why the run cannot start although the file is named: the group structure
// is wrong, or the output would overwrite the test set itself (a test set
// named like its output, A.DLD, or an output path that leads to it through a
// link). Empty when it can; the ending is set otherwise.
std::string RefusalBeforeCompiling(const CompileRun& run, CompileOutcome& outcome,
                                   const CompileOptions& options, const std::string& path) {
  if (std::string refusal = CheckGroupStructure(run.host); !refusal.empty()) {
    outcome.ending = CompileEnding::kRefused;
    return refusal;
  }
  if (!options.capture_bytes && !run.check_only && IsSameFile(run.file_name, path)) {
    outcome.ending = CompileEnding::kOutputIsInput;
    return "Cannot write " + path + ": it is the test set file itself";
  }
  return {};
}

// The first lines of the output: the listing's head, or the script's "A".
void WriteOutputHead(CompileRun& run) {
  if (run.listing) {
    PrintLine(run, kProgramTitle, " ", kProgramVersion, " ", kListingIdentification);
    PrintLine(run, "File Name: ", run.file_name);
    PrintBanner(run, "", '*');
  } else {
    MakeOutputRoom(run, 3);
    AddCommand(run.records, "A");
  }
}

// The group loop over the test list: a header starts a group, every other
// row is selected (the host loads it) and compiled as a step. Whether the
// run stopped at a row (a listing then lacks what follows; stopped at the
// last check, it lacks nothing).
bool CompileRows(CompileRun& run) {
  CompileHost& host = run.host;
  std::size_t rows_bytes = 0;
  for (int row = 0; row < host.RowCount(); ++row) rows_bytes += host.RowText(row).size();
  std::size_t rows_bytes_done = host.RowText(0).size();

  run.current_row = 0;
  WriteTestSetHeader(run, 0);
  WriteGroupStart(run);
  const int last_row = host.RowCount() - 1;
  int last_step_row = -1;
  for (int row = 1; row <= last_row; ++row) {
    run.current_row = row;
    run.at_step = false;
    if (IsGroupHeaderRow(host, row)) {
      ReportOpenConnection(run, last_step_row);
      run.current_row = row;
      run.at_step = false;
      WriteTestSetHeader(run, row);
      WriteGroupStart(run);
      run.signalling_queried = false;
    } else {
      host.SelectRow(row);
      LoadStepFields(run);
      run.at_step = true;
      last_step_row = row;
      CompileTestStep(run);
    }
    rows_bytes_done += host.RowText(row).size();
    GrowOutput(run, rows_bytes_done, rows_bytes);
    if (Aborted(run)) break;
  }
  const bool stopped_in_rows = Aborted(run);
  ReportOpenConnection(run, last_step_row);
  return stopped_in_rows;
}

// The end of a run that wrote (or captured) its output, or failed to write it.
void Finish(const CompileRun& run, CompileOutcome& outcome, const CompileOptions& options,
            const std::string& path, bool written) {
  outcome.ending = written ? EndingOf(run) : CompileEnding::kWriteFailed;
  if (written && !options.capture_bytes) outcome.output_path = path;
}

// A listing keeps what was compiled, also when the run was aborted, and is
// shown in the viewer.
void FinishListing(CompileRun& run, CompileOutcome& outcome, const CompileOptions& options,
                   const std::string& path, bool stopped_in_rows) {
  outcome.bytes = std::move(run.listing_text);
  if (options.capture_bytes) return Finish(run, outcome, options, path, true);
  if (!WriteOutputFile(run, path, outcome.bytes, false)) {
    return Finish(run, outcome, options, path, false);
  }
  const std::string note = stopped_in_rows ? StoppedListingNote(run.stopped_at) : std::string();
  if (options.interactive && !run.host.ShowOutput(path, true, note)) {
    Tell(run, ViewerMissingMessage(path, true));
  }
  Finish(run, outcome, options, path, true);
}

// The download question after a script was written; the script is left for
// the download on Yes. A plain script is shown in the viewer instead.
void AskDownload(CompileRun& run, CompileOutcome& outcome, int encoding) {
  MessageBoxSpec question;
  question.title = "Download";
  question.buttons = MsgButtons::kYesNo;
  if (run.state == CompileState::kOk) {
    question.text = "File succesfully compiled! Start download?";
    question.icon = MsgIcon::kInformation;
    question.default_button = MsgResult::kYes;
  } else {
    question.text =
        "WARNING: Errors occured while compiling file! Do you really want to download it?";
    question.icon = MsgIcon::kQuestion;
    question.default_button = MsgResult::kNo;
  }
  // A plain script goes to the viewer instead.
  if (const std::string target = run.host.DownloadTarget(); !target.empty() && encoding != 0) {
    question.informative_text = "The script goes to " + target;
  }
  std::string& pending = outcome.download_script;
  if (run.host.ShowMessage(question) == MsgResult::kNo) pending.clear();
  if (!pending.empty() && encoding == 0) {
    if (!run.host.ShowOutput(pending, false, {})) Tell(run, ViewerMissingMessage(pending, false));
    pending.clear();
  }
}

// The post-pass of a script run that was not aborted: the script's bytes,
// written under the hourglass, then the download question.
void FinishScript(CompileRun& run, CompileOutcome& outcome, const CompileOptions& options,
                  const std::string& path, int encoding) {
  {
    const BusyCursor busy(run.host);
    outcome.bytes = TakeScriptBytes(run.records, encoding);
    if (!options.capture_bytes) {
      if (!WriteOutputFile(run, path, outcome.bytes, true)) {
        return Finish(run, outcome, options, path, false);
      }
      if (options.interactive) outcome.download_script = path;
    }
  }
  if (options.interactive) AskDownload(run, outcome, encoding);
  Finish(run, outcome, options, path, true);
}

// The run proper. Memory running out and the output limit end it by an
// exception, which CompileTestSet turns into a message.
void RunCompile(CompileRun& run, CompileOutcome& outcome, const CompileOptions& options) {
  run.bcch_band = 0;
  const int encoding = options.plain_script.value_or(run.host.PlainScriptRequested()) ? 0 : 1;
  if (!TakeFileName(run, outcome)) return;
  const std::string base = run.file_name.substr(0, static_cast<std::size_t>(run.extension_dot));
  const std::string path = options.output_path.value_or(base + (run.listing ? "TXT" : "DLD"));

  std::string refusal;
  bool stopped_in_rows = false;
  {
    const BusyCursor busy(run.host);
    refusal = RefusalBeforeCompiling(run, outcome, options, path);
    if (refusal.empty()) {
      run.state = CompileState::kOk;
      run.last_rf_level.clear();
      WriteOutputHead(run);
      stopped_in_rows = CompileRows(run);
    }
  }
  if (!refusal.empty()) {
    outcome.message = std::move(refusal);
    Tell(run, outcome.message);
    return;
  }
  if (run.check_only) {
    outcome.ending = EndingOf(run);
    return;
  }
  if (run.listing) return FinishListing(run, outcome, options, path, stopped_in_rows);
  // An aborted script run writes nothing; no write failed.
  if (Aborted(run)) {
    outcome.ending = CompileEnding::kAborted;
    return;
  }
  FinishScript(run, outcome, options, path, encoding);
}

}  // namespace

std::string ViewerMissingMessage(const std::string& path, bool listing) {
  if (CurrentPlatform() == Platform::kWindows) {
    return "NOTEPAD.EXE not found !\rLoad " + path + " in any Text Editor";
  }
  // Elsewhere no program of that name is looked for, so none is named.
  return std::string("No text viewer found to show the ") + (listing ? "listing" : "script") +
         ". It was written to " + path + ".";
}

CompileOutcome CompileTestSet(CompileHost& host, bool listing, const CompileOptions& options) {
  CompileOutcome outcome;
  CompileRun run(host);
  run.listing = listing;
  run.check_only = options.check_only;
  run.max_output_bytes = options.max_output_bytes;
  try {
    RunCompile(run, outcome, options);
    outcome.errors = std::move(run.errors);
    outcome.errors_not_kept = run.errors_not_kept;
    return outcome;
  } catch (const std::bad_alloc&) {
    outcome.ending = CompileEnding::kOutOfMemory;
  } catch (const OutputLimitReached&) {
    outcome.ending = CompileEnding::kTooLarge;
  }
  // A file is only ever replaced whole, so none is left half-written. What
  // the run held is given back before the message is made.
  run.records = ScriptRecords();
  run.listing_text = std::string();
  outcome.bytes = std::string();
  outcome.download_script.clear();
  outcome.output_path.clear();
  outcome.errors = std::move(run.errors);
  outcome.errors_not_kept = run.errors_not_kept;
  std::string file_name = run.file_name.empty() ? host.TestSetFileName() : run.file_name;
  // A check of a test set never saved.
  if (file_name.empty()) file_name = "the test set";
  outcome.message = outcome.ending == CompileEnding::kOutOfMemory
                        ? "Not enough memory to compile " + file_name
                        : "Cannot compile " + file_name + ": the " +
                              (listing ? "listing" : "script") + " would be larger than " +
                              SizeText(run.max_output_bytes);
  Tell(run, outcome.message);
  return outcome;
}

}  // namespace t7366
