// Test helpers: write Windows-1252 test data as readable UTF-8 literals.
#pragma once

#include <string>
#include <string_view>

#include "model/text.h"

namespace t7366::test {

// UTF-8 literal to the Windows-1252 bytes the core works with: W("a·b•c").
inline std::string W(std::string_view utf8) {
  return Utf8ToCp1252(utf8);
}

}  // namespace t7366::test
