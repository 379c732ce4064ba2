/*
 * Puts the main window back in order after a handler ran out of memory: loading flags are cleared,
 * a half-loaded step is loaded again from its row (or none is shown), and then the list highlight
 * and the title follow that step.
 */
#include "editor/command_guard.h"

#include <string>

#include "editor/file_commands.h"
#include "editor/step_transfer.h"

namespace t7366 {

void RecoverStoppedHandler(MainForm& form) {
  const bool half_loaded = form.StepLoading;
  form.StepLoading = false;
  form.MeasClickActive = false;
  const int rows = static_cast<int>(form.set.rows.size());
  // An index at or past the row count names a row that is gone; -1 means no step is shown.
  if (form.CurrentStepIndex >= rows) form.CurrentStepIndex = -1;
  if (half_loaded) {
    RunUnlessOutOfMemory([&form] { LoadStep(form, form.CurrentStepIndex); },
                         [&form] {
                           // The controls stay mixed: with no step shown they
                           // are never stored.
                           form.StepLoading = false;
                           form.CurrentStepIndex = -1;
                         });
  }
  form.TestList.list_index = form.CurrentStepIndex;
  RunUnlessOutOfMemory([&form] { UpdateTitle(form); }, [] {});
}

void ReportStoppedHandler(MainForm& form) {
  RecoverStoppedHandler(form);
  RunUnlessOutOfMemory(
      [&form] {
        MessageBoxSpec box;
        box.text = std::string(kOutOfMemoryText);
        form.ui->ShowMessage(box);
      },
      [] {});
}

}  // namespace t7366
