// The compile run: file name and group structure checks, the group loop over
// the test list, and the output (script with the download question, or the
// listing with the viewer).
#include <string>

#include "compiler/compile_run.h"
#include "compiler/compiler.h"
#include "compiler/limits_network.h"
#include "compiler/script_file.h"
#include "compiler/step_compiler.h"
#include "model/file_io.h"
#include "model/names.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

constexpr std::string_view kListingIdentification = "GSM autotest compiler";

MsgResult Tell(CompileHost& host, std::string text) {
  MessageBoxSpec box;
  box.text = std::move(text);
  return host.ShowMessage(box);
}

bool IsGroupHeaderRow(const CompileHost& host, int row) {
  return GroupHeaderKind(host.RowText(row)) != 0;
}

// The group start for a header row; false, writing nothing, for other rows.
bool WriteTestSetHeader(CompileRun& run, int row) {
  static constexpr std::string_view kWords[] = {"", "CABLE", "AIR", "COUPLER"};
  const int kind = GroupHeaderKind(run.host.RowText(row));
  if (kind == 0) return false;
  const std::string word(kWords[kind]);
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
    AddName(run.records, "AUTotest:NAME " + word + ",'" + (row == 0 ? name : std::string()) + "'");
  }
  ResetChangeMemory(run);
  run.connection_open = 0;
  run.connection_kind = 0;
  return true;
}

void WriteGroupStart(CompileRun& run) {
  for (int i = 1; i <= 8; ++i) {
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

void ReportOpenConnection(CompileRun& run, int last_step_row, const std::string& last_step_name) {
  if (run.connection_open <= 0) return;
  run.current_row = last_step_row;
  run.current_step_name = last_step_name;
  ReportCompileError(run, "Last Test Step needs a Release");
}

std::string ViewerMissingMessage(const std::string& path) {
  return "NOTEPAD.EXE not found !\rLoad " + path + " in any Text Editor";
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
  Tell(run.host, first.WriteProtected() ? path + " already exists and is write protected"
                                        : DescribeWriteFailure(path, first));
  run.host.SetBusyCursor(true);
  if (run.state == kCompileOk) run.state = kCompileErrors;
  if (WriteFileSafely(path, bytes).ok()) return true;
  run.state = kCompileAborted;
  return false;
}

// After the first rows of a large script, the room for the whole script is
// taken at once from their size, so that the bytes are not moved again and
// again as they grow.
constexpr int kSizingRows = 512;

void ReserveScriptSpace(CompileRun& run, int rows_done, int rows) {
  if (run.listing) return;
  const double per_row =
      static_cast<double>(run.records.done.size() + run.records.text.size()) / rows_done;
  run.records.done.reserve(static_cast<std::size_t>(per_row * 1.25 * rows));
}

}  // namespace

CompileOutcome CompileTestSet(CompileHost& host, bool listing, const CompileOptions& options) {
  CompileOutcome outcome;
  CompileRun run(host);
  run.listing = listing;
  run.bcch_band = 0;
  const int encoding = options.plain_script.value_or(host.PlainScriptRequested()) ? 0 : 1;

  // File name: a test set that was never saved is saved first.
  if (FindExtensionDot(host.TestSetFileName()) == 0) {
    outcome.refusal = "Wrong Filename, save File first!";
    Tell(host, outcome.refusal);
    host.SaveTestSetAs();
    if (FindExtensionDot(host.TestSetFileName()) == 0) {
      outcome.refused = true;
      return outcome;
    }
    outcome.refusal.clear();
  }

  host.SetBusyCursor(true);
  if (const std::string refusal = CheckGroupStructure(host); !refusal.empty()) {
    host.SetBusyCursor(false);
    outcome.refused = true;
    outcome.refusal = refusal;
    Tell(host, refusal);
    return outcome;
  }

  run.state = kCompileOk;
  run.last_rf_level.clear();
  std::string& file_name = host.TestSetFileName();
  const int dot = FindExtensionDot(file_name);
  const std::string base = file_name.substr(0, static_cast<std::size_t>(dot));
  const std::string path = options.output_path.value_or(base + (listing ? "TXT" : "DLD"));

  if (listing) {
    PrintLine(run, kProgramTitle, " ", kProgramVersion, " ", kListingIdentification);
    PrintLine(run, "File Name: ", file_name);
    PrintBanner(run, "", '*');
  } else {
    AddCommand(run.records, "A");
  }

  // Group loop.
  run.current_row = 0;
  WriteTestSetHeader(run, 0);
  WriteGroupStart(run);
  const int last_row = host.RowCount() - 1;
  int last_step_row = -1;
  std::string last_step_name;
  for (int row = 1; row <= last_row; ++row) {
    run.current_row = row;
    run.current_step_name.clear();
    if (IsGroupHeaderRow(host, row)) {
      ReportOpenConnection(run, last_step_row, last_step_name);
      run.current_row = row;
      run.current_step_name.clear();
      WriteTestSetHeader(run, row);
      WriteGroupStart(run);
      run.signalling_queried = false;
    } else {
      host.SelectRow(row);
      LoadStepFields(run);
      run.current_step_name = host.TestName();
      last_step_row = row;
      last_step_name = run.current_step_name;
      CompileTestStep(run);
    }
    if (row == kSizingRows) ReserveScriptSpace(run, row, last_row);
    if (Aborted(run)) break;
  }
  ReportOpenConnection(run, last_step_row, last_step_name);
  host.SetBusyCursor(false);
  outcome.errors = std::move(run.errors);

  const auto finish = [&](bool written) {
    outcome.state = run.state;
    if (written && !options.capture_bytes) outcome.output_path = path;
    outcome.write_failed = !written;
    return std::move(outcome);  // the bytes may be large: never copied
  };

  if (listing) {
    // An aborted listing keeps what was written so far.
    outcome.bytes = std::move(run.listing_text);
    if (options.capture_bytes) return finish(true);
    if (!WriteOutputFile(run, path, outcome.bytes)) return finish(false);
    if (options.interactive && !host.StartViewer(path)) Tell(host, ViewerMissingMessage(path));
    return finish(true);
  }

  if (Aborted(run)) {
    // Nothing to write; no write failed.
    outcome.state = run.state;
    return outcome;
  }
  host.SetBusyCursor(true);
  outcome.bytes = TakeScriptBytes(run.records, encoding);
  if (!options.capture_bytes) {
    std::string& pending = host.PendingScriptFile();
    const std::string pending_before = pending;
    if (options.interactive) pending = path;
    if (!WriteOutputFile(run, path, outcome.bytes)) {
      if (options.interactive) pending = pending_before;
      host.SetBusyCursor(false);
      return finish(false);
    }
  }
  host.SetBusyCursor(false);
  if (!options.interactive) return finish(true);

  MessageBoxSpec question;
  question.title = "Download";
  question.buttons = MsgButtons::kYesNo;
  if (run.state == kCompileOk) {
    question.text = "File succesfully compiled! Start download?";
    question.icon = MsgIcon::kInformation;
    question.default_button = MsgResult::kYes;
  } else {
    question.text =
        "WARNING: Errors occured while compiling file! Do you really want to download it?";
    question.icon = MsgIcon::kQuestion;
    question.default_button = MsgResult::kNo;
  }
  std::string& pending = host.PendingScriptFile();
  if (host.ShowMessage(question) == MsgResult::kNo) pending.clear();
  if (!pending.empty() && encoding == 0) {
    if (!host.StartViewer(pending)) Tell(host, ViewerMissingMessage(pending));
    pending.clear();
  }
  return finish(true);
}

}  // namespace t7366
