// Work not yet saved survives a crash: the program writes the test set now
// and then to a recovery file of its own (never over the user's file), with
// a note of the file it belongs to, and the next start offers to restore it.
// Where the files lie and when they are written is the toolkit layer's
// business; what they hold and how a restore goes is here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/main_form.h"
#include "model/file_io.h"

namespace t7366 {

// What the note beside a recovery file says.
struct RecoveryNote {
  std::string file_name;  // full path of the test set's file, empty when never saved
  std::string set_name;   // the test set name
};

std::string SerializeRecoveryNote(const RecoveryNote& note);
// nullopt for a note that is not one.
std::optional<RecoveryNote> ParseRecoveryNote(std::string_view bytes);

// Writes the note to `note_path`, then the test set (as a save writes it,
// atomically, replacing a symbolic link rather than following it) to
// `set_path`; the test set stays modified and keeps its file name.
FileResult WriteRecoveryFiles(const MainForm& form, const std::string& set_path,
                              const std::string& note_path);

// The question of the next start: "Restore unsaved changes to X from
// 10:42?", X the file's full path, or the test set name (or "Untitled") for
// a set never saved, with any control characters shown escaped.
std::string RecoveryQuestion(const RecoveryNote& note, std::string_view time);

// Loads the recovered test set as a load would, then gives it the original
// file name (so that "&Save File" writes there) and marks it modified.
// False when the file could not be loaded (the user was told): the test set
// is then not given the original's name, so that no save can write an empty
// or foreign set over it.
bool RestoreRecoveredSet(MainForm& form, const std::string& set_path, const RecoveryNote& note);

}  // namespace t7366
