/*
 * Builds the exit-status lists from kExitStatuses: a wrapped text list for --help and a ".TP" list
 * for the manual page, one entry per row in table order.
 */
#include "app/exit_statuses.h"

namespace t7366 {

// Example: head "  1  " (5 characters), text "aaa bbbb", indent 5, width 10. After "aaa" the
// column is 8, and 8+1+4 = 13 > 10, so "bbbb" goes on a new line behind 5 blanks. The head counts
// toward the first line's width.
std::string WrapText(std::string_view first_line_head, std::string_view text, std::size_t indent,
                     std::size_t width) {
  std::string out(first_line_head);
  std::size_t line_start = 0;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // Repeated blanks leave empty words, which are skipped.
    if (word.empty()) continue;
    const std::size_t column = out.size() - line_start;
    // A word on an empty line is never moved, so an over-long word stands alone.
    if (!line_empty && column + 1 + word.size() > width) {
      out += '\n';
      line_start = out.size();
      out.append(indent, ' ');
      line_empty = true;
    }
    if (!line_empty) out += ' ';
    out += word;
    line_empty = false;
  }
  out += '\n';
  return out;
}

std::string ExitStatusUsage() {
  std::string usage = "Exit status:\n";
  for (const ExitStatusMeaning& meaning : kExitStatuses) {
    // For example, "  2  " makes every wrapped line indent to the summary's column.
    const std::string head = "  " + std::to_string(static_cast<int>(meaning.status)) + "  ";
    usage += WrapText(head, meaning.summary, head.size(), 79);
  }
  return usage;
}

std::string ExitStatusManual() {
  std::string manual;
  for (const ExitStatusMeaning& meaning : kExitStatuses) {
    // For example, ".TP\n.B 3\n" comes first, and the paragraph follows on its own lines.
    manual += ".TP\n.B " + std::to_string(static_cast<int>(meaning.status)) + "\n";
    manual += meaning.manual;
    manual += '\n';
  }
  return manual;
}

}  // namespace t7366
