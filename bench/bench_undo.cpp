// Undo and redo over a large test set: the time of one undo or redo, and the
// memory the history of 100 edits holds beside the set itself. The memory is
// counted at the allocator, not taken from the history's own bookkeeping.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "editor/batch_ui.h"
#include "editor/interlocks.h"
#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "editor/test_list.h"
#include "editor/undo_history.h"
#include "model/step_fields.h"
#include "model/step_record.h"

namespace {
std::atomic<long long> live_bytes{0};
}  // namespace

// The allocator counts what it hands out; GCC takes the free below for a
// mismatch with the new above, which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  live_bytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  live_bytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace t7366 {
namespace {

constexpr int kSteps = 100000;

std::vector<std::string> Steps(int steps) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(steps) + 1);
  rows.push_back(NewStepRecord(kCable));
  for (int i = 0; i < steps; ++i) {
    StepRecordParts parts;
    parts.name = "Step " + std::to_string(i);
    StepOptionList options{.meas = {kPowerLevel}, .fail = kFailNextStep};
    if (i == 0) options.calls = {kCallFromMobile};
    parts.flags = ComposeOptionFlags(OptionFlagsOf(options));
    // Channel row 3, which the single band systems drop from every step.
    parts.settings = {"-60.0", "", "5", " 0 1 3 ", " 5 10 29 ", "", "", "1", "2"};
    SetStepText(parts.texts, kConnectTextField, "CALL|Dial '0815' and press SEND");
    rows.push_back(ComposeStepRecord(parts));
  }
  return rows;
}

struct Window {
  BatchUi ui;
  MainForm form = MakeMainForm(ui);
  explicit Window(int steps) {
    SetOption(form, OptionArray::kSystem, 1, true);
    AppendRows(form, Steps(steps));
    Act("Select", [&] { SetTestListIndex(form, steps / 2); });
  }
  template <typename Handler>
  void Act(std::string_view name, Handler&& handler) {
    UserAction action(form, name);
    handler();
  }
  // One of a few everyday edits, on a row that moves through the set.
  void Edit(int i) {
    const int row = 1 + (i * 997) % kSteps;
    Act("Select", [&] { SetTestListIndex(form, row); });
    switch (i % 4) {
      case 0:
        Act("Edit Step Options",
            [&] { SetCheck(form, CheckArray::kMeas, 4, form.ChkMeas[4].value == 1 ? 0 : 1); });
        break;
      case 1:
        Act("Edit Step Name", [&] { SetTestName(form, "Renamed " + std::to_string(i)); });
        break;
      case 2:
        Act("Copy Test", [&] { mnuTest_Click(form, kTestCopy); });
        break;
      default:
        Act("Move Test Down", [&] { mnuTest_Click(form, kTestMoveDown); });
        break;
    }
  }
};

void BM_UndoRedoOneEdit(benchmark::State& state) {
  Window window(kSteps);
  window.Edit(0);
  bool undo = true;
  for (auto _ : state) {
    window.Act(undo ? "Undo" : "Redo", [&] {
      benchmark::DoNotOptimize(undo ? UndoChange(window.form) : RedoChange(window.form));
    });
    undo = !undo;
  }
}
BENCHMARK(BM_UndoRedoOneEdit)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoSystemChange(benchmark::State& state) {
  Window window(kSteps);
  window.Act("Change GSM System", [&] { SetOption(window.form, OptionArray::kSystem, 2, true); });
  bool undo = true;
  for (auto _ : state) {
    window.Act(undo ? "Undo" : "Redo", [&] {
      benchmark::DoNotOptimize(undo ? UndoChange(window.form) : RedoChange(window.form));
    });
    undo = !undo;
  }
}
BENCHMARK(BM_UndoRedoSystemChange)->Unit(benchmark::kMillisecond);

// history_per_set: what 100 edits keep for undo, over what the set's rows
// take (the goal: under 2). grown_MB is all the edits added, the copied
// rows and the scan results of the rows visited included.
void BM_HistoryOfHundredEdits(benchmark::State& state) {
  for (auto _ : state) {
    const long long before_set = live_bytes;
    auto window = std::make_unique<Window>(kSteps);
    const long long set_bytes = live_bytes - before_set;
    const long long before_edits = live_bytes;
    for (int i = 0; i < 100; ++i) window->Edit(i);
    const long long grown_bytes = live_bytes - before_edits;
    // What the history holds is what forgetting it gives back.
    state.counters["entries"] = static_cast<double>(window->form.history.undo.size());
    const long long with_history = live_bytes;
    ClearUndoHistory(window->form);
    const long long history_bytes = with_history - live_bytes;
    state.counters["grown_MB"] = static_cast<double>(grown_bytes) / (1 << 20);
    state.counters["set_MB"] = static_cast<double>(set_bytes) / (1 << 20);
    state.counters["history_MB"] = static_cast<double>(history_bytes) / (1 << 20);
    state.counters["history_per_set"] =
        static_cast<double>(history_bytes) / static_cast<double>(set_bytes);
  }
}
BENCHMARK(BM_HistoryOfHundredEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
