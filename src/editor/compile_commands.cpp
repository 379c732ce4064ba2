#include "editor/compile_commands.h"

#include "editor/form_compile_host.h"
#include "editor/step_transfer.h"

namespace t7366 {

CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options) {
  FormCompileHost host(form);
  CompileOutcome outcome = CompileTestSet(host, listing, options);
  if (outcome.out_of_memory) {
    // Memory may have run out halfway through loading a step into the
    // controls. Every step is in its row (the step shown was stored before
    // the next was loaded), so the shown one is loaded again from its row.
    form.StepLoading = false;
    form.MeasClickActive = false;
    LoadStep(form, form.CurrentStepIndex);
  }
  return outcome;
}

void ConnectCompiler(MainForm& form) {
  form.compile_test_set = [&form](bool listing) { CompileForm(form, listing); };
}

}  // namespace t7366
