// The file side of the main window: the window title, the save prompt, the
// file dialog, saving and loading test sets, and reading and rewriting the
// settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/main_form.h"

namespace t7366 {

// The caption: the test set's full path, or the program title and a blank.
void UpdateTitle(MainForm& form);

// False when the user cancelled or a save asked for did not complete; Yes
// saves first, No drops the changes.
bool AskSaveIfModified(MainForm& form, std::string_view title);

// The open or save dialog with the config file filter. True when a file was
// chosen: `file_name` then holds its path, with ".CFG" appended when the
// path has no dot at all.
bool ChooseFile(MainForm& form, std::string_view title, std::string& file_name, bool for_save);

// The question before an existing file is replaced by a save under a chosen
// name: "File already exist! Overwrite?", titled with the path, Yes first.
MessageBoxSpec OverwriteQuestion(const std::string& path);

// Writes the test set, asking for a name first with `save_as` or when there
// is none.
void SaveTestSet(MainForm& form, bool save_as);

// Loads (add false) or appends (add true) a test set file; with an empty
// name the user is asked (save prompt, then file dialog).
void LoadTestSet(MainForm& form, bool add, const std::string& file_name);

// Loads one of the recently used files (the File menu's list), as "&Load
// File" would after its dialog. Returns false when the file is gone: the
// user was told as a load tells it, nothing changed, and the caller drops it
// from the list.
bool LoadRecentFile(MainForm& form, const std::string& path);

// Whether `rows` with `more` after them still make a file the program can
// load again (kMaxTestSetRows, kMaxFileBytes).
bool FitsTestSetFileLimits(const std::vector<std::string>& rows,
                           const std::vector<std::string>& more);

// The message when rows cannot be added for those limits; `what` says what
// was to be added ("/t/B.CFG", "The steps on the clipboard").
std::string BeyondFileLimitsMessage(const std::string& what);

// Reads the settings file of `directory` into the form (port, baud rate,
// system, model, network codes, templates and "&Standard Tests" entries).
void ReadSettings(MainForm& form, const std::string& directory);

// Rewrites the settings file with the current values; warns on failure.
void WriteSettings(MainForm& form);

}  // namespace t7366
