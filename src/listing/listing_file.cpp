/*
 * Reads the listing or script a compile wrote into memory, saves those in-memory bytes under a
 * name the person picks, and opens the file on disk in an outside viewer. SaveListingAs keeps
 * asking until the name is new or the person agrees to replace the file, then writes once. Read
 * and write failures come back as messages for the person, and plain_script picks the wording,
 * filter and extension throughout.
 */
#include "listing/listing_file.h"

#include <utility>

#include "compiler/compiler.h"
#include "editor/file_commands.h"
#include "model/file_io.h"
#include "platform/platform.h"

namespace t7366 {

FileResult ReadListingFile(ListingFile& file) {
  ReadResult read = ReadWholeFile(file.source.path);
  if (!read.ok()) {
    // file.bytes is moved in only after the check, so a failed read leaves them as they were.
    return DescribeReadFailure(file.source.path, read,
                               file.source.plain_script ? "script file" : "listing");
  }
  file.bytes = std::move(read.bytes);
  return std::nullopt;
}

std::optional<std::string> SaveListingAs(UiServices& ui, const ListingFile& file) {
  FileDialogSpec dialog;
  dialog.title = file.source.plain_script ? "Save Script As" : "Save Listing As";
  dialog.filter = file.source.plain_script ? "Script Files (*.DLD)|*.dld|All Files (*.*)|*.*"
                                           : "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*";
  dialog.initial_name = file.source.path;
  dialog.for_save = true;
  std::string path;
  for (;;) {
    std::optional<std::string> chosen = ui.ChooseFile(dialog);
    // A cancelled dialog or an empty name ends the save with nothing written.
    if (!chosen || chosen->empty()) return std::nullopt;
    path = std::move(*chosen);
    // Only the file name is tested, so a folder with a dot does not count: "PLAN" becomes
    // "PLAN.TXT" for a listing.
    if (!PathOf(path).filename().has_extension()) {
      path += file.source.plain_script ? ".DLD" : ".TXT";
    }
    if (!FileExists(path)) break;
    // The same question as the test set's "Save File As".
    if (ui.ShowMessage(OverwriteQuestion(path)) == MsgResult::kYes) break;
    // A refused overwrite opens the dialog again at the name just chosen.
    dialog.initial_name = path;
  }
  // The bytes written are those held in memory, not a fresh read of the file.
  if (const WriteResult written = WriteFileSafely(path, file.bytes); !written.ok()) {
    MessageBoxSpec box;
    box.text = DescribeWriteFailure(path, written);
    ui.ShowMessage(box);
    return std::nullopt;
  }
  return path;
}

void OpenListingInTextEditor(UiServices& ui, const ListingFile& file) {
  if (ui.StartViewer(file.source.path)) return;
  MessageBoxSpec box;
  box.text = ViewerMissingMessage(file.source.path, !file.source.plain_script);
  ui.ShowMessage(box);
}

}  // namespace t7366
