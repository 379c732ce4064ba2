// Undo and redo of the changes to the test set. The handlers chain into each
// other and a change of the GSM system rewrites every row, so the history
// does not replay commands: it keeps the state of the test set after each
// user action. A user action is everything one command or one widget change
// runs, nested handlers included (BeginUserAction .. EndUserAction). The
// rows are not copied: each entry keeps only the rows the action changed,
// read from the row journal with their old texts, so that a large test set
// is never held many times over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/row_journal.h"
#include "model/cfg_file.h"

namespace t7366 {

struct MainForm;

// At most this many actions can be undone; the oldest are forgotten first.
inline constexpr std::size_t kUndoMaxEntries = 100;
// And at most this much text is kept for them (a few changes of the GSM
// system of a very large test set reach it); the latest entry always stays.
inline constexpr std::size_t kUndoMaxBytes = std::size_t{256} << 20;

// An entry keeps the test set's own values besides the rows
// (TestSetFields, model/cfg_file.h). The port and baud rate are program
// settings, kept in the settings file, and are not undone.

// One change of the rows; applied, it gives the change that takes it back.
struct RowEdit {
  enum class Kind { kInsert, kRemove, kReplace, kReplaceAll };
  Kind kind = Kind::kReplace;
  int first = 0;
  int count = 0;                   // kRemove: how many rows
  std::vector<std::string> texts;  // kInsert, kReplace, kReplaceAll: the rows to put in
};

// The states the test set passes through are numbered, so that the history
// knows when an undo or redo comes back to the state last saved.
using TestSetStateId = std::uint64_t;

// What one undo (or redo) puts back.
struct UndoEntry {
  std::string name;  // of the action, "Remove Test"
  TestSetFields fields;
  std::vector<RowEdit> row_edits;  // applied in this order
  int row = -1;                    // the step shown afterwards: the one the change was made on
  TestSetStateId state = 0;        // the state it puts back
  std::size_t bytes = 0;
};

struct UndoHistory {
  std::deque<UndoEntry> undo;  // oldest first
  std::deque<UndoEntry> redo;  // the next redo last
  std::size_t bytes = 0;       // of both
  // The state after the last action recorded, which the next one starts from.
  RowReaderId reader = -1;  // -1 until the first action
  TestSetFields fields;
  int row = -1;  // the step shown then
  // The state the test set is in, the last number given, and the state that
  // is in the file (saved or loaded; 0 when none the history can reach).
  TestSetStateId state = 1;
  TestSetStateId last_state = 1;
  TestSetStateId saved = 0;
  // The action running: its name and how deep the nested actions are.
  std::string action;
  int depth = 0;
  // A setting was typed into and has not passed its check yet.
  bool setting_typed = false;
};

// An action starts and ends; only the outermost counts. The end stores the
// step shown (unless a setting failed its check or waits for it) and records what
// the action changed as one entry named `name` (nothing when it changed
// nothing) and drops the redo entries. A test set not modified at the end of
// an action (saved, loaded, new) is in its file: undo and redo that come back
// to that state clear the modified mark again. Never throws: without memory for the
// entry the history is forgotten and the test set stays as the action left it.
void BeginUserAction(MainForm& form, std::string_view name);
void EndUserAction(MainForm& form) noexcept;

// Begin and end as a scope, so that an action stopped by an exception is
// ended too.
class UserAction {
 public:
  UserAction(MainForm& form, std::string_view name) : form_(form) { BeginUserAction(form, name); }
  ~UserAction() { EndUserAction(form_); }
  UserAction(const UserAction&) = delete;
  UserAction& operator=(const UserAction&) = delete;

 private:
  MainForm& form_;
};

// Typing into a setting is no action: the text waits in the box for the
// check made when the box is left (then SettingPassedCheck) or by a
// command. Until then the end of an action does not store the step.
void SettingTyped(MainForm& form);
void SettingPassedCheck(MainForm& form);

// The commands. Like every command they wait for an invalid setting and
// store the step shown first (a change typed but not yet stored becomes an
// entry of its own); then the test set goes back to the state before the
// last action (forward again to the state after the next one), the step the
// change was made on is shown and the test set is marked modified unless
// that state is the one in its file. The problems of the last compile are
// marked out of date. Return whether anything was undone or redone.
bool UndoChange(MainForm& form);
bool RedoChange(MainForm& form);

bool CanUndo(const MainForm& form);
bool CanRedo(const MainForm& form);
// The menu captions: "&Undo Remove Test", "&Redo Change GSM System"; "&Undo"
// and "&Redo" with nothing to do.
std::string UndoCaption(const MainForm& form);
std::string RedoCaption(const MainForm& form);

// Forgets every entry (loading a test set, "&New"): the history starts again
// from the test set as it is.
void ClearUndoHistory(MainForm& form);

// The name of a change stored from the step's controls when no command
// names it (typing in a setting, then leaving it or clicking another row).
inline constexpr std::string_view kEditStepChange = "Edit Step";

}  // namespace t7366
