// Running out of memory in a user's command: the command stops where it is
// and the program goes on, so that nothing unsaved is lost with it.
#pragma once

#include <new>
#include <stdexcept>
#include <string_view>

namespace t7366 {

inline constexpr std::string_view kOutOfMemoryText =
    "Not enough memory to finish the command: it was stopped, and the test set stays open as it "
    "is.";
inline constexpr std::string_view kDialogOutOfMemoryText =
    "Not enough memory to finish the command: the dialog was closed, and the step was not "
    "changed.";

// Runs `action`. When it runs out of memory (or asks for more than a string
// or vector can hold) it ends there and `stopped` runs instead. Returns
// whether the action completed.
template <typename Action, typename Stopped>
bool RunUnlessOutOfMemory(Action&& action, Stopped&& stopped) {
  try {
    action();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  stopped();
  return false;
}

}  // namespace t7366
