#include "editor/recovery.h"

#include <utility>

#include "editor/file_commands.h"
#include "model/cfg_file.h"
#include "model/length_fields.h"
#include "model/text.h"
#include "platform/platform.h"

namespace t7366 {
namespace {

// Notes of this version: the two texts as length fields, so that any path
// reads back exactly. Earlier versions wrote each on a line of its own.
constexpr std::string_view kNoteMagic = "T7366 RECOVERY 2\n";
constexpr std::string_view kLineNoteMagic = "T7366 RECOVERY 1\n";

}  // namespace

std::string SerializeRecoveryNote(const RecoveryNote& note) {
  std::string bytes(kNoteMagic);
  AppendLengthField(bytes, note.file_name);
  AppendLengthField(bytes, note.set_name);
  return bytes;
}

std::optional<RecoveryNote> ParseRecoveryNote(std::string_view bytes) {
  if (bytes.starts_with(kNoteMagic)) {
    bytes.remove_prefix(kNoteMagic.size());
    const std::optional<std::string_view> file_name = TakeLengthField(bytes);
    const std::optional<std::string_view> set_name = TakeLengthField(bytes);
    if (!file_name || !set_name || !bytes.empty()) return std::nullopt;
    return RecoveryNote{std::string(*file_name), std::string(*set_name)};
  }
  if (!bytes.starts_with(kLineNoteMagic)) return std::nullopt;
  bytes.remove_prefix(kLineNoteMagic.size());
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
  options.follow_links = false;
  // By its full path: the next start may be in another folder than the one
  // a relative name on the command line was given in.
  RecoveryNote note{form.set.file_name, form.set.name};
  if (!note.file_name.empty()) note.file_name = AbsolutePath(note.file_name);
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
    // The whole path, as it will be saved to.
    what = note.file_name;
  } else if (!note.set_name.empty()) {
    what = note.set_name;
  } else {
    what = "Untitled";
  }
  return "Restore unsaved changes to " + ShowControlCharacters(ShortenedName(what, 4096), false) +
         " from " + std::string(time) + "?";
}

bool RestoreRecoveredSet(MainForm& form, const std::string& set_path, const RecoveryNote& note) {
  // Only the program's own file: never what a link there points at.
  if (!IsPlainFile(set_path)) {
    ShowOkMessage(form,
                  "The recovery file " + set_path + " is not a plain file and was not restored");
    return false;
  }
  // A load of a file that cannot be read gives an empty list under the
  // file's name: with the original's name, a save would write it over the
  // user's file.
  if (TestSetFileBytes file = ReadTestSetFile(set_path); !file.ok()) {
    ShowOkMessage(form, std::move(*file.error));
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
