// Commands of the main window that run out of memory, at every allocation in
// turn: each one stops, the user is told, and the test set stays whole, keeps
// its unsaved changes, takes further edits and can be saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "editor/block_commands.h"
#include "editor/command_guard.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "editor/row_mirror.h"
#include "model/cfg_file.h"
#include "support/temp_dir.h"

namespace {

// -1: allocations succeed. n >= 0: the allocation after the next n fails,
// once; the ones after it succeed again, as after a single large request
// that the system refused.
long fail_after = -1;

// Counts down fail_after on each allocation. When it reaches 0, the call throws once and sets it
// to -1, which the test reads back to learn that the failure happened. A zero-size request asks
// malloc for 1 byte so that a distinct pointer comes back, and a real malloc failure also throws.
void* Allocate(std::size_t size) {
  if (fail_after == 0) {
    fail_after = -1;
    throw std::bad_alloc();
  }
  if (fail_after > 0) --fail_after;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Uses the same countdown as Allocate. aligned_alloc wants a size that is a multiple of the
// alignment, so the size is rounded up: 10 bytes at alignment 64 give (10 + 63) / 64 * 64 = 64.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (fail_after == 0) {
    fail_after = -1;
    throw std::bad_alloc();
  }
  if (fail_after > 0) --fail_after;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form of the global allocation functions is replaced, so that no
// other definition is linked beside these (a sanitizer runtime brings its own).
void* operator new(std::size_t size) {
  // Plain new goes through the countdown, so any allocation the command makes can be the one that
  // fails.
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The nothrow form turns the injected failure into nullptr as well, so nothrow callers see it too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  // Forwards to the single-object nothrow form, which shares the same countdown.
  return operator new(size, std::nothrow);
}
// Over-aligned requests go through the same countdown, with the size rounded up to the alignment.
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return operator new(size, align, std::nothrow);
}
// Every delete form frees with free, which releases blocks from both malloc and aligned_alloc.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
// Aligned blocks came from aligned_alloc, which free also releases, so the alignment argument is
// not needed.
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace t7366 {
namespace {

using test::Header;
using test::Step;
using test::TempDir;

// A person who answers No to every question and cancels every file dialog.
class RecordingUi : public UiServices {
 public:
  // Holds the text of each message box in the order shown; the test reads the last one after a
  // stop.
  std::vector<std::string> messages;
  MsgResult ShowMessage(const MessageBoxSpec& box) override {
    messages.push_back(box.text);
    // OK-only boxes get OK and any question gets No, so save prompts never save.
    return box.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kNo;
  }
  // Every file dialog is cancelled.
  std::optional<std::string> ChooseFile(const FileDialogSpec&) override { return std::nullopt; }
  // The viewer always reports that it started, so printing does not stop at that point.
  bool StartViewer(const std::string&) override { return true; }
  void SetBusyCursor(bool) override {}
  void FocusControl(const ControlRef&) override {}
  void OpenLimitsDialog() override {}
  void OpenNetworkParameterDialog() override {}
  void OpenTextDialog() override {}
  void OpenBerDialog() override {}
  void StartDownload(const std::string&, int, int) override {}
  void OpenCommWindow() override {}
  void ShowComparison() override {}
  void CloseMainWindow() override {}
};

// A cable header and three steps; row 1, A, is the step Session selects and renames.
const std::vector<std::string> kRows = {Header(kCable), Step("A", {0, 8}, {"-60.0"}),
                                        Step("B", {1, 28}, {"-45.0", "", "5"}), Step("C", {9})};
// These rows are written to other.CFG for the add and load commands.
const std::vector<std::string> kOtherRows = {Header(kAir), Step("X", {0, 8})};

// A window showing step "A" renamed to "A2" and not saved.
struct Session {
  // Builds the form, replaces its rows with kRows under a file name in dir, then selects row 1 and
  // renames it, leaving an unsaved change. Messages from this setup are dropped, and both journal
  // readers are added last, so they see only the command's changes.
  explicit Session(const std::string& dir) : form(MakeMainForm(ui)) {
    Form_Load(form, "", dir);
    ConnectCompiler(form);
    ClearRows(form);
    AppendRows(form, kRows);
    // Gives the set a file name, so a later save has a path and the load case can recognise the
    // old list by it.
    form.set.file_name = dir + "/set.CFG";
    SetTestListIndex(form, 1);
    SetTestName(form, "A2");
    ui.messages.clear();
    list = AddRowReader(form.row_journal, false);
    history = AddRowReader(form.row_journal, true);
  }
  // Declared before form, since members initialise in declaration order and form's initializer
  // takes ui.
  RecordingUi ui;
  MainForm form;
  // Readers of the row journal as the window's list and an undo history.
  RowReaderId list = -1;
  RowReaderId history = -1;
};

// A command under test, with the name used for its test case and in traces.
struct Command {
  const char* name;
  std::function<void(MainForm&, const std::string& dir)> run;
  bool replaces_list = false;  // "&Load File"
};

// Runs the one test once per command, and SetUp writes the second file into this test's own
// directory.
class OutOfMemoryTest : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override {
    TestSetState other;
    other.name = "Other";
    other.rows = kOtherRows;
    ASSERT_EQ(std::nullopt, SaveTestSetFile(other, dir_.Path("other.CFG")).error);
  }
  TempDir dir_{"t7366-memory"};
};

TEST_P(OutOfMemoryTest, StoppedCommandLeavesAWholeEditableSavableTestSet) {
  const Command& command = GetParam();
  // The rows a complete run gives: after a stop every row is one of these
  // or one from before, never a mixture of two steps.
  // "&Add Test" may stop after inserting the new step's record, before
  // selecting it gives it its full layout.
  std::set<std::string> known = {NewStepRecord(kNewStep)};
  {
    // Collects the rows before and after a full run; any row left after a stop must be one of
    // these.
    Session done(dir_.str());
    known.insert(done.form.set.rows.begin(), done.form.set.rows.end());
    command.run(done.form, dir_.str());
    known.insert(done.form.set.rows.begin(), done.form.set.rows.end());
  }
  int stops = 0;
  // First runs the command to the end, then reruns it on fresh sessions with allocation n failing,
  // for n = 0, 1, 2 and so on. A command that makes 5 allocations fails at n = 0 to 4; at n = 5
  // the counter only reaches 0 and the loop ends. The bound only matters if that point never
  // comes.
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 200000) << "the command never completes";
    Session s(dir_.str());
    const std::vector<std::string> before = s.form.set.rows;
    // Set after the Session is built, so the count starts at the command's first allocation.
    fail_after = n;
    const bool completed = RunHandler(s.form, [&] { command.run(s.form, dir_.str()); });
    // The injected failure resets the counter to -1, and any other value means the command needed
    // fewer than n + 1 allocations.
    const bool failed = fail_after == -1;
    // Restores normal allocation before the checks, which allocate too.
    fail_after = -1;
    if (!failed) {
      EXPECT_TRUE(completed);
      break;
    }
    {
      // Whatever stopped where, the journal still leads from the rows before
      // to the rows after, both ways.
      SCOPED_TRACE(std::string(command.name) + ", journal, allocation " + std::to_string(n));
      // Replays the changes the list reader has not yet read onto a copy of the earlier rows; the
      // result must equal the current rows.
      std::vector<std::string> mirror = before;
      test::FollowRows(mirror, s.form, s.list);
      EXPECT_EQ(s.form.set.rows, mirror);
      const UnreadRowChanges history = PeekRowChanges(s.form.row_journal, s.history);
      // The reverse check from the history reader runs only when that reader has not missed
      // changes.
      if (!history.missed) {
        EXPECT_EQ(before, test::RowsBefore(s.form.set.rows, history.changes));
      }
    }
    if (completed) continue;  // the command dealt with the failure itself
    ++stops;
    SCOPED_TRACE(std::string(command.name) + ", allocation " + std::to_string(n));
    MainForm& form = s.form;
    // The last message must be the out-of-memory text, not any earlier prompt.
    ASSERT_FALSE(s.ui.messages.empty());
    EXPECT_EQ(kOutOfMemoryText, s.ui.messages.back());
    // A stop must not leave a step loading or a measurement click marked active, and the
    // highlighted row must be the shown step.
    EXPECT_FALSE(form.StepLoading);
    EXPECT_FALSE(form.MeasClickActive);
    EXPECT_EQ(form.CurrentStepIndex, form.TestList.list_index);
    // No row may be a mixture; each one must match a row from before or from a complete run.
    for (const std::string& row : form.set.rows) {
      EXPECT_TRUE(known.count(row) != 0) << "a row nobody wrote: " << row;
    }
    // Load may stop before or after switching. The old name must still have the old rows, another
    // name must be the loaded file, and an empty name is allowed.
    if (command.replaces_list) {
      // The old list under its name, or a list under no name or its own.
      if (form.set.file_name == dir_.str() + "/set.CFG") {
        EXPECT_EQ(before, form.set.rows);
      } else if (!form.set.file_name.empty()) {
        EXPECT_EQ(dir_.Path("other.CFG"), form.set.file_name);
      }
    } else {
      // All other commands must keep the unsaved rename and the modified flag.
      EXPECT_TRUE(form.set.modified) << "the unsaved rename";
      EXPECT_NE(
          std::find(form.set.rows.begin(), form.set.rows.end(), Step("A2", {0, 8}, {"-60.0"})),
          form.set.rows.end());
    }

    // Further edits reach the rows.
    const auto step = std::find_if(form.set.rows.begin(), form.set.rows.end(),
                                   [](const std::string& row) { return !IsHeaderRow(row); });
    // Edits the first step row through the normal selection, to show that edits still reach the
    // rows.
    if (step != form.set.rows.end()) {
      const int row = static_cast<int>(step - form.set.rows.begin());
      SetTestListIndex(form, row);
      SetTestName(form, "Edited");
      EXPECT_EQ("Edited", RowCaption(form.set.rows[static_cast<std::size_t>(row)]));
    }
    // And the test set reads back as it is.
    TestSetState saved;
    // Serialises the set and parses it back in memory, which must give the same rows.
    ASSERT_EQ(std::nullopt, LoadTestSetBytes(saved, false, "x", SerializeTestSet(form.set)).error);
    EXPECT_EQ(form.set.rows, saved.rows);
    // Only the first stop also saves to disk, which must clear the modified flag, and then reads
    // the file back.
    if (stops == 1) {
      const std::string path = dir_.Path("saved.CFG");
      form.set.file_name = path;
      SaveTestSet(form, false);
      EXPECT_FALSE(form.set.modified);
      TestSetState read;
      ASSERT_EQ(std::nullopt, LoadTestSetFile(read, false, path).error);
      EXPECT_EQ(form.set.rows, read.rows);
    }
  }
  // At least one allocation must stop the command outright; otherwise the checks after a stop
  // never ran.
  EXPECT_GT(stops, 0);
}

// Makes one case per command, and the generator turns spaces in the name into underscores for the
// test name.
INSTANTIATE_TEST_SUITE_P(Commands, OutOfMemoryTest,
                         ::testing::Values(Command{"select",
                                                   [](MainForm& f, const std::string&) {
                                                     SetTestListIndex(f, 2);
                                                   }},
                                           Command{"copy",
                                                   [](MainForm& f, const std::string&) {
                                                     mnuTest_Click(f, 2);
                                                   }},
                                           Command{"move down",
                                                   [](MainForm& f, const std::string&) {
                                                     mnuTest_Click(f, 12);
                                                   }},
                                           Command{"add test",
                                                   [](MainForm& f, const std::string&) {
                                                     mnuTest_Click(f, 1);
                                                   }},
                                           Command{"remove",
                                                   [](MainForm& f, const std::string&) {
                                                     mnuTest_Click(f, 3);
                                                   }},
                                           Command{"tester model",
                                                   [](MainForm& f, const std::string&) {
                                                     SetTestSetIndex(f, 2);
                                                   }},
                                           Command{"gsm system",
                                                   [](MainForm& f, const std::string&) {
                                                     SetOption(f, OptionArray::kSystem, 6, true);
                                                   }},
                                           Command{"add file",
                                                   [](MainForm& f, const std::string& dir) {
                                                     LoadTestSet(f, true, dir + "/other.CFG");
                                                   }},
                                           Command{"load file",
                                                   [](MainForm& f, const std::string& dir) {
                                                     LoadTestSet(f, false, dir + "/other.CFG");
                                                   },
                                                   true},
                                           Command{"several moved down",
                                                   [](MainForm& f, const std::string&) {
                                                     TestCommandOnRows(f, kTestMoveDown,
                                                                       {{0, 1}, {1, 2}});
                                                   }},
                                           Command{
                                               "several copied",
                                               [](MainForm& f, const std::string&) {
                                                 TestCommandOnRows(f, kTestCopy, {{1, 3}});
                                               }},
                                           Command{"several dragged",
                                                   [](MainForm& f, const std::string&) {
                                                     DropRows(f, {{1, 1}, {3, 1}}, 0);
                                                   }},
                                           Command{"cut and pasted",
                                                   [](MainForm& f, const std::string&) {
                                                     // Not the renamed step: the test looks for it
                                                     // after a stop.
                                                     const std::string clipboard =
                                                         CopyRows(f, {{2, 2}});
                                                     CutRows(f, {{2, 2}});
                                                     PasteRows(f, clipboard, {{0, 1}});
                                                   }},
                                           Command{"print",
                                                   [](MainForm& f,
                                                      const std::string&) { mnuFile_Click(f, 6); }},
                                           Command{
                                               "check",
                                               [](MainForm& f,
                                                  const std::
                                                      string&) { mnuTest_Click(f, kTestCheck); }},
                                           Command{"copy undone and redone",
                                                   [](MainForm& f, const std::string&) {
                                                     {
                                                       // Each UserAction lives for its block, so the copy,
                                                       // the undo and the redo each run inside their own
                                                       // named action, one after another.
                                                       const UserAction copy(f, "Copy Test");
                                                       mnuTest_Click(f, kTestCopy);
                                                     }
                                                     {
                                                       const UserAction undo(f, "Undo");
                                                       UndoChange(f);
                                                     }
                                                     const UserAction redo(f, "Redo");
                                                     RedoChange(f);
                                                   }},
                                           Command{"gsm system undone and redone",
                                                   [](MainForm& f, const std::string&) {
                                                     // Ends where it went, so that every row it
                                                     // shows on the way is one a complete run
                                                     // shows.
                                                     {
                                                       const UserAction change(f,
                                                                               "Change GSM System");
                                                       SetOption(f, OptionArray::kSystem, 6, true);
                                                     }
                                                     {
                                                       const UserAction undo(f, "Undo");
                                                       UndoChange(f);
                                                     }
                                                     const UserAction redo(f, "Redo");
                                                     RedoChange(f);
                                                   }}),
                         [](const ::testing::TestParamInfo<Command>& info) {
                           std::string name = info.param.name;
                           // GoogleTest names may hold only letters, digits and underscores.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace t7366
