/*
 * Parses, rounds and formats the numbers users type, using a chosen decimal separator. ParseNumber
 * accepts an optional sign, digits, separator and exponent; RoundDecimal rounds in decimal text so
 * that results match what was typed. NormalizeNumber combines parsing, a range check and
 * formatting, and the rest are small conversions and model limits.
 */
#include "model/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/step_options.h"

namespace t7366 {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Counts the characters after the first dot of the format, e.g. "0.00" gives 2, and a format
// without a dot gives 0.
int DecimalsOf(std::string_view format) {
  const std::size_t dot = format.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

// Rounds the decimal digit string of `value` (taken with single precision
// significance, as the value was typed) half away from zero.
std::string RoundDecimal(double value, int decimals) {
  // Nine significant digits reproduce any float exactly; "%.*g" with 7
  // digits gives the shortest text a user would have typed for it.
  char buf[64];
  // Reparsing the 7-digit text drops the float's binary noise, e.g. 2.675f becomes 2.675 again.
  std::snprintf(buf, sizeof buf, "%.7g", value);
  double shortest = std::strtod(buf, nullptr);
  // Round in decimal: scale the shortest representation, add half, truncate.
  char fixed[512];
  // Three extra digits keep the rounding digit: 2.675 with 2 decimals gives "2.67500", and
  // frac_part[2] is '5'.
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals + 3, std::fabs(shortest));
  std::string digits(fixed);
  // Truncate to `decimals` + 1 fractional digits first to find the rounding digit.
  const std::size_t dot = digits.find('.');
  std::string int_part = digits.substr(0, dot);
  std::string frac_part = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  // Rounds half away from zero on the digits: "267" becomes "268", which is split back into
  // "2.68".
  const bool round_up = frac_part.size() > static_cast<std::size_t>(decimals) &&
                        frac_part[static_cast<std::size_t>(decimals)] >= '5';
  std::string kept = int_part + frac_part.substr(0, static_cast<std::size_t>(decimals));
  if (round_up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    // A carry through all nines adds a leading digit: 9.995 gives "999", then "000", then "1000",
    // which becomes "10.00".
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  const std::size_t int_len = kept.size() - static_cast<std::size_t>(decimals);
  std::string result = kept.substr(0, int_len);
  // Strip leading zeros of the integer part but keep one digit.
  const std::size_t first = result.find_first_not_of('0');
  result = first == std::string::npos ? "0" : result.substr(first);
  if (decimals > 0) {
    result.push_back('.');
    result.append(kept, int_len);
  }
  // The minus sign is left off a result that rounds to zero, so -0.001 with 2 decimals gives
  // "0.00".
  const bool zero = result.find_first_not_of("0.") == std::string::npos;
  if (shortest < 0 && !zero) result.insert(result.begin(), '-');
  return result;
}

}  // namespace

// Spaces and tabs around the number are ignored, and any other stray character makes the result
// nullopt.
std::optional<float> ParseNumber(std::string_view text, char decimal_separator) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::size_t end = text.size();
  while (end > i && IsBlank(text[end - 1])) --end;
  text = text.substr(i, end - i);
  if (text.empty()) return std::nullopt;

  // Plain whole numbers, the common case, need no conversion routine.
  {
    // At most 7 digits after the sign fit in a long without overflow, e.g. "-1234" gives -1234.0f;
    // a lone sign falls through and is rejected below.
    std::size_t pos = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (pos < text.size() && text.size() - pos <= 7) {
      long value = 0;
      bool digits_only = true;
      for (std::size_t k = pos; k < text.size(); ++k) {
        if (!IsDigit(text[k])) {
          digits_only = false;
          break;
        }
        value = value * 10 + (text[k] - '0');
      }
      if (digits_only) return static_cast<float>(text[0] == '-' ? -value : value);
    }
  }

  std::string normal;
  normal.reserve(text.size());
  std::size_t pos = 0;
  if (text[pos] == '+' || text[pos] == '-') normal.push_back(text[pos++]);
  bool digits = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    normal.push_back(text[pos++]);
    digits = true;
  }
  // The separator is replaced by '.' for strtod, and digits on either side of it are enough, so
  // ".5" and "5." are both accepted.
  if (pos < text.size() && text[pos] == decimal_separator) {
    normal.push_back('.');
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      normal.push_back(text[pos++]);
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    normal.push_back('e');
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal.push_back(text[pos++]);
    bool exp_digits = false;
    while (pos < text.size() && IsDigit(text[pos])) {
      normal.push_back(text[pos++]);
      exp_digits = true;
    }
    if (!exp_digits) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  errno = 0;
  const double value = std::strtod(normal.c_str(), nullptr);
  // Overflow is rejected, while an underflow (ERANGE with a tiny value) keeps the near-zero
  // result.
  if (errno == ERANGE && std::fabs(value) > 1.0) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

std::string FormatNumber(double value, std::string_view format, char decimal_separator) {
  std::string text = RoundDecimal(value, DecimalsOf(format));
  if (decimal_separator != '.') {
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) text[dot] = decimal_separator;
  }
  return text;
}

RangeResult NormalizeNumber(std::string& text, std::string_view format, float low, float high,
                            char decimal_separator) {
  std::string typed = text;
  // With a comma separator, a typed dot is accepted as the comma.
  if (decimal_separator == ',') {
    const std::size_t dot = typed.find('.');
    if (dot != std::string::npos) typed[dot] = ',';
  }
  const std::optional<float> value = ParseNumber(typed, decimal_separator);
  if (!value) return kNotANumber;
  if (*value < low) return kBelowRange;
  if (*value > high) return kAboveRange;
  // Rewrites the text with '.' only when the value is within [low, high]; otherwise the text is
  // left as typed.
  text = FormatNumber(*value, format, '.');
  return kInRange;
}

std::string LimitToText(float value) {
  char buf[64];
  // Gives up to 7 significant digits with no padding, e.g. -117 becomes "-117" and 0.5 becomes
  // "0.5".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

std::string RangeMessage(float low, float high) {
  return "Insert Value between " + LimitToText(low) + " and " + LimitToText(high);
}

// The system flag does not affect the minimum: -110 for the 7150 row and -117 for every other row.
int RfLevelMin(int model_row, bool /*system_one*/) {
  return model_row == kModel7150 ? -110 : -117;
}

int RfLevelMax(int model_row, bool system_one) {
  // The 7150 row gets -45 or -50 and the other rows get -38 or -44, the first of each pair for
  // system one.
  if (model_row == kModel7150) return system_one ? -45 : -50;
  return system_one ? -38 : -44;
}

double NumberOrZero(std::string_view text) {
  if (text.empty()) return 0;
  // Text that cannot be parsed counts as 0, just like empty text.
  const std::optional<float> value = ParseNumber(text);
  return value ? static_cast<double>(*value) : 0.0;
}

// Reads the number at the start of the text and ignores what follows, e.g. "12.5kHz" gives 12.5;
// only '.' counts as the separator, and an exponent is not read.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string normal;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) {
    normal.push_back(text[i++]);
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    normal.push_back(text[i++]);
    while (i < text.size() && IsDigit(text[i])) {
      normal.push_back(text[i++]);
      digits = true;
    }
  }
  if (!digits) return 0;
  // Bounded: the digits themselves may be long, strtod copes with that.
  const double value = std::strtod(normal.c_str(), nullptr);
  // A leading text without digits gives 0, and so does a digit string too long to be finite.
  return std::isfinite(value) ? value : 0;
}

std::optional<int> ToInt16(double value) {
  const double rounded = std::nearbyint(value);  // default mode: half to even
  // The negated comparison also rejects NaN; 2.5 rounds to 2, and -32768.6 rounds to -32769, which
  // is outside the range.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int>(rounded);
}

// Pads the magnitude to `width` digits and puts the sign in front, e.g. (-5, 3) gives "-005".
std::string ZeroPadded(long long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

}  // namespace t7366
