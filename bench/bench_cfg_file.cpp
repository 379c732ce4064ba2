// Load and save speed of a large test set file, and the peak memory a load
// needs compared with the file size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/cfg_file.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "peak_memory.h"

namespace t7366 {
namespace {

// Builds a set of `steps` steps with a cable header first and an air header right after the middle
// step, so 100000 steps give 100002 rows; the reserve of steps + 3 covers both headers.
TestSetState GenerateSet(int steps) {
  TestSetState set;
  set.name = "Benchmark";
  set.mcc = 262;
  set.mnc = 1;
  set.rows.reserve(static_cast<std::size_t>(steps) + 3);
  set.rows.push_back(NewStepRecord(kCable));
  for (int i = 0; i < steps; ++i) {
    StepRecordParts parts;
    parts.name = "Step " + std::to_string(i);
    parts.flags = ComposeOptionFlags(OptionFlagsOf(
        {.calls = {i % 3}, .meas = {kPowerLevel, kFrequency}, .fail = kFailNextStep}));
    parts.settings = {"-60.0", "", "5", " 0 2 ", " 5 10 ", "", "", "", "1"};
    SetStepText(parts.texts, kConnectTextField, "CALL|Dial '0815' and press SEND");
    SetStepText(parts.texts, PowerToleranceField(5), "2.0");
    SetStepText(parts.texts, kPeakVectorLimitField, "20.0");
    SetStepText(parts.texts, kFrequencyLimitField, "90");
    parts.texts = "\x95\x95" + parts.texts;
    set.rows.push_back(ComposeStepRecord(parts));
    if (i == steps / 2) set.rows.push_back(NewStepRecord(kAir));
  }
  return set;
}

// The process id keeps runs of this benchmark that are going at the same time from writing to the
// same file.
std::string TempPath() {
  return "/tmp/t7366-bench-" + std::to_string(::getpid()) + ".CFG";
}

void BM_SaveTestSet(benchmark::State& state) {
  TestSetState set = GenerateSet(static_cast<int>(state.range(0)));
  const std::string path = TempPath();
  // The serialized length stands for the file size and is the divisor of every ratio below.
  const std::size_t bytes = SerializeTestSet(set).size();
  const long long before = bench::LiveBytes();
  // The peak is reset after `before` is read, so peak minus `before` is only the heap the saves
  // add on top of the set already held.
  bench::ResetPeakMemory();
  for (auto _ : state) {
    if (!SaveTestSetFile(set, path).ok()) state.SkipWithError("save failed");
  }
  state.counters["peak_mem_x_file"] =
      static_cast<double>(bench::PeakBytes() - before) / static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  std::remove(path.c_str());
}

void BM_LoadTestSet(benchmark::State& state) {
  TestSetState source = GenerateSet(static_cast<int>(state.range(0)));
  const std::string path = TempPath();
  if (!SaveTestSetFile(source, path).ok()) state.SkipWithError("save failed");
  const std::size_t bytes = SerializeTestSet(source).size();
  // Frees the generated rows, so that during the loop the only set in memory is the one being
  // loaded.
  source = TestSetState{};
  double peak_ratio = 0;
  for (auto _ : state) {
    // Reading and resetting the memory counters is kept out of the timed part.
    state.PauseTiming();
    const long long before = bench::LiveBytes();
    bench::ResetPeakMemory();
    state.ResumeTiming();
    {
      TestSetState set;
      if (!LoadTestSetFile(set, false, path).ok()) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(set.rows.data());
    }
    state.PauseTiming();
    const long long peak = bench::PeakBytes() - before;
    // Keeps the worst ratio over all iterations; for example, 30 MB of peak over a 10 MB file
    // gives 3.
    peak_ratio = std::max(peak_ratio, static_cast<double>(peak) / static_cast<double>(bytes));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_mem_x_file"] = peak_ratio;
  std::remove(path.c_str());
}

// Real time is reported because the file I/O spends time outside the CPU.
BENCHMARK(BM_SaveTestSet)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTestSet)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
