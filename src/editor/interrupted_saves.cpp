/*
 * Asks, one record at a time, whether to put back the previous version of a file whose save was
 * cut short. Both entry points do nothing while offer_interrupted_saves is off, and the per-path
 * one also does nothing for an empty path.
 */
#include "editor/interrupted_saves.h"

#include <vector>

#include "model/interrupted_save.h"

namespace t7366 {
namespace {

void Offer(MainForm& form, const std::vector<InterruptedSave>& saves) {
  for (const InterruptedSave& save : saves) {
    MessageBoxSpec box;
    box.title = "Interrupted Save";
    box.text = InterruptedSaveMessage(save) +
               "\n\nPut the previous version back? No keeps the file as it is, and the copy "
               "where it is.";
    box.buttons = MsgButtons::kYesNo;
    box.icon = MsgIcon::kExclamation;
    box.default_button = MsgResult::kYes;
    const MsgResult answer = form.ui->ShowMessage(box);
    // No keeps the current file. Only Yes goes on to put the previous version back. A failed
    // put-back shows its error and moves on to the next record.
    if (answer == MsgResult::kNo) KeepCurrentVersion(save);
    // Closed without an answer: asked again next time.
    if (answer != MsgResult::kYes) continue;
    if (FileResult put_back = PutPreviousVersionBack(save); !put_back.ok()) {
      ShowOkMessage(form, std::move(*put_back.error));
    }
  }
}

}  // namespace

void OfferInterruptedSaves(MainForm& form, const std::string& path) {
  if (form.offer_interrupted_saves && !path.empty()) Offer(form, FindInterruptedSaves(path));
}

void OfferAllInterruptedSaves(MainForm& form) {
  if (form.offer_interrupted_saves) Offer(form, FindAllInterruptedSaves());
}

}  // namespace t7366
