// Feeds two arbitrary test set files (the input split at its first zero
// byte) to the comparison, aligned and paired coarsely, and checks that the
// difference accounts for every row: the rows it does not list are the same,
// in the same order, on both sides; none is listed twice; a set is the same
// as itself. The text forms are written too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compare/compare_view.h"
#include "compare/diff_text.h"
#include "compare/set_diff.h"
#include "model/cfg_file.h"

namespace {

using t7366::RowDiff;
using t7366::TestSetDiff;
using t7366::TestSetState;

// The rows a difference leaves unlisted, in order.
std::vector<std::string> Unlisted(const std::vector<std::string>& rows, const TestSetDiff& diff,
                                  bool old_side) {
  std::vector<bool> listed(rows.size(), false);
  for (const RowDiff& row : diff.rows) {
    const int at = old_side ? row.old_row : row.new_row;
    if (at < 0) continue;
    if (static_cast<std::size_t>(at) >= rows.size() || listed[static_cast<std::size_t>(at)]) {
      std::abort();
    }
    listed[static_cast<std::size_t>(at)] = true;
  }
  std::vector<std::string> unlisted;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!listed[i]) unlisted.push_back(rows[i]);
  }
  return unlisted;
}

void Check(const TestSetState& a, const TestSetState& b, const t7366::DiffOptions& options) {
  const TestSetDiff diff = t7366::DiffTestSets(a, b, options);
  if (Unlisted(a.rows, diff, true) != Unlisted(b.rows, diff, false)) std::abort();
  if (diff.same() != (a.rows == b.rows && diff.set_values.empty())) std::abort();
  for (const RowDiff& row : diff.rows) {
    if (row.kind == t7366::RowDiffKind::kChanged && row.fields.empty()) std::abort();
  }
  std::size_t bytes = 0;
  const t7366::LineSink count = [&bytes](std::string_view line) { bytes += line.size(); };
  t7366::WriteDiffText(diff, a, b, count);
  const t7366::CompareView view = t7366::MakeCompareView(diff, a.system, b.system);
  for (int line = 0; line < static_cast<int>(view.lines.size()); ++line) {
    bytes += t7366::LineColumns(view, line).what.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(bytes.find('\0'), bytes.size());
  TestSetState a;
  TestSetState b;
  (void)t7366::LoadTestSetBytes(a, false, "/f/a.CFG", bytes.substr(0, split));
  (void)t7366::LoadTestSetBytes(b, false, "/f/b.CFG", bytes.substr(std::min(split + 1, size)));
  if (!t7366::DiffTestSets(a, a).same()) std::abort();
  t7366::DiffOptions coarse;
  coarse.alignment.work = 1;
  for (const t7366::DiffOptions& options : {t7366::DiffOptions(), coarse}) {
    Check(a, b, options);
    Check(b, a, options);
  }
  std::size_t described = 0;
  t7366::WriteDescription(a, [&described](std::string_view line) { described += line.size(); });
  return 0;
}
