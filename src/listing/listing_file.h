// The file that a listing window shows, a listing or plain script that a
// compile wrote, and the window's commands that reach the person: "Save As"
// and "Open in Text Editor".
#pragma once

#include <optional>
#include <string>

#include "editor/ui_services.h"
#include "model/file_io.h"

namespace t7366 {

struct ListingFile {
  ListingSource source;  // the path, the test set name, listing or script
  std::string bytes;     // as read, shown and saved
};

// Reads source.path into `file.bytes`. On failure the message for the person
// ("Cannot read /t/PLAN.TXT: Permission denied"); the bytes are then left as
// they were.
FileResult ReadListingFile(ListingFile& file);

// "Save As": asks for a file name (a name without an extension gets the
// file's own kind, .TXT or .DLD; an existing file is replaced only when the
// person says so) and writes the bytes shown there, whole or not at all.
// The path written, or nullopt when the person cancelled or the write
// failed (and was reported).
std::optional<std::string> SaveListingAs(UiServices& ui, const ListingFile& file);

// "Open in Text Editor": the file in the desktop's text viewer, or the
// message that none could be started.
void OpenListingInTextEditor(UiServices& ui, const ListingFile& file);

}  // namespace t7366
