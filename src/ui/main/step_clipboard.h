// The test list's steps on the desktop's clipboard: their lines as a test set
// file holds them (editor/block_commands.h), under a type of the program's
// own with the bytes as they are, and as plain text for any other program
// (a text editor shows, and gives back, the lines of a .CFG file).
#pragma once

#include <string>

namespace t7366::ui {

// The clipboard type of the steps' Windows-1252 bytes.
inline constexpr char kStepsMimeType[] = "application/x-tarnvik-7366-steps";

// Puts the steps' text (Windows-1252) on the clipboard.
void PutStepsOnClipboard(const std::string& text);
// The clipboard's steps: the program's own type when it is there, else the
// plain text in Windows-1252 (a character the code page lacks becomes '?').
std::string StepsFromClipboard();

}  // namespace t7366::ui
