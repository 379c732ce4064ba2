// Speed of the main window over large test sets: selecting rows one after
// another (each selection stores the step left and loads the next), the GSM
// system and tester model changes, which walk every step of the set, and
// Find in the step list, which reads every step's name at each key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/batch_ui.h"
#include "editor/interlocks.h"
#include "editor/main_form.h"
#include "editor/step_find.h"
#include "editor/test_list.h"
#include "model/step_fields.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// One group: a call with a BCCH band on top, then steps without a connect
// option (the slowest case for the upward scans), some with a BCCH option.
std::vector<std::string> OneGroup(int steps) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(steps) + 1);
  rows.push_back(NewStepRecord(kCable));
  for (int i = 0; i < steps; ++i) {
    StepRecordParts parts;
    parts.name = "Step " + std::to_string(i);
    StepOptionList options{.meas = {kPowerLevel, kFrequency}, .fail = kFailNextStep};
    if (i == 0) {
      options.calls = {kCallFromMobile};
      options.bcch = {kBcchFirstBand};
    }
    parts.flags = ComposeOptionFlags(OptionFlagsOf(options));
    parts.settings = {
        i % 7 == 0 ? "-112" : "-60.0", "", "5", " 0 1 ", " 5 10 29 ", "", "", "1", "2"};
    SetStepText(parts.texts, kConnectTextField, "CALL|Dial '0815' and press SEND");
    SetStepText(parts.texts, kFrequencyLimitField, "90");
    rows.push_back(ComposeStepRecord(parts));
  }
  return rows;
}

struct Window {
  BatchUi ui;
  MainForm form = MakeMainForm(ui);
  Window(int steps, int system) {
    SetOption(form, OptionArray::kSystem, system, true);
    SetTestSetIndex(form, 1);
    AppendRows(form, OneGroup(steps));
  }
};

void BM_SelectNextRow(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)), 6);
  const int rows = static_cast<int>(window.form.set.rows.size());
  int row = 0;
  for (auto _ : state) {
    SetTestListIndex(window.form, row);
    row = row + 1 < rows ? row + 1 : 0;
  }
  benchmark::DoNotOptimize(window.form.TestName.text);
}
BENCHMARK(BM_SelectNextRow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SystemChangeWalk(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)), 1);
  int system = 1;
  for (auto _ : state) {
    system = system == 1 ? 7 : 1;
    SetOption(window.form, OptionArray::kSystem, system, true);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SystemChangeWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModelChangeWalk(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)), 1);
  int model = 1;
  for (auto _ : state) {
    model = model == 1 ? 0 : 1;
    SetTestSetIndex(window.form, model);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ModelChangeWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A key typed into the find box: the name as typed so far is looked for from
// the step shown, every match counted. The keys of "Step 99" and of a name no
// step has ("Step 99x") in turn, so that one search ends near the end of the
// list and the next finds nothing.
void BM_FindStepPerKey(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)), 1);
  const std::vector<std::string>& rows = window.form.set.rows;
  const std::string typed = "Step 99x";
  std::size_t length = 1;
  int found = 0;
  for (auto _ : state) {
    const StepFindResult result =
        FindStep(rows, std::string_view(typed).substr(0, length), 1, FindFrom::kHere);
    found += result.matches;
    length = length == typed.size() ? 1 : length + 1;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindStepPerKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
