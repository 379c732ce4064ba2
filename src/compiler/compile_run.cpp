/*
 * Holds the state of one compile run and the helpers the step compilers share. These cover error
 * reporting with its Continue question and splitting the loaded step's texts into fields. A memory
 * of last values turns repeated settings into no output, and the output buffer grows within its
 * byte limit. Output goes to listing_text for a listing and to the script records otherwise; the
 * label, jump and print helpers do nothing in the other mode.
 */
#include "compiler/compile_run.h"

#include <algorithm>

#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {

bool Aborted(const CompileRun& run) {
  return run.state == CompileState::kAborted;
}

std::string ErrorPlace(const CompileError& error) {
  if (error.row < 0) return {};
  // Rows are shown counting from 1, so row index 4 reads "row 5".
  const std::string row = "row " + std::to_string(error.row + 1);
  const std::string_view group = GroupWord(error.group);
  if (!error.at_step) {
    return group.empty() ? "the group header (" + row + ")"
                         : "the " + std::string(group) + " group header (" + row + ")";
  }
  // For example, a step named X at row index 4 with no group word reads: test step "X" (row 5).
  std::string place =
      error.step_name.empty() ? "an unnamed test step" : "test step \"" + error.step_name + "\"";
  place += group.empty() ? " (" + row + ")" : " (" + std::string(group) + " group, " + row + ")";
  return place;
}

std::string ErrorInformativeText(const CompileError& error) {
  const std::string place = ErrorPlace(error);
  return place.empty() ? place : "In " + place;
}

std::string StoppedListingNote(std::string_view place) {
  if (place.empty()) {
    return "Incomplete listing: the compile was stopped at an error; the listing ends there.";
  }
  return "Incomplete listing: the compile was stopped at the error in " + std::string(place) +
         "; the listing ends there.";
}

void ReportCompileError(CompileRun& run, std::string_view message) {
  // Once the run is aborted, later errors are neither shown nor kept.
  if (Aborted(run)) return;
  // Set before asking, so an error answered with Yes still marks the run as having errors.
  run.state = CompileState::kErrorsContinued;
  CompileError error;
  error.row = run.current_row;
  error.at_step = run.at_step;
  // Cut to a readable length: a damaged plan may name a step with megabytes.
  if (run.at_step) error.step_name = ShortenedName(run.host.TestName());
  error.group = run.current_group;
  error.message = message;
  MessageBoxSpec box;
  std::string place;
  // The question and its place text are built only when someone will be asked.
  if (!run.check_only) {
    box.text = "ERROR: " + error.message + "! Continue?";
    box.title = "Download";
    box.buttons = MsgButtons::kYesNo;
    box.icon = MsgIcon::kCritical;
    box.default_button = MsgResult::kNo;
    box.informative_text = ErrorInformativeText(error);
    place = ErrorPlace(error);
  }
  // Past kMaxKeptErrors only the count of dropped errors grows.
  if (run.errors.size() < kMaxKeptErrors) {
    run.errors.push_back(std::move(error));
  } else {
    ++run.errors_not_kept;
  }
  // A check asks nobody and goes on as if answered Yes.
  if (run.check_only) return;
  const ArrowWhileAsking arrow(run.host);
  // No ends the run and keeps the place for the stopped-listing note.
  if (run.host.ShowMessage(box) == MsgResult::kNo) {
    run.state = CompileState::kAborted;
    run.stopped_at = std::move(place);
  }
}

void LoadStepFields(CompileRun& run) {
  const std::string& source = run.host.CurrentStepTexts();
  run.step_texts = source;
  run.field_ends.clear();
  // The host's texts are searched rather than the copy: reading back bytes
  // just copied would wait for the writes.
  ForEachByte(source, kMiddleDot, [&run](std::size_t dot) {
    // Each entry is the position of one kMiddleDot, which ends one field.
    run.field_ends.push_back(static_cast<std::uint32_t>(dot));
  });
}

std::string_view Field(const CompileRun& run, int n) {
  // Fields count from 1; text after the last dot belongs to no field.
  if (n < 1 || static_cast<std::size_t>(n) > run.field_ends.size()) return {};
  const auto index = static_cast<std::size_t>(n - 1);
  // With dots at 1 and 3, field 1 is byte 0 alone, and field 2 starts at 2 with length 1.
  const std::size_t start = index == 0 ? 0 : run.field_ends[index - 1] + 1;
  return std::string_view(run.step_texts).substr(start, run.field_ends[index] - start);
}

bool SettingChanged(CompileRun& run, int kind, int index) {
  if (kind == kSettingMemory) {
    if (index < 0 || index >= kSettingCount) return false;
    const std::string& text = run.host.TxtSetting(index);
    std::string& last = run.last_settings[static_cast<std::size_t>(index)];
    // An empty setting never counts as a change and leaves the stored value, so a later step that
    // repeats the value from before the empty one sends nothing.
    if (text.empty() || text == last) return false;
    last = text;
    return true;
  }
  if (kind == kStepTextMemory) {
    if (index < 1) return false;
    const std::string_view text = Field(run, index);
    const auto slot = static_cast<std::size_t>(index);
    // The vector grows on first use of a field number; slot 0 stays unused.
    if (run.last_step_texts.size() <= slot) run.last_step_texts.resize(slot + 1);
    std::string& last = run.last_step_texts[slot];
    if (text.empty() || text == last) return false;
    last = text;
    return true;
  }
  return false;
}

void ResetChangeMemory(CompileRun& run) {
  for (auto& s : run.last_settings) s.clear();
  // Emptied so that the first step after a header sees every non-empty setting as changed.
  run.last_step_texts.clear();
}

std::string MakeBannerLine(std::string_view text, char fill) {
  std::string line(3, fill);
  if (!text.empty()) {
    line += ' ';
    line += text;
    line += ' ';
  }
  // Text longer than 74 bytes is not cut. For example, text "X" with '-' gives "--- X " plus 74
  // dashes, 80 bytes in all.
  if (line.size() < 80) line.append(80 - line.size(), fill);
  return line;
}

ExtensionDot FindExtensionDot(std::string_view file_name) {
  ExtensionDot result{std::string(file_name), 0};
  const std::size_t size = file_name.size();
  // Only the last four characters are searched for a dot; names under four characters get dot 0,
  // which TakeFileName treats as a name that must be saved first.
  if (size < 4) return result;
  for (std::size_t i = size; i > size - 4; --i) {
    if (file_name[i - 1] == '.') {
      // dot counts the characters up to and including the dot: "A.PLN" gives 2, so the base "A."
      // takes the output extension.
      result.dot = static_cast<int>(i);
      return result;
    }
  }
  // Without a dot near the end, one is appended and dot becomes the new length.
  result.name += '.';
  result.dot = static_cast<int>(result.name.size());
  return result;
}

std::string& OutputBuffer(CompileRun& run) {
  return run.listing ? run.listing_text : run.records.done;
}

void ReserveExactly(std::string& text, std::size_t capacity) {
  // A string's own reserve takes at least twice its capacity.
  std::string grown;
  grown.reserve(capacity);
  grown.append(text);
  text.swap(grown);
}

void MakeOutputRoom(CompileRun& run, std::size_t bytes) {
  std::string& out = OutputBuffer(run);
  const std::size_t needed = out.size() + bytes;
  // Thrown before anything is written, so the buffer never passes the limit.
  if (needed > run.max_output_bytes) throw OutputLimitReached{};
  if (needed > out.capacity()) {
    // The buffer at least doubles, capped at the limit: capacity 1000 with 990 used and 20 more
    // needed becomes 2000 under a larger limit.
    ReserveExactly(out, std::min(std::max(needed, 2 * out.capacity()), run.max_output_bytes));
  }
}

void WriteLabel(CompileRun& run, int digit) {
  if (run.listing) return;
  AddLabel(run.records, digit);
}

void WriteJump(CompileRun& run, int digit) {
  if (run.listing) return;
  MakeOutputRoom(run, kJumpLineRoom);
  AddJump(run.records, digit);
}

void PrintLineText(CompileRun& run, std::string_view line) {
  if (!run.listing) return;
  // Two more bytes are counted for the CR LF that ends each line.
  MakeOutputRoom(run, line.size() + 2);
  run.listing_text += line;
  run.listing_text += "\r\n";
}

void PrintBanner(CompileRun& run, std::string_view text, char fill) {
  if (!run.listing) return;
  PrintLineText(run, MakeBannerLine(text, fill));
}

}  // namespace t7366
