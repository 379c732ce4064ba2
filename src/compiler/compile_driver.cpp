// The compile run: file name and group structure checks, the group loop over
// the test list, and the output (script with the download question, or the
// listing with the viewer).
#include <algorithm>
#include <filesystem>
#include <new>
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
  run.connection_open = 0;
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
  if (run.connection_open <= 0) return;
  run.current_row = last_step_row;
  run.at_step = last_step_row >= 0;
  ReportCompileError(run, "Last Test Step needs a Release");
}

// Writes the output file without ever leaving it half-written. When the file
// cannot be replaced the person is told and, after the OK, one more attempt
// is made; when that fails too the run ends as aborted.
bool WriteOutputFile(CompileRun& run, const std::string& path, const std::string& bytes) {
  const WriteResult first = WriteFileSafely(path, bytes);
  if (first.ok()) return true;
  run.host.SetBusyCursor(false);
  // The message of a protected file where that is what happened; else what
  // did happen (a missing folder, a full disk, a name too long).
  Tell(run, first.WriteProtected() ? path + " already exists and is write protected"
                                   : DescribeWriteFailure(path, first));
  run.host.SetBusyCursor(true);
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

// The run proper. Memory running out and the output limit end it by an
// exception, which CompileTestSet turns into a message.
void RunCompile(CompileRun& run, CompileOutcome& outcome, const CompileOptions& options) {
  CompileHost& host = run.host;
  const bool listing = run.listing;
  run.bcch_band = 0;
  const int encoding = options.plain_script.value_or(host.PlainScriptRequested()) ? 0 : 1;

  // File name: a test set that was never saved is saved first (a check
  // names no output and takes it as it stands).
  ExtensionDot file = FindExtensionDot(host.TestSetFileName());
  if (file.dot == 0 && !run.check_only) {
    outcome.message = "Wrong Filename, save File first!";
    Tell(run, outcome.message);
    host.SaveTestSetAs();
    file = FindExtensionDot(host.TestSetFileName());
    if (file.dot == 0) {
      outcome.ending = CompileEnding::kRefused;
      return;
    }
    outcome.message.clear();
  }
  if (file.name != host.TestSetFileName() && !run.check_only) {
    outcome.test_set_file_name = file.name;
  }
  run.file_name = std::move(file.name);

  host.SetBusyCursor(true);
  if (std::string refusal = CheckGroupStructure(host); !refusal.empty()) {
    host.SetBusyCursor(false);
    outcome.ending = CompileEnding::kRefused;
    outcome.message = std::move(refusal);
    Tell(run, outcome.message);
    return;
  }

  run.state = CompileState::kOk;
  run.last_rf_level.clear();
  const std::string& file_name = run.file_name;
  const std::string base = file_name.substr(0, static_cast<std::size_t>(file.dot));
  const std::string path = options.output_path.value_or(base + (listing ? "TXT" : "DLD"));
  // A test set named like its output (A.DLD), or an output path that leads
  // to the test set through a link, would be overwritten by its own script.
  if (!options.capture_bytes && !run.check_only && IsSameFile(file_name, path)) {
    host.SetBusyCursor(false);
    outcome.ending = CompileEnding::kOutputIsInput;
    outcome.message = "Cannot write " + path + ": it is the test set file itself";
    Tell(run, outcome.message);
    return;
  }

  if (listing) {
    PrintLine(run, kProgramTitle, " ", kProgramVersion, " ", kListingIdentification);
    PrintLine(run, "File Name: ", file_name);
    PrintBanner(run, "", '*');
  } else {
    MakeOutputRoom(run, 3);
    AddCommand(run.records, "A");
  }

  std::size_t rows_bytes = 0;
  for (int row = 0; row < host.RowCount(); ++row) rows_bytes += host.RowText(row).size();
  std::size_t rows_bytes_done = host.RowText(0).size();

  // Group loop.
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
  // Stopped at a row, the listing lacks what follows; stopped at the last
  // check, it lacks nothing.
  const bool stopped_in_rows = Aborted(run);
  ReportOpenConnection(run, last_step_row);
  host.SetBusyCursor(false);
  if (run.check_only) {
    outcome.ending = EndingOf(run);
    return;
  }

  const auto finish = [&](bool written) {
    outcome.ending = written ? EndingOf(run) : CompileEnding::kWriteFailed;
    if (written && !options.capture_bytes) outcome.output_path = path;
  };

  if (listing) {
    // An aborted listing keeps what was written so far.
    outcome.bytes = std::move(run.listing_text);
    if (options.capture_bytes) return finish(true);
    if (!WriteOutputFile(run, path, outcome.bytes)) return finish(false);
    const std::string note = stopped_in_rows ? StoppedListingNote(run.stopped_at) : std::string();
    if (options.interactive && !host.ShowOutput(path, true, note)) {
      Tell(run, ViewerMissingMessage(path, true));
    }
    return finish(true);
  }

  if (Aborted(run)) {
    // Nothing to write; no write failed.
    outcome.ending = CompileEnding::kAborted;
    return;
  }
  host.SetBusyCursor(true);
  outcome.bytes = TakeScriptBytes(run.records, encoding);
  if (!options.capture_bytes) {
    if (!WriteOutputFile(run, path, outcome.bytes)) {
      host.SetBusyCursor(false);
      return finish(false);
    }
    if (options.interactive) outcome.download_script = path;
  }
  host.SetBusyCursor(false);
  if (!options.interactive) return finish(true);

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
  std::string& pending = outcome.download_script;
  if (host.ShowMessage(question) == MsgResult::kNo) pending.clear();
  // A plain script is shown in the viewer instead of being downloaded.
  if (!pending.empty() && encoding == 0) {
    if (!host.ShowOutput(pending, false, {})) Tell(run, ViewerMissingMessage(pending, false));
    pending.clear();
  }
  finish(true);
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
  host.SetBusyCursor(false);
  Tell(run, outcome.message);
  return outcome;
}

}  // namespace t7366
