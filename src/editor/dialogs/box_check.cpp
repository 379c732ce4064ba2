/*
 * The range check every dialog runs on a box, plus the OK-only message it reports. A failed
 * check's step can then be given the box's name by SayWhichBox.
 */
#include "editor/dialogs/box_check.h"

#include <utility>

namespace t7366::dialogs {

MessageBoxSpec OkMessage(std::string text) {
  MessageBoxSpec box;
  box.text = std::move(text);
  box.buttons = MsgButtons::kOk;
  box.icon = MsgIcon::kNone;
  box.default_button = MsgResult::kOk;
  return box;
}

DialogStep CheckBoxRange(std::string& text, const BoxRange& range, bool report, int box_id,
                         char decimal_separator) {
  DialogStep step;
  // An empty box gives the default step with result kInRange, so a blank field passes untouched.
  if (text.empty()) return step;
  step.result = NormalizeNumber(text, range.format, range.low, range.high, decimal_separator);
  if (step.result != kInRange && report) {
    step.message = OkMessage(RangeMessage(range.low, range.high));
    step.focus_box = box_id;
  }
  return step;
}

void SayWhichBox(DialogStep& step, std::string about) {
  if (step.message) step.message->informative_text = std::move(about);
}

}  // namespace t7366::dialogs
