// The window runs every handler of the main window through RunHandler: a
// handler that runs out of memory stops where it is, the editing state is
// made whole again and the user is told, and the program goes on with the
// test set as the handler left it.
#pragma once

#include <utility>

#include "editor/main_form.h"
#include "model/out_of_memory.h"

namespace t7366 {

// After a handler stopped half way: no step is left half loaded (it is shown
// again, or none is, so that a mixture of two steps is never stored into a
// row), the highlighted row is the step shown, and the title names the file
// the list belongs to.
void RecoverStoppedHandler(MainForm& form);

// RecoverStoppedHandler, then the message kOutOfMemoryText.
void ReportStoppedHandler(MainForm& form);

// Runs `handler`; returns false when it ran out of memory and was stopped.
template <typename Handler>
bool RunHandler(MainForm& form, Handler&& handler) {
  return RunUnlessOutOfMemory(std::forward<Handler>(handler),
                              [&form] { ReportStoppedHandler(form); });
}

}  // namespace t7366
