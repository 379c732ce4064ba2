// Connects the main window's "&Print" and "&Download" commands to the
// autotest compiler, which reads each step through the window.
#pragma once

#include "compiler/compiler.h"
#include "editor/main_form.h"

namespace t7366 {

// Sets form.compile_test_set to compile through the form.
void ConnectCompiler(MainForm& form);

// Compiles the form's test set and applies what the run changed
// (ApplyCompileOutcome); the command-line compiler passes its own options,
// the window's commands the defaults.
CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options = {});

// What a run changes in the window, moved out of its outcome: the test
// set's file name given a "." (a name without an extension), and after an
// interactive run the script that "&Download" hands to the transfer
// (PendingScriptFile), empty when there is none.
void ApplyCompileOutcome(MainForm& form, CompileOutcome& outcome, const CompileOptions& options);

}  // namespace t7366
