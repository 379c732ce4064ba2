// Loads arbitrary bytes as a test set into the main window, as "Load File"
// does, then compiles the script and the listing through the window: no
// input may crash, hang or corrupt memory anywhere on that road.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/batch_ui.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const t7366::fuzz::ScratchFolder folder("t7366-fuzz-compile");
  if (folder.path().empty()) return 0;
  static const std::string path = folder.path() + "/input.CFG";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    const bool whole = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !whole) return 0;
  } else {
    return 0;
  }
  t7366::BatchUi ui;
  t7366::MainForm form = t7366::MakeBatchForm(ui);
  t7366::LoadTestSet(form, false, path);
  t7366::CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  options.plain_script = true;
  for (bool listing : {false, true}) {
    const t7366::CompileOutcome outcome = t7366::CompileForm(form, listing, options);
    // A finished script run always ends its lines with CR LF.
    if (!listing && outcome.completed() && !outcome.bytes.empty() &&
        !outcome.bytes.ends_with("\r\n")) {
      __builtin_trap();
    }
  }
  return 0;
}
