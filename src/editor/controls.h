// The kinds of controls the main window is made of, as plain data: what the
// window shows and what the handlers read and change.
#pragma once

#include <string>
#include <vector>

namespace t7366 {

// A check box: value 0 clear, 1 checked. (The window it models also knew a
// greyed 2, which nothing sets: SetCheck keeps the value 0 or 1.)
struct CheckBox {
  std::string caption;
  int value = 0;
  bool enabled = true;
  bool visible = true;
};

// An option button: selecting one clears the others of its group.
struct OptionButton {
  std::string caption;
  bool value = false;
  bool enabled = true;
  bool visible = true;
};

// The one reading of whether a check box is checked or an option button
// selected, for the rules, the record, the compiler and the drawing alike.
inline bool IsChecked(const CheckBox& box) {
  return box.value != 0;
}
inline bool IsChecked(const OptionButton& button) {
  return button.value;
}

struct TextBox {
  std::string text;
  bool enabled = true;
  bool visible = true;
};

// Buttons, frames and labels: a caption that can be disabled or hidden.
struct StaticControl {
  std::string caption;
  bool enabled = true;
  bool visible = true;
};

// A multi-selection list box: one selection flag per item.
struct MultiList {
  std::vector<std::string> items;
  std::vector<char> selected;
  bool enabled = true;
};

struct MenuItem {
  std::string caption;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
};

// A control the window can give the keyboard focus to.
struct ControlRef {
  std::string name;  // "TxtSetting", "TestName", ...
  int index = -1;    // array index, -1 for a single control
  bool operator==(const ControlRef&) const = default;
};

}  // namespace t7366
