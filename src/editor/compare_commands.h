// The commands of the compare window: "Compare With..." and "Compare With
// Saved" in the File menu compare the test set being edited, as it is now
// (the file's side is the old one), with a file; the window lists the
// differences (form.comparison) and its commands run here: compare again
// (F5), choose a line, go to the next or previous difference, close.
#pragma once

#include "editor/main_form.h"

namespace t7366 {

// Asks for a file ("Compare With") and compares the test set with it.
void CompareWithFile(MainForm& form);
// Compares the test set with its own file as saved.
void CompareWithSaved(MainForm& form);
// Reads the same file again and compares the test set, as it is now, again.
void CompareAgain(MainForm& form);

// Whether the rows or the test set's own values changed since the
// comparison: its row numbers may no longer be those of the window.
bool ComparisonOutOfDate(const MainForm& form);

// Chooses a line of the comparison. When the test set being edited has its
// step (found again through the rows inserted and removed since), that step
// is selected and shown as a click on its row would; otherwise the status
// says why not. Returns whether the step was selected.
bool ChooseComparedLine(MainForm& form, int line);

// Chooses the heading of the next (or previous) difference from the line
// chosen; false when there is none.
bool GoToDifference(MainForm& form, bool forward);

// The compare window was closed.
void EndComparison(MainForm& form);

}  // namespace t7366
