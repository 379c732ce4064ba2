// t7366-manual-page TEMPLATE OUTPUT: writes the manual page of tarnvik-compile
// with its list of exit statuses (in place of the template's comment line
// that begins with EXIT_STATUS_LIST) taken from the program's own table, so
// that the page and --help agree.
#include <cstdio>
#include <string>

#include "app/exit_statuses.h"
#include "model/file_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: t7366-manual-page TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  const t7366::ReadResult page = t7366::ReadWholeFile(argv[1]);
  if (!page.ok()) {
    std::fprintf(stderr, "t7366-manual-page: cannot read %s\n", argv[1]);
    return 1;
  }
  constexpr std::string_view kMarker = ".\\\" EXIT_STATUS_LIST";
  std::string text = page.bytes;
  const std::size_t at = text.find(kMarker);
  const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
  if (end == std::string::npos) {
    std::fprintf(stderr, "t7366-manual-page: %s has no line EXIT_STATUS_LIST\n", argv[1]);
    return 1;
  }
  text.replace(at, end + 1 - at, t7366::ExitStatusManual());
  if (!t7366::WriteFileSafely(argv[2], text).ok()) {
    std::fprintf(stderr, "t7366-manual-page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
