// The network parameter dialog: the test set's mobile country code and
// mobile network code.
#pragma once

#include <array>
#include <string>

#include "editor/dialogs/box_check.h"

namespace t7366::dialogs {

inline constexpr int kMccBox = 0;  // MCC(0)
inline constexpr int kMncBox = 1;  // MNC(1)

// The codes are 16-bit integers; a value outside 0..32767 is refused.
inline constexpr int kNetworkCodeMax = 32767;

struct NetworkDialog {
  std::string title;
  std::array<DialogBox, 2> boxes;
  std::array<std::string, 2> labels;  // "MCC", "MNC"
  std::string ok_caption;
  std::string cancel_caption;
  bool closed = false;
};

// Opening: MCC with three digits, MNC with at least two.
NetworkDialog OpenNetworkDialog(int mcc, int mnc);

// A code as OK reads it: the leading number of the text rounded half to
// even; nullopt when it lies outside 0..32767.
std::optional<int> ReadNetworkCode(std::string_view text);

// OK: both codes are read; when both fit they are stored and the dialog
// closes, else the first box that does not fit gets the message and the
// focus and nothing is stored.
DialogStep PressNetworkOk(NetworkDialog& dialog, int& mcc, int& mnc);

// Cancel: the codes stay as they were.
DialogStep CancelNetworkDialog(NetworkDialog& dialog);

}  // namespace t7366::dialogs
