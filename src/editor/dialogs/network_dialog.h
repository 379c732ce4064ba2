// The network parameter dialog: the test set's mobile country code and
// mobile network code.
#pragma once

#include <array>
#include <string>

#include "editor/dialogs/box_check.h"

namespace t7366::dialogs {

inline constexpr int kMccBox = 0;  // MCC(0)
inline constexpr int kMncBox = 1;  // MNC(1)

// The test set file holds the codes in fixed places of its first line, the
// MCC in three digits and the MNC in two: a wider value (four digits, or a
// minus sign) would move the fields after it and come back changed on the
// next load, so the dialog takes only what the file holds.
inline constexpr int kMccMax = 999;
inline constexpr int kMncMax = 99;

struct NetworkDialog {
  std::string title;
  std::array<DialogBox, 2> boxes;
  std::array<std::string, 2> labels;  // "MCC", "MNC"
  std::string ok_caption;
  std::string cancel_caption;
  bool closed = false;
  std::string test_set_name;  // for the messages
};

// Opening: MCC with three digits, MNC with at least two.
NetworkDialog OpenNetworkDialog(int mcc, int mnc, std::string test_set_name = {});

// A code as OK reads it: the leading number of the text rounded half to
// even; nullopt when it lies outside 0..max.
std::optional<int> ReadNetworkCode(std::string_view text, int max);

// OK: both codes are read; when both fit they are stored and the dialog
// closes, else the first box that does not fit gets its range message
// ("Insert Value between 0 and 999", "... 0 and 99", naming the code and the
// test set under it) and the focus, and nothing is stored.
DialogStep PressNetworkOk(NetworkDialog& dialog, int& mcc, int& mnc);

// Cancel: the codes stay as they were.
DialogStep CancelNetworkDialog(NetworkDialog& dialog);

}  // namespace t7366::dialogs
