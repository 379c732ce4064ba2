#include "editor/file_commands.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "editor/interrupted_saves.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/names.h"
#include "model/settings_file.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// The test set without its rows, to read a file into.
TestSetState HeaderCopy(const TestSetState& set) {
  TestSetState copy;
  static_cast<TestSetHeader&>(copy) = set;
  return copy;
}

}  // namespace

bool FitsTestSetFileLimits(const std::vector<std::string>& rows,
                           const std::vector<std::string>& more) {
  if (rows.size() + more.size() > kMaxTestSetRows) return false;
  // A row's line is at most its text and four bytes of quotes and line end.
  std::size_t bytes = 0;
  for (const std::vector<std::string>* list : {&rows, &more}) {
    for (const std::string& row : *list) bytes += row.size() + 4;
  }
  return bytes <= kMaxFileBytes;
}

std::string BeyondFileLimitsMessage(const std::string& what) {
  return what + " cannot be added: the test set would have more than " +
         std::to_string(kMaxTestSetRows) + " rows or " + std::to_string(kMaxFileBytes >> 20) +
         " MB, more than a test set file may hold";
}

void UpdateTitle(MainForm& form) {
  form.caption = form.set.file_name.empty() ? std::string(kProgramTitle) + " " : form.set.file_name;
}

bool AskSaveIfModified(MainForm& form, std::string_view title) {
  if (!form.set.modified) return true;
  MessageBoxSpec box;
  box.text = "File not saved! Save?";
  box.informative_text = form.set.file_name.empty()
                             ? std::string("The test set has not been saved to a file yet")
                             : "The changes to " + form.set.file_name + " are not saved";
  box.title = std::string(title);
  box.buttons = MsgButtons::kYesNoCancel;
  box.icon = MsgIcon::kQuestion;
  box.default_button = MsgResult::kYes;
  switch (form.ui->ShowMessage(box)) {
    case MsgResult::kYes:
      // A save that did not complete (cancelled, or failed) stops the
      // command, so that no unsaved change is dropped.
      SaveTestSet(form, false);
      return !form.set.modified;
    case MsgResult::kNo:
      form.set.modified = false;
      return true;
    default:
      return false;
  }
}

bool ChooseFile(MainForm& form, std::string_view title, std::string& file_name, bool for_save) {
  FileDialogSpec dialog;
  dialog.title = std::string(title);
  dialog.filter = std::string(kConfigFileFilter);
  dialog.initial_name = file_name;
  dialog.for_save = for_save;
  std::optional<std::string> chosen = form.ui->ChooseFile(dialog);
  if (!chosen) return false;
  file_name = std::move(*chosen);
  if (file_name.empty()) return false;
  if (file_name.find('.') == std::string::npos) file_name += ".CFG";
  return true;
}

MessageBoxSpec OverwriteQuestion(const std::string& path) {
  MessageBoxSpec box;
  box.text = "File already exist! Overwrite?";
  box.title = path;
  box.buttons = MsgButtons::kYesNo;
  box.icon = MsgIcon::kQuestion;
  box.default_button = MsgResult::kYes;
  return box;
}

void SaveTestSet(MainForm& form, bool save_as) {
  std::string name = form.set.file_name;
  if (save_as || name.empty()) {
    for (;;) {
      if (!ChooseFile(form, "File Save As", name, true)) return;
      if (!FileExists(name)) break;
      if (form.ui->ShowMessage(OverwriteQuestion(name)) == MsgResult::kYes) break;
    }
  }
  // The new name counts once the test set is saved under it: after a failed
  // "Save File As" the title and the next "Save File" keep the old one.
  OfferInterruptedSaves(form, name);
  if (FileResult saved = SaveTestSetFile(form.set, name, form.write_limiter); !saved.ok()) {
    ShowOkMessage(form, std::move(*saved.error));
    return;
  }
  form.set.file_name = std::move(name);
  UpdateTitle(form);
}

void LoadTestSet(MainForm& form, bool add, const std::string& file_name) {
  std::string path = file_name;
  if (path.empty()) {
    const std::string_view title = add ? "File Add" : "File Load";
    if (!AskSaveIfModified(form, title)) return;
    path = form.set.file_name;
    if (!ChooseFile(form, title, path, false)) return;
  }

  OfferInterruptedSaves(form, path);
  // The file is read whole and parsed before the window changes, so that a
  // file too large to handle leaves the test set as it was.
  TestSetState base = HeaderCopy(form.set);
  if (!add) base.file_name = path;
  TestSetRead read = ReadTestSet(path, std::move(base), add);
  if (read.refused) {
    ShowOkMessage(form, std::move(*read.error));
    return;
  }
  TestSetState& loaded = read.set;
  const std::optional<std::string>& error = read.error;
  try {
    if (add) form.set.rows.reserve(form.set.rows.size() + loaded.rows.size());
  } catch (const std::bad_alloc&) {
    ShowOkMessage(form, "Not enough memory to load " + path);
    return;
  }
  if (add && !FitsTestSetFileLimits(form.set.rows, loaded.rows)) {
    ShowOkMessage(form, BeyondFileLimitsMessage(path));
    return;
  }

  if (!add) {
    ClearRows(form);
    // Named again once the rows are in: a load that runs out of memory on the
    // way leaves no list that a save would write over a file.
    form.set.file_name.clear();
  }
  // The header's values reach the controls as reading them would set them:
  // a model or system change walks the rows that are in the list so far.
  SetTestSetIndex(form, loaded.model);
  form.set.mcc = loaded.mcc;
  form.set.mnc = loaded.mnc;
  if (!add) {
    SetOption(form, OptionArray::kSystem, loaded.system, true);
    SetTestSetName(form, loaded.name);
    form.set.file_name = loaded.file_name;
  }
  AppendRows(form, std::move(loaded.rows));
  if (error) ShowOkMessage(form, *error);
  form.set.modified = add;
  UpdateTitle(form);
  // Another test set: nothing of the one before can be undone into it.
  if (!add) ClearUndoHistory(form);
}

bool LoadRecentFile(MainForm& form, const std::string& path) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return true;
  StoreStep(form, form.CurrentStepIndex);
  if (!FileExists(path)) {
    TestSetFileBytes missing = ReadTestSetFile(path);
    ShowOkMessage(form, missing.error ? std::move(*missing.error) : "File " + path + " not found");
    return false;
  }
  if (!AskSaveIfModified(form, "File Load")) return true;
  form.CurrentStepIndex = -1;
  LoadStep(form, form.CurrentStepIndex);
  LoadTestSet(form, false, path);
  return true;
}

void ReadSettings(MainForm& form, const std::string& directory) {
  form.set.com_port = 1;
  form.set.baud_rate_index = 1;
  form.SettingsDirectory = directory;

  const SettingsReadResult result = ReadSettingsFile(directory);
  const SettingsData& data = result.data;
  if (data.com_port) form.set.com_port = *data.com_port;
  if (data.baud_rate_index) form.set.baud_rate_index = *data.baud_rate_index;
  if (data.system) SetOption(form, OptionArray::kSystem, *data.system, true);
  if (data.model) SetTestSetIndex(form, *data.model);
  if (data.mcc) form.set.mcc = *data.mcc;
  if (data.mnc) form.set.mnc = *data.mnc;
  for (std::size_t k = 0; k < data.templates.size() && k < form.StandardTests.size(); ++k) {
    form.StandardTests[k] = data.templates[k];
  }
  for (std::size_t k = 0; k < data.menu_captions.size() && k + 1 < form.mnuStandard.size(); ++k) {
    MenuItem& item = form.mnuStandard[k + 1];
    item.caption = data.menu_captions[k];
    item.visible = true;
    item.enabled = true;
    form.mnuStandard[0].visible = false;
  }
  if (result.error) {
    form.SettingsDirectory.clear();
    ShowOkMessage(form, *result.error);
  }
  for (std::size_t i = 1; i < form.mnuComPort.size(); ++i) {
    form.mnuComPort[i].checked = static_cast<int>(i) == form.set.com_port;
  }
  for (std::size_t i = 0; i < form.mnuBaudRate.size(); ++i) {
    form.mnuBaudRate[i].checked = static_cast<int>(i) == form.set.baud_rate_index;
  }
  form.set.modified = false;
}

void WriteSettings(MainForm& form) {
  if (form.SettingsDirectory.empty()) return;
  if (FileResult written = WriteSettingsFile(form.SettingsDirectory, form.set, form.write_limiter);
      !written.ok()) {
    ShowOkMessage(form, std::move(*written.error));
  }
}

}  // namespace t7366
