#include "editor/batch_ui.h"

#include "editor/compile_commands.h"
#include "editor/step_transfer.h"

namespace t7366 {

MsgResult BatchUi::ShowMessage(const MessageBoxSpec& box) {
  // The compiler asks "ERROR: <message>! Continue?" under the title "Download";
  // its outcome lists the errors with their rows.
  if (box.title == "Download" && box.buttons == MsgButtons::kYesNo &&
      box.text.starts_with("ERROR: ")) {
    return stop_on_error_ ? MsgResult::kNo : MsgResult::kYes;
  }
  messages.push_back(box.text);
  if (box.buttons == MsgButtons::kOk) return MsgResult::kOk;
  return box.buttons == MsgButtons::kYesNoCancel ? MsgResult::kCancel : MsgResult::kNo;
}

MainForm MakeBatchForm(BatchUi& ui) {
  MainForm form = MakeMainForm(ui);
  form.offer_interrupted_saves = false;
  SetOption(form, OptionArray::kSystem, 1, true);
  form.CurrentStepIndex = -1;
  LoadStep(form, form.CurrentStepIndex);
  return form;
}

}  // namespace t7366
