// Memory that runs out during "&Download", at any allocation of the run: the
// window tells the user, writes nothing, and goes on as before the run. This
// program counts every allocation and makes a chosen one fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "editor/batch_ui.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/main_form.h"
#include "editor/step_transfer.h"
#include "support/temp_dir.h"

namespace {

// Allocations left before the one that fails; -1 while none is to fail.
long g_allocations_before_failure = -1;
bool g_failed = false;
long g_allocations = 0;  // every allocation made

void* Allocate(std::size_t size) {
  ++g_allocations;
  if (g_allocations_before_failure == 0) {
    g_allocations_before_failure = -1;
    g_failed = true;
    throw std::bad_alloc();
  }
  if (g_allocations_before_failure > 0) --g_allocations_before_failure;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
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

namespace t7366 {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CompileOutOfMemoryTest, AnyAllocationFailingLeavesTheWindowAsItWas) {
  test::TempDir dir("t7366-compile-oom");
  const std::string cfg = dir.Path("SET.CFG");
  const std::string dld = dir.Path("SET.DLD");
  fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", cfg);
  test::TempDir::Write(dld, "old");
  const std::vector<std::string> files = FolderNames(dir.str());
  std::string script;  // as a run with enough memory writes it
  {
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    LoadTestSet(form, false, cfg);
    CompileOptions options;
    options.capture_bytes = true;
    script = CompileForm(form, false, options).bytes;
  }
  // The allocations of the run below when memory suffices: each of them is
  // made to fail in turn.
  long run_allocations = 0;
  {
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    LoadTestSet(form, false, cfg);
    SetTestListIndex(form, 2);
    const long before = g_allocations;
    CompileForm(form, false);
    run_allocations = g_allocations - before;
    test::TempDir::Write(dld, "old");
  }

  int failures = 0;
  for (long n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    LoadTestSet(form, false, cfg);
    SetTestListIndex(form, 2);  // a step is shown, as when the user chose it
    const std::vector<std::string> rows = form.set.rows;

    g_failed = false;
    g_allocations_before_failure = n;
    CompileOutcome outcome;
    try {
      outcome = CompileForm(form, false);
    } catch (const std::bad_alloc&) {
      g_allocations_before_failure = -1;
      FAIL() << "the allocation failure ended the program";
    }
    g_allocations_before_failure = -1;
    if (!g_failed) break;  // the run needs fewer allocations
    ++failures;

    if (outcome.ending == CompileEnding::kOutOfMemory) {
      ASSERT_FALSE(ui.messages.empty());
      EXPECT_EQ("Not enough memory to compile " + cfg, ui.messages.back());
    } else {
      // Memory ran out after the run, while the step shown before it was
      // shown again: the run stands, and a whole step is shown.
      EXPECT_EQ(CompileEnding::kClean, outcome.ending);
      EXPECT_EQ(script, test::TempDir::Read(dld));
    }
    // Written whole or not at all (memory may run out after the writing,
    // when the download is asked for).
    const std::string written = test::TempDir::Read(dld);
    EXPECT_TRUE(written == "old" || written == script) << written.size() << " bytes";
    EXPECT_EQ(files, FolderNames(dir.str()));
    EXPECT_EQ("", form.PendingScriptFile);
    // The test set is as it was, the window shows its step and takes edits.
    EXPECT_EQ(rows, form.set.rows);
    EXPECT_FALSE(form.StepLoading);
    EXPECT_FALSE(form.MeasClickActive);
    StoreStep(form, form.CurrentStepIndex);
    EXPECT_EQ(rows, form.set.rows);
    ASSERT_GE(form.CurrentStepIndex, 0);
    EXPECT_EQ(form.CurrentStepIndex, form.TestList.list_index);
    SetTestName(form, "Renamed");
    EXPECT_TRUE(
        form.set.rows[static_cast<std::size_t>(form.CurrentStepIndex)].starts_with("Renamed\t"));
    if (HasFailure()) break;
  }
  EXPECT_EQ(run_allocations, failures);
  EXPECT_GT(failures, 50);
}

// A run with errors keeps them for the Problems panel. Memory that runs out
// at any allocation never ends the program: the run is given up, or it ends
// as it would have and its problems are kept, listed or (without the memory
// to list them) counted.
TEST(CompileOutOfMemoryTest, ProblemsOfARunAreKeptOrCounted) {
  test::TempDir dir("t7366-compile-oom-problems");
  const std::string cfg = dir.Path("SET.CFG");
  fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", cfg);
  const auto load = [&cfg](MainForm& form) {
    LoadTestSet(form, false, cfg);
    // No release at the end: "Last Test Step needs a Release".
    form.set.rows.pop_back();
  };
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  std::size_t problems = 0;
  {
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    load(form);
    CompileForm(form, false, options);
    problems = form.problems.errors.size();
    ASSERT_GT(problems, 0u);
  }
  int counted = 0;
  for (long n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    load(form);
    g_failed = false;
    g_allocations_before_failure = n;
    CompileOutcome outcome;
    try {
      outcome = CompileForm(form, false, options);
    } catch (const std::bad_alloc&) {
      g_allocations_before_failure = -1;
      FAIL() << "the allocation failure ended the program";
    }
    g_allocations_before_failure = -1;
    if (!g_failed) break;
    EXPECT_EQ(1, form.problems.compile_count);
    if (outcome.ending == CompileEnding::kOutOfMemory) continue;
    EXPECT_EQ(CompileEnding::kErrorsContinued, outcome.ending);
    EXPECT_EQ(problems, form.problems.errors.size() + form.problems.errors_not_kept);
    if (form.problems.errors.empty()) ++counted;
  }
  EXPECT_GT(counted, 0);
}

}  // namespace
}  // namespace t7366
