/*
 * Writes fields as decimal length, colon, bytes and newline, and reads them back exactly from the
 * front of a view.
 */
#include "model/length_fields.h"

#include <charconv>

namespace t7366 {

void AppendLengthField(std::string& record, std::string_view value) {
  record += std::to_string(value.size());
  record += ':';
  record += value;
  record += '\n';
}

std::optional<std::string_view> TakeLengthField(std::string_view& rest, std::size_t limit) {
  const std::size_t colon = rest.find(':');
  // A length of 1 to 20 digits before the colon, exactly `length` bytes and a newline:
  // "3:abc\nrest" gives "abc" and leaves "rest"; `rest` changes only on success.
  if (colon == 0 || colon == std::string_view::npos || colon > 20) return std::nullopt;
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + colon, length);
  if (error != std::errc() || end != rest.data() + colon || length > limit) return std::nullopt;
  const std::string_view after = rest.substr(colon + 1);
  if (after.size() <= length || after[length] != '\n') return std::nullopt;
  const std::string_view value = after.substr(0, length);
  rest = after.substr(length + 1);
  return value;
}

}  // namespace t7366
