/*
 * Makes a path absolute and lexically normal through PathOf and PathText. On error, the input
 * comes back unchanged.
 */
#include <system_error>

#include "platform/platform.h"

namespace t7366 {

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(PathOf(path), error);
  return error ? path : PathText(full.lexically_normal());
}

}  // namespace t7366
