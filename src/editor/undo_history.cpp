#include "editor/undo_history.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "editor/interlocks.h"
#include "editor/main_form.h"
#include "editor/option_rules.h"
#include "editor/step_transfer.h"
#include "editor/test_list.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

TestSetFields FieldsOf(const TestSetState& set) {
  return static_cast<const TestSetFields&>(set);
}

std::size_t TextBytes(const std::string& text) {
  // Short texts live inside the string itself.
  return sizeof(std::string) + (text.capacity() > 15 ? text.capacity() + 1 : 0);
}

std::size_t EntryBytes(const UndoEntry& entry) {
  std::size_t bytes = sizeof(UndoEntry) + TextBytes(entry.name) + TextBytes(entry.fields.name);
  for (const RowEdit& edit : entry.row_edits) {
    bytes += sizeof(RowEdit);
    for (const std::string& text : edit.texts) bytes += TextBytes(text);
  }
  return bytes;
}

// Forgets the entries and stops following the rows; the next action starts
// the history again. Allocates nothing.
void Forget(MainForm& form) noexcept {
  UndoHistory& h = form.history;
  h.undo.clear();
  h.redo.clear();
  h.bytes = 0;
  RemoveRowReader(form.row_journal, h.reader);
  h.reader = -1;
}

// The history starts from the test set as it is: a state of its own, which
// the end of the action marks as saved when it is.
void Restart(MainForm& form) {
  UndoHistory& h = form.history;
  h.undo.clear();
  h.redo.clear();
  h.bytes = 0;
  h.state = ++h.last_state;
  h.saved = 0;
  if (h.reader < 0) {
    h.reader = AddRowReader(form.row_journal, true);
  } else {
    MarkRowChangesRead(form.row_journal, h.reader);
  }
  h.fields = FieldsOf(form.set);
  h.row = form.CurrentStepIndex;
}

bool HasUnreadChanges(const MainForm& form) {
  const UnreadRowChanges unread = PeekRowChanges(form.row_journal, form.history.reader);
  return unread.missed || !unread.changes.empty();
}

void DropOldest(UndoHistory& h) {
  while (h.undo.size() > kUndoMaxEntries || (h.bytes > kUndoMaxBytes && h.undo.size() > 1)) {
    h.bytes -= h.undo.front().bytes;
    h.undo.pop_front();
  }
}

// Turns what happened since the last record into an undo entry.
void Record(MainForm& form, std::string_view name) {
  UndoHistory& h = form.history;
  if (h.reader < 0) return;
  const UnreadRowChanges unread = PeekRowChanges(form.row_journal, h.reader);
  TestSetFields now = FieldsOf(form.set);
  if (!unread.missed && unread.changes.empty() && now == h.fields) {
    h.row = form.CurrentStepIndex;
    return;
  }
  UndoEntry entry;
  entry.name = std::string(name);
  entry.fields = h.fields;
  entry.row = h.row;
  entry.state = h.state;
  // The changes taken back newest first, each with the texts it replaced.
  bool whole = !unread.missed;
  for (auto change = unread.changes.rbegin(); whole && change != unread.changes.rend(); ++change) {
    RowEdit edit;
    edit.first = change->first;
    switch (change->kind) {
      case RowChangeKind::kInserted:
        edit.kind = RowEdit::Kind::kRemove;
        edit.count = change->count;
        break;
      case RowChangeKind::kRemoved:
        edit.kind = RowEdit::Kind::kInsert;
        whole = change->old_texts.size() == static_cast<std::size_t>(change->count);
        edit.texts = change->old_texts;
        break;
      case RowChangeKind::kChanged:
        edit.kind = RowEdit::Kind::kReplace;
        whole = change->old_texts.size() == static_cast<std::size_t>(change->count);
        edit.texts = change->old_texts;
        break;
      case RowChangeKind::kReset:
        edit.kind = RowEdit::Kind::kReplaceAll;
        edit.texts = change->old_texts;
        break;
    }
    entry.row_edits.push_back(std::move(edit));
  }
  if (!whole) {
    // The journal lost changes (it ran out of memory or grew past its
    // limit): what came before cannot be put back.
    Restart(form);
    return;
  }
  MarkRowChangesRead(form.row_journal, h.reader);
  entry.bytes = EntryBytes(entry);
  for (const UndoEntry& dropped : h.redo) h.bytes -= dropped.bytes;
  h.redo.clear();
  h.bytes += entry.bytes;
  h.undo.push_back(std::move(entry));
  DropOldest(h);
  h.fields = std::move(now);
  h.row = form.CurrentStepIndex;
  h.state = ++h.last_state;
}

RowEdit ApplyRowEdit(MainForm& form, RowEdit edit) {
  RowEdit back;
  back.first = edit.first;
  switch (edit.kind) {
    case RowEdit::Kind::kInsert:
      back.kind = RowEdit::Kind::kRemove;
      back.count = static_cast<int>(edit.texts.size());
      InsertRows(form, edit.first, std::move(edit.texts));
      break;
    case RowEdit::Kind::kRemove:
      back.kind = RowEdit::Kind::kInsert;
      back.texts = RemoveRows(form, edit.first, edit.count);
      break;
    case RowEdit::Kind::kReplace:
      back.kind = RowEdit::Kind::kReplace;
      back.texts = ReplaceRows(form, edit.first, std::move(edit.texts));
      break;
    case RowEdit::Kind::kReplaceAll:
      back.kind = RowEdit::Kind::kReplaceAll;
      back.texts = ReplaceAllRows(form, std::move(edit.texts));
      break;
  }
  return back;
}

// Puts the test set into the state `entry` holds and returns the entry that
// takes it back.
UndoEntry Apply(MainForm& form, UndoEntry entry) {
  UndoHistory& h = form.history;
  // The history does not follow its own changes (nor keeps their old
  // texts): it starts again from the state put back.
  RemoveRowReader(form.row_journal, h.reader);
  h.reader = -1;

  UndoEntry back;
  back.name = entry.name;
  back.fields = FieldsOf(form.set);
  back.row = form.CurrentStepIndex;
  back.state = h.state;
  // The controls show a step of the rows being replaced: they are never
  // stored into them.
  form.CurrentStepIndex = -1;
  back.row_edits.reserve(entry.row_edits.size());
  for (RowEdit& edit : entry.row_edits)
    back.row_edits.push_back(ApplyRowEdit(form, std::move(edit)));
  std::reverse(back.row_edits.begin(), back.row_edits.end());

  // The rows belong to the system put back: it is shown (which sets it),
  // not walked.
  const int system = entry.fields.system;
  entry.fields.system = form.set.system;
  static_cast<TestSetFields&>(form.set) = std::move(entry.fields);
  if (system != form.set.system) ShowGsmSystem(form, system);

  const int rows = static_cast<int>(form.set.rows.size());
  SetTestListIndex(form, std::min(entry.row, rows - 1));
  h.state = entry.state;
  form.set.modified = h.state != h.saved;

  h.reader = AddRowReader(form.row_journal, true);
  h.fields = FieldsOf(form.set);
  h.row = form.CurrentStepIndex;
  back.bytes = EntryBytes(back);
  return back;
}

// Whether the setting boxes hold the settings of the row shown (a command
// stored them, or the step was loaded again).
bool SettingsAsInTheRow(const MainForm& form) {
  const int row = form.CurrentStepIndex;
  if (row < 0 || row >= static_cast<int>(form.set.rows.size())) return true;
  const StepRecordView parts = DecodeStepRecord(form.set.rows[static_cast<std::size_t>(row)]);
  for (std::size_t i = 0; i < parts.settings.size(); ++i) {
    if (parts.settings[i] != form.TxtSetting[i].text) return false;
  }
  return true;
}

// Moves the last entry of `from` through Apply onto `to`.
bool Step(MainForm& form, bool undo) {
  if (ErrMainFrmTxt(form) == SettingCheck::kInvalid) return false;
  StoreStep(form, form.CurrentStepIndex);
  UndoHistory& h = form.history;
  // A change typed into the step and stored just now is an action of its own.
  Record(form, kEditStepChange);
  std::deque<UndoEntry>& from = undo ? h.undo : h.redo;
  std::deque<UndoEntry>& to = undo ? h.redo : h.undo;
  if (from.empty() || h.reader < 0) return false;
  UndoEntry entry = std::move(from.back());
  from.pop_back();
  h.bytes -= entry.bytes;
  UndoEntry back = Apply(form, std::move(entry));
  h.bytes += back.bytes;
  to.push_back(std::move(back));
  // The last compile did not see the test set as it is now.
  MarkProblemsOutOfDate(form.problems);
  return true;
}

std::string Caption(std::string_view verb, const std::deque<UndoEntry>& entries) {
  std::string caption(verb);
  if (!entries.empty()) caption += " " + entries.back().name;
  return caption;
}

}  // namespace

void BeginUserAction(MainForm& form, std::string_view name) {
  UndoHistory& h = form.history;
  if (h.depth > 0) {
    ++h.depth;
    return;
  }
  h.action = std::string(name);
  // Changes made outside any action cannot be taken back one by one: the
  // history starts again after them.
  if (h.reader < 0 || HasUnreadChanges(form) || FieldsOf(form.set) != h.fields) Restart(form);
  h.row = form.CurrentStepIndex;
  h.depth = 1;
}

void EndUserAction(MainForm& form) noexcept {
  UndoHistory& h = form.history;
  if (h.depth == 0 || --h.depth > 0) return;
  try {
    // The step's controls are stored at the end of each action, so that the
    // change of a control is the entry of the action that made it. A setting
    // that failed its check, or was typed and not yet checked, stays out of
    // the row, as with every command.
    if (h.setting_typed && SettingsAsInTheRow(form)) h.setting_typed = false;
    if (form.invalid_setting < 0 && !h.setting_typed && !form.StepLoading) {
      StoreStep(form, form.CurrentStepIndex);
    }
    Record(form, h.action);
    if (!form.set.modified) h.saved = h.state;
  } catch (const std::bad_alloc&) {
    Forget(form);
  } catch (const std::length_error&) {
    Forget(form);
  }
}

void SettingTyped(MainForm& form) {
  form.history.setting_typed = true;
}

void SettingPassedCheck(MainForm& form) {
  if (form.invalid_setting < 0) form.history.setting_typed = false;
}

bool UndoChange(MainForm& form) {
  return Step(form, true);
}

bool RedoChange(MainForm& form) {
  return Step(form, false);
}

bool CanUndo(const MainForm& form) {
  return !form.history.undo.empty();
}

bool CanRedo(const MainForm& form) {
  return !form.history.redo.empty();
}

std::string UndoCaption(const MainForm& form) {
  return Caption("&Undo", form.history.undo);
}

std::string RedoCaption(const MainForm& form) {
  return Caption("&Redo", form.history.redo);
}

void ClearUndoHistory(MainForm& form) {
  if (form.history.reader >= 0) Restart(form);
}

}  // namespace t7366
