// The shapes of the questions the program asks a person: shared by the editor
// (which shows them through its UI services) and the compiler (which asks
// through its host).
#pragma once

#include <string>

namespace t7366 {

enum class MsgButtons { kOk, kYesNo, kYesNoCancel };
enum class MsgIcon { kNone, kCritical, kQuestion, kExclamation, kInformation };
enum class MsgResult { kOk, kYes, kNo, kCancel };

struct MessageBoxSpec {
  std::string text;   // Windows-1252
  std::string title;  // empty: the program title
  // A second, smaller text under the first (Windows-1252), for what the
  // question is about, such as the step a compile error belongs to; empty:
  // none.
  std::string informative_text;
  MsgButtons buttons = MsgButtons::kOk;
  MsgIcon icon = MsgIcon::kNone;
  MsgResult default_button = MsgResult::kOk;
};

}  // namespace t7366
