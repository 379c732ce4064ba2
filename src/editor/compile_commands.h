// Connects the main window's "&Print" and "&Download" commands to the
// autotest compiler, which reads each step through the window; "Check Test
// Set", which compiles only to find the problems; and the choice of the
// step a problem lies in.
#pragma once

#include <cstddef>
#include <string>

#include "compiler/compiler.h"
#include "editor/main_form.h"

namespace t7366 {

// Sets form.compile_test_set to compile through the form.
void ConnectCompiler(MainForm& form);

// Compiles the form's test set, applies what the run changed
// (ApplyCompileOutcome) and keeps its problems in form.problems; the
// command-line compiler passes its own options, the window's commands the
// defaults. An interactive run ends with the step shown before it shown
// again, unless the person stopped it at an error: the list then shows the
// step of that error.
CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options = {});

// What a run changes in the window, moved out of its outcome: the test
// set's file name given a "." (a name without an extension), and after an
// interactive run the script that "&Download" hands to the transfer
// (PendingScriptFile), empty when there is none.
void ApplyCompileOutcome(MainForm& form, CompileOutcome& outcome, const CompileOptions& options);

// What "Check Test Set" found, for the window to show; form.problems lists
// the problems themselves.
struct CheckResult {
  bool clean = false;
  std::string summary;  // ProblemsSummary: "No problems found", "3 problems found"
};

// "Check Test Set": compiles the script as "&Download" would, with the step
// shown as it stands in the controls, and answers Yes to every error. It
// asks and tells nothing (no message box, no save first: a test set never
// saved is checked too), writes no file, and changes nothing in the window
// but form.problems: not the rows, the modified flag, the selection, the
// step shown, the file name or PendingScriptFile. An invalid setting of the
// step shown, which "&Download" would refuse, is a problem of that step.
CheckResult CheckTestSet(MainForm& form);

// Selects the row of problem `index` of form.problems and loads its step, as
// a click on that row does (and refused as that click is while a setting is
// invalid). False when the row was not selected: the problem is tied to no
// row, or its row is no longer in the list.
bool SelectProblemRow(MainForm& form, std::size_t index);

}  // namespace t7366
