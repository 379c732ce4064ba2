#include "editor/compile_commands.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "editor/batch_ui.h"
#include "editor/command_guard.h"
#include "editor/form_compile_host.h"
#include "editor/interlocks.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

// The person during a check: asked and told nothing, but shown the busy
// cursor of the window.
class CheckUi : public BatchUi {
 public:
  explicit CheckUi(UiServices& window) : window_(window) {}
  void SetBusyCursor(bool busy) override { window_.SetBusyCursor(busy); }

 private:
  UiServices& window_;
};

}  // namespace

CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options) {
  const int shown = form.CurrentStepIndex;
  FormCompileHost host(form);
  CompileOutcome outcome = CompileTestSet(host, listing, options);
  // The problems are made before anything is applied, and applying takes no
  // memory, so a run that has ended is applied whole. Without the memory to
  // list the problems they are counted: what the run wrote stands.
  CompileProblems problems;
  try {
    problems = ProblemsOf(outcome);
  } catch (const std::bad_alloc&) {
    problems = CountedProblems(outcome);
  }
  problems.compile_count = form.problems.compile_count + 1;
  ApplyCompileOutcome(form, outcome, options);
  form.problems = std::move(problems);
  if (outcome.ending == CompileEnding::kOutOfMemory) {
    // Memory may have run out halfway through loading a step into the
    // controls. Every step is in its row (the step shown was stored before
    // the next was loaded), so the shown one is loaded again from its row.
    form.StepLoading = false;
    form.MeasClickActive = false;
    LoadStep(form, form.CurrentStepIndex);
  }
  // The run selected every row it compiled. The window shows the step it
  // showed before, unless the person stopped at an error: that step stays.
  // Memory that runs out on the way leaves the run as it ended and a whole
  // step shown (the run's last, or none).
  if (options.interactive && outcome.ending != CompileEnding::kAborted &&
      form.CurrentStepIndex != shown) {
    RunUnlessOutOfMemory(
        [&form, shown] {
          StoreStep(form, form.CurrentStepIndex);
          SetTestListIndex(form, shown);
        },
        [&form] { RecoverStoppedHandler(form); });
  }
  return outcome;
}

void ApplyCompileOutcome(MainForm& form, CompileOutcome& outcome, const CompileOptions& options) {
  // Moved, not copied: applying takes no memory, so a run that has ended
  // cannot be stopped half-applied.
  if (outcome.test_set_file_name) form.set.file_name = std::move(*outcome.test_set_file_name);
  // Only a script written by this run may be handed to the download; a run
  // without a person (the command line) leaves it alone.
  if (options.interactive) form.PendingScriptFile = std::move(outcome.download_script);
}

void ConnectCompiler(MainForm& form) {
  form.compile_test_set = [&form](bool listing) { CompileForm(form, listing); };
}

CheckResult CheckTestSet(MainForm& form) {
  // The check runs on a copy of the window. Compiling stores the step shown
  // and selects every row, which stores each step left: a row made by hand
  // can come back in its full form, and a setting is normalised. None of
  // that may reach the test set, its modified flag, the selection or the
  // step shown.
  CheckUi ui(*form.ui);
  MainForm copy = form;
  copy.ui = &ui;
  copy.compile_test_set = nullptr;
  // The copy's row changes have no reader: the window's list and the undo
  // history follow the real rows only.
  copy.row_journal = RowJournal();

  std::vector<CompileError> found;
  // A setting of the step shown that the commands would refuse is a problem
  // of that step; the compile still reads it as it stands.
  ErrMainFrmTxt(copy);
  for (std::string& message : ui.messages) {
    CompileError error;
    error.row = form.CurrentStepIndex;
    error.at_step = true;
    error.step_name = ShortenedName(form.TestName.text);
    error.group = GroupOfRow(form, form.CurrentStepIndex);
    error.message = std::move(message);
    found.push_back(std::move(error));
  }
  ui.messages.clear();
  StoreStep(copy, copy.CurrentStepIndex);

  FormCompileHost host(copy);
  CompileOptions options;
  options.check_only = true;
  const CompileOutcome outcome = CompileTestSet(host, false, options);

  CompileProblems problems = ProblemsOf(outcome);
  problems.errors.insert(problems.errors.begin(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
  // Nothing else should have spoken; whatever did is not lost.
  for (std::string& message : ui.messages) {
    CompileError error;
    error.message = std::move(message);
    problems.errors.push_back(std::move(error));
  }
  problems.compile_count = form.problems.compile_count + 1;
  CheckResult result;
  result.summary = ProblemsSummary(problems);
  result.clean = problems.errors.empty() && problems.errors_not_kept == 0;
  form.problems = std::move(problems);
  return result;
}

bool SelectProblemRow(MainForm& form, std::size_t index) {
  if (index >= form.problems.errors.size()) return false;
  const int row = form.problems.errors[index].row;
  if (row < 0 || row >= static_cast<int>(form.set.rows.size())) return false;
  ClickTestListRow(form, row);
  return form.TestList.list_index == row;
}

}  // namespace t7366
