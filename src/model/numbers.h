// Numeric texts of step settings and dialog boxes: parsing, range checking and
// normalisation to a fixed format. Stored numbers always use a decimal point,
// whatever the decimal separator of the user's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

// The format and the accepted range of a numeric box.
struct NumberRange {
  std::string_view format;  // empty: the box is not checked
  float low = 0;
  float high = 0;
};

// Results of NormalizeNumber and CheckRange.
enum RangeResult : int { kBelowRange = -1, kInRange = 0, kAboveRange = 1, kNotANumber = 2 };

// Parses a number as typed: optional blanks, sign, digits with an optional
// decimal separator and fraction, optional exponent. Returns nullopt for any
// other text and for values that do not fit a single-precision float.
std::optional<float> ParseNumber(std::string_view text, char decimal_separator = '.');

// Formats a value with one of the system's numeric formats ("###0.0", "0",
// "0.0", "##0.0", "#0.0", "#####0", "0.00"): at least one integer digit and as
// many decimals as the format has after its point, rounded half away from
// zero, with the given decimal separator.
std::string FormatNumber(double value, std::string_view format, char decimal_separator = '.');

// Range check and normalisation of a numeric text. With a decimal comma the
// first point of the text is read as the comma, so both forms are accepted.
// Inside the range the text is rewritten in the format with a decimal point.
RangeResult NormalizeNumber(std::string& text, std::string_view format, float low, float high,
                            char decimal_separator = '.');

// A limit as the range message shows it ("-110", "99.99", "200000").
std::string LimitToText(float value);

// "Insert Value between <low> and <high>".
std::string RangeMessage(float low, float high);

// RF level range in dBm for a tester model row and whether OptSystem(1) is
// the chosen GSM system.
int RfLevelMin(int model_row, bool system_one);
int RfLevelMax(int model_row, bool system_one);

// 0 for an empty text, else the text read as a number (0 when it is none).
double NumberOrZero(std::string_view text);

// Reads a leading number like a lenient text-to-number conversion: blanks,
// sign, digits, fraction; stops at the first character that cannot continue
// it. A text without a leading number gives 0.
double LeadingNumber(std::string_view text);

// Rounds half to even and clamps into the 16-bit range; nullopt when the
// value does not fit.
std::optional<int> ToInt16(double value);

// Formats an integer zero-padded to at least `width` digits ("000" style).
std::string ZeroPadded(long long value, int width);

}  // namespace t7366
