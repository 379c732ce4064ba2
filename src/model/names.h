// Names of the tester models and GSM systems, as the window and the files
// number them.
#pragma once

#include <array>
#include <string_view>

#include "model/step_options.h"

namespace t7366 {

inline constexpr std::string_view kProgramTitle = "Tarnvik 7366 Utility Software";
inline constexpr std::string_view kProgramVersion = "Version 3.20";

// Tester model rows 0..4.
inline constexpr std::array<std::string_view, kTesterModelCount> kTesterModelNames = {
    "7150", "7250", "7250R", "7252 GPRS Go/NoGo", "7252 GPRS Meas."};

// GSM system options 1..8 (index 0 unused).
inline constexpr std::array<std::string_view, kLastGsmSystem + 1> kGsmSystemNames = {
    "",
    "850/900",
    "1800",
    "1900",
    "850/900/1800",
    "850/900/1900",
    "850/900/1800+1900",
    "850/900/1900+1800",
    "900/1800+850/1900"};

}  // namespace t7366
