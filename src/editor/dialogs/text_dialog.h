// The text entry dialog: operator texts, softkeys, IDs, SMS texts and VGCS
// parameters of the loaded step, kept in its step text fields as
// subject|text and "|"-separated attribute fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/dialogs/box_check.h"
#include "model/step_options.h"

namespace t7366::dialogs {

inline constexpr int kTextBoxCount = 6;     // Tbox(0..5)
inline constexpr int kSubjectBox = 0;       // Tbox(0)
inline constexpr int kMultiLineBox = 1;     // Tbox(1)
inline constexpr int kTextLabelCount = 10;  // Label(0..9); 6..8 unused
inline constexpr std::size_t kStepTextCapacity = 900;
inline constexpr std::size_t kCapacityWarning = 80;

// What the main window hands over.
struct TextDialogInputs {
  int text_context = 0;  // TextContext: the TextButton that opened the dialog
  std::array<bool, kCallCount> call_checked{};  // ChkCall
  char decimal_separator = '.';
  std::string step_name;  // TestName, for the messages
};

struct TextDialog {
  std::string title;
  std::string group_name;  // the procedure group of "Enter Text for "
  std::array<DialogBox, kTextBoxCount> boxes;
  std::array<std::string, kTextLabelCount> labels;
  std::array<bool, kTextLabelCount> label_visible{};
  std::string hint;  // empty: none
  bool input_frame_visible = false;
  std::string input_frame_caption;
  std::array<std::string, 2> input_options;  // "Numeric", "Text"
  bool input_text_selected = false;          // InputOpt(1)
  std::string ok_caption;
  std::string cancel_caption;
  int main_field = 0;                              // TextContext while open
  int attribute_field = 0;                         // kNoTextField: none
  std::optional<MessageBoxSpec> capacity_message;  // to show on opening
  bool closed = false;
  char decimal_separator = '.';
  std::string step_name;
};

// Opening for a context; nullopt when the context is none of 1, 2, 3, 6, 8.
// Tbox(1) holds its text with "\n" line breaks.
std::optional<TextDialog> OpenTextDialog(std::string_view current_step_texts,
                                         const TextDialogInputs& inputs);

// Whether typing into the box turns characters into upper case.
bool UpperCasesTyping(int box);
// A Windows-1252 character in upper case (letters with accents included).
char UpperCaseCharacter(char c);

// The length a Tbox(1) text takes when stored: each line break is two
// characters ("|" and the line feed).
std::size_t StoredTextLength(std::string_view text);

// A user's edit of a box from `old_text` to `new_text`: the inserted
// characters are upper-cased where the box does so, a double quote becomes
// an apostrophe, the field and record separators (middle dot, bullet) are
// dropped, and so is "|" outside Tbox(1); the insertion is cut to the box's
// capacity. Returns the box's new text, which is also kept in the dialog.
std::string EditTextBox(TextDialog& dialog, int box, std::string_view old_text,
                        std::string_view new_text);

// Leaving a box: the numeric check of the context's ID, class, group ID,
// listener and call priority boxes.
DialogStep LeaveTextBox(TextDialog& dialog, int box);

// OK with the box that has the focus (none: -1): its check runs first; when
// it passes the fields are stored and the dialog closes.
DialogStep PressTextOk(TextDialog& dialog, int focused_box, std::string& current_step_texts);

// Cancel: nothing is stored.
DialogStep CancelTextDialog(TextDialog& dialog);

// Stored form of the multi-line text and back: "\n" <-> "|\n".
std::string TextToStored(std::string_view text);
std::string StoredToText(std::string_view stored);

// Sample data for pictures of the window: a question.
TextDialogInputs SampleTextInputs();
std::string SampleTextTexts();

}  // namespace t7366::dialogs
