#include "editor/recovery.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "editor/file_commands.h"
#include "model/cfg_file.h"

namespace t7366 {
namespace {

constexpr std::string_view kNoteMagic = "T7366 RECOVERY 1\n";

}  // namespace

std::string SerializeRecoveryNote(const RecoveryNote& note) {
  return std::string(kNoteMagic) + note.file_name + "\n" + note.set_name + "\n";
}

std::optional<RecoveryNote> ParseRecoveryNote(std::string_view bytes) {
  if (!bytes.starts_with(kNoteMagic)) return std::nullopt;
  bytes.remove_prefix(kNoteMagic.size());
  const std::size_t first = bytes.find('\n');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = bytes.find('\n', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  RecoveryNote note;
  note.file_name = std::string(bytes.substr(0, first));
  note.set_name = std::string(bytes.substr(first + 1, second - first - 1));
  return note;
}

FileResult WriteRecoveryFiles(const MainForm& form, const std::string& set_path,
                              const std::string& note_path) {
  WriteOptions options;
  options.limiter = form.write_limiter;
  // By its full path: the next start may be in another folder than the one
  // a relative name on the command line was given in.
  RecoveryNote note{form.set.file_name, form.set.name};
  if (!note.file_name.empty()) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(note.file_name, error);
    if (!error) note.file_name = full.lexically_normal().string();
  }
  // The note first: a recovery file is never there without the note that
  // says whose it is, however the program ends between the two.
  if (!WriteFileSafely(note_path, SerializeRecoveryNote(note), options).ok()) {
    return "Cannot write the recovery file " + note_path;
  }
  if (!WriteFileSafely(set_path, SerializeTestSet(form.set), options).ok()) {
    return "Cannot write the recovery file " + set_path;
  }
  return std::nullopt;
}

std::string RecoveryQuestion(const RecoveryNote& note, std::string_view time) {
  std::string what;
  if (!note.file_name.empty()) {
    const std::size_t slash = note.file_name.find_last_of("/\\");
    what = slash == std::string::npos ? note.file_name : note.file_name.substr(slash + 1);
  } else if (!note.set_name.empty()) {
    what = note.set_name;
  } else {
    what = "Untitled";
  }
  return "Restore unsaved changes to " + what + " from " + std::string(time) + "?";
}

bool RestoreRecoveredSet(MainForm& form, const std::string& set_path, const RecoveryNote& note) {
  // A load of a file that cannot be read gives an empty list under the
  // file's name: with the original's name, a save would write it over the
  // user's file.
  if (TestSetFileBytes file = ReadTestSetFile(set_path); !file.ok()) {
    MessageBoxSpec box;
    box.text = std::move(*file.error);
    form.ui->ShowMessage(box);
    return false;
  }
  LoadTestSet(form, false, set_path);
  if (form.set.file_name != set_path) return false;
  form.set.file_name = note.file_name;
  form.set.modified = true;
  UpdateTitle(form);
  return true;
}

}  // namespace t7366
