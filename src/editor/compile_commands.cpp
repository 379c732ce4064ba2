#include "editor/compile_commands.h"

#include "editor/form_compile_host.h"
#include "editor/step_transfer.h"

namespace t7366 {

CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options) {
  FormCompileHost host(form);
  CompileOutcome outcome = CompileTestSet(host, listing, options);
  ApplyCompileOutcome(form, outcome, options);
  if (outcome.ending == CompileEnding::kOutOfMemory) {
    // Memory may have run out halfway through loading a step into the
    // controls. Every step is in its row (the step shown was stored before
    // the next was loaded), so the shown one is loaded again from its row.
    form.StepLoading = false;
    form.MeasClickActive = false;
    LoadStep(form, form.CurrentStepIndex);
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

}  // namespace t7366
