// What the four parameter dialogs share: a text box as data, the range check
// of a box with its message, and the instruction a dialog gives its front end
// after each event (show a message, put the focus back, close).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/message_box.h"
#include "model/numbers.h"

namespace t7366::dialogs {

// A text box of a dialog. Texts are Windows-1252.
struct DialogBox {
  std::string text;
  bool visible = true;
  bool enabled = true;
  bool highlighted = false;    // cyan background: a hint, the box stays editable
  std::size_t max_length = 0;  // 0: no limit
};

// A numeric box's format and accepted range.
using BoxRange = NumberRange;

// Colour of a highlighted box: cyan.
inline constexpr int kHighlightRed = 0;
inline constexpr int kHighlightGreen = 255;
inline constexpr int kHighlightBlue = 255;

// The front end's next move after a dialog event.
struct DialogStep {
  int result = kInRange;                  // result of the check that ran
  std::optional<MessageBoxSpec> message;  // show it (OK button, program title)
  int focus_box = -1;                     // give this box the focus (after the message), -1 none
  bool check_focused_box = false;         // move the focus to OK so the box's check runs
  bool closed = false;                    // the dialog closes (stored when `stored`)
  bool stored = false;
};

// An OK-only message with the program title.
MessageBoxSpec OkMessage(std::string text);

// The range check of a box: an empty box passes and is left alone; otherwise
// the text is normalised, written back when inside the range, and on failure
// (when `report`) the message "Insert Value between <low> and <high>" is set
// and the focus goes back to `box_id`.
DialogStep CheckBoxRange(std::string& text, const BoxRange& range, bool report, int box_id,
                         char decimal_separator);

// Names the box a failed check's message is about, under the message
// (BoxOfStep: "Level 5 +/- (dB) of step "Call""); nothing without a message.
void SayWhichBox(DialogStep& step, std::string about);

}  // namespace t7366::dialogs
