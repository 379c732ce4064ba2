// The rows of the test list: every change of a row goes through these
// functions, which keep the selection on its row, drop the per-row scan
// results below the change and record the change in the form's row journal
// (editor/row_journal.h), which the window's list follows. Nothing else
// writes `form.set.rows`. The upward scans (the connection in force and the
// nearest BCCH option) read the scan results, so walks stay linear.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/main_form.h"

namespace t7366 {

// The number of rows of the test list.
int RowCount(const MainForm& form);

void SetRowText(MainForm& form, int row, std::string text);
// Inserts at `at` (clamped into 0..row count); a selected row at or below it
// stays selected. Returns the index of the new row.
int InsertRow(MainForm& form, int at, std::string text);
// Removes a row; removing the selected row leaves no row selected.
void RemoveRow(MainForm& form, int row);
// Takes row `from` out and inserts it at `to` (a removal and an insertion).
void MoveRow(MainForm& form, int from, int to);
// Takes rows from..from + count - 1 out and puts them back so that the first
// of them is row `to` (recorded as their removal and their insertion, which
// readers can tell as a move). Only the rows between the two places are
// shifted. A selected row among them moves with them. False when nothing
// moved.
bool MoveRows(MainForm& form, int from, int count, int to);
void ClearRows(MainForm& form);
void AppendRows(MainForm& form, std::vector<std::string> rows);

// Changes of many rows at once, each one journal entry (the undo history
// puts back what an action changed). Indexes outside the list are clamped;
// the selection follows its row as with the single-row changes.
void InsertRows(MainForm& form, int at, std::vector<std::string> texts);
// Returns the texts of the rows taken out.
std::vector<std::string> RemoveRows(MainForm& form, int first, int count);
// Gives rows first.. the new texts; returns the texts they held.
std::vector<std::string> ReplaceRows(MainForm& form, int first, std::vector<std::string> texts);
// Replaces the whole list (no row selected); returns the rows it held.
std::vector<std::string> ReplaceAllRows(MainForm& form, std::vector<std::string> rows);

// ConnectionInForce(row): the connect option of the row or, when it has
// none, of the nearest step above it in the same group (-1 for none), and
// whether the group is a COUPLER group. A row outside the list gives
// (-1, false).
std::pair<int, bool> ConnectionInForce(MainForm& form, int row);

// QueryBcchOption(row): the ChkBCCH index 0..3 of the first BCCH option set
// in the row's flags, -1 for none (also for headers and empty rows).
int QueryBcchOption(const MainForm& form, int row);

// The BCCH option of the nearest row at or above `row` that has one, -1 for
// none.
int NearestBcchOption(MainForm& form, int row);

// The kind of the group header at or above `row` (kCable, kAir, kCoupler),
// 0 for none.
int GroupOfRow(const MainForm& form, int row);

// Where a row is, in the words of the compile errors (ErrorPlace): 'test
// step "Call" (CABLE group, row 2)', 'the AIR group header (row 5)'.
std::string RowPlace(const MainForm& form, int row);

}  // namespace t7366
