// The editor's side of interrupted saves (model/interrupted_save.h): when a
// file is loaded or saved, and at start for every file, the person is told
// which save was cut short and where the previous version is, and may put
// it back.
#pragma once

#include <string>

#include "editor/main_form.h"

namespace t7366 {

// "The save of X was interrupted, … Put the previous version back?" with Yes
// and No, under the title "Interrupted Save". Yes writes the previous
// version back; No keeps the file as it is and forgets the record (the copy
// stays where the question said).
void OfferInterruptedSaves(MainForm& form, const std::string& path);
void OfferAllInterruptedSaves(MainForm& form);

}  // namespace t7366
