// What leaving a dialog box gave: accepted quietly, or refused with the range
// message and the focus back on the box.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/dialogs/box_check.h"

namespace t7366::dialogs {

inline void ExpectLeaveStep(const DialogStep& step, int box, const std::string& message) {
  if (message.empty()) {
    EXPECT_EQ(kInRange, step.result);
    EXPECT_FALSE(step.message.has_value());
    return;
  }
  EXPECT_NE(kInRange, step.result);
  ASSERT_TRUE(step.message.has_value());
  EXPECT_EQ(message, step.message->text);
  EXPECT_EQ(box, step.focus_box);
}

}  // namespace t7366::dialogs
