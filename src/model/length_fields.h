// Small records whose fields read back exactly, whatever bytes they hold
// (newlines, NULs): each field is its length in decimal digits, a colon, the
// bytes and a newline.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

void AppendLengthField(std::string& record, std::string_view value);

// Takes the next field off the front of `rest`; nullopt (and `rest` as it
// was) when there is none, or it is damaged or longer than `limit`.
std::optional<std::string_view> TakeLengthField(std::string_view& rest,
                                                std::size_t limit = std::size_t{1} << 20);

}  // namespace t7366
