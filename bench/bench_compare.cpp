// Speed and memory of comparing test sets of 100,000 steps. Goals: with 1 %
// of the steps changed, moved or removed, under 1 second for the whole of
// tarnvik-compile --diff (both files read as "Load File" reads them, the
// comparison, its text written), in under 4 times the two files' size; sets
// with nothing in common must not take the square of their size (the
// alignment gives up within its work and the rows are paired by text).
//
// Three kinds of set: steps that each differ (names and values numbered),
// a real plan's few steps repeated over and over (rows that recur every few
// rows make the alignment work hardest), and two unrelated sets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "compare/compare_view.h"
#include "compare/diff_text.h"
#include "compare/set_diff.h"
#include "model/cfg_file.h"
#include "model/step_record.h"
#include "peak_memory.h"

namespace t7366 {
namespace {

constexpr int kSteps = 100'000;

// Option flags of real steps: call with measurements, a receiver test,
// release, location update, a BER loop, a GPRS attach with BLER.
const char* const kFlags[] = {
    "1000010011110001",      "000001000000011",    "00011",
    "000010000000000000001", "100001000000000001", "00000100000000000000000001000000011"};

std::string MakeStep(int i, bool numbered, int salt) {
  StepRecordParts parts;
  const int kind = i % 6;
  parts.name = numbered ? "Step " + std::to_string(i) + " kind " + std::to_string(kind)
                        : "Plan step " + std::to_string(kind);
  parts.flags = kFlags[kind];
  const int level = numbered ? 40 + (i + salt) % 70 : 60 + kind;
  parts.settings[kRfLevel] = "-" + std::to_string(level) + ".0";
  parts.settings[kBcchPowerLevel] = "5";
  parts.settings[kTchChannels] = " 0 2 ";
  parts.settings[kTchPowerLevels] = " 5 10 ";
  parts.settings[kWaitTime] = std::to_string((i + salt) % 10);
  SetStepText(parts.texts, 1, "CALL|Dial '0815' and press SEND");
  SetStepText(parts.texts, 15, "2.0");
  SetStepText(parts.texts, 30, std::to_string(1 + (i + salt) % 10));
  SetStepText(parts.texts, 33, "90");
  return ComposeStepRecord(parts);
}

TestSetState MakeSet(bool numbered, int salt) {
  TestSetState set;
  set.name = "Large plan";
  set.mcc = 262;
  set.mnc = 1;
  set.rows.reserve(kSteps + 2);
  set.rows.push_back(NewStepRecord(kCable));
  for (int i = 0; i < kSteps; ++i) set.rows.push_back(MakeStep(i, numbered, salt));
  return set;
}

// 1 % of the steps: a third changed (one setting), a third moved some way
// down, a third removed.
TestSetState Edited(TestSetState set) {
  std::mt19937 random(7366);
  const int edits = kSteps / 100;
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = 1 + random() % (set.rows.size() - 1);
    switch (e % 3) {
      case 0: {
        StepRecordView parts = DecodeStepRecord(set.rows[at]);
        StepRecordParts changed{
            std::string(parts.name), std::string(parts.flags), {}, std::string(parts.texts)};
        for (std::size_t s = 0; s < parts.settings.size(); ++s) {
          changed.settings[s] = std::string(parts.settings[s]);
        }
        changed.settings[kRfLevel] = "-99.0";
        set.rows[at] = ComposeStepRecord(changed);
        break;
      }
      case 1: {
        std::string row = std::move(set.rows[at]);
        set.rows.erase(set.rows.begin() + static_cast<std::ptrdiff_t>(at));
        const std::size_t to = std::min(set.rows.size(), at + 1 + random() % 500);
        set.rows.insert(set.rows.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
        break;
      }
      default:
        set.rows.erase(set.rows.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    }
  }
  return set;
}

enum Pair { kNumbered, kRepeated, kUnrelated };

// The set compared with `old_set`: an edited copy, or one whose every step
// has another name and other values.
TestSetState Counterpart(const TestSetState& old_set, Pair pair) {
  if (pair != kUnrelated) return Edited(old_set);
  TestSetState other = MakeSet(true, 1);
  for (std::string& row : other.rows) {
    if (!IsHeaderRow(row)) row.insert(0, "Other ");
  }
  return other;
}

// The two files of a pair, written once per benchmark.
class PairFiles {
 public:
  explicit PairFiles(Pair pair) {
    const std::string stem = "/tmp/t7366-bench-compare-" + std::to_string(::getpid());
    old_path_ = stem + "-old.CFG";
    new_path_ = stem + "-new.CFG";
    TestSetState old_set = MakeSet(pair != kRepeated, 0);
    TestSetState new_set = Counterpart(old_set, pair);
    for (const auto& [set, path] : {std::pair{&old_set, &old_path_}, {&new_set, &new_path_}}) {
      if (!SaveTestSetFile(*set, *path).ok()) std::abort();
      bytes_ += SerializeTestSet(*set).size();
    }
  }
  ~PairFiles() {
    std::remove(old_path_.c_str());
    std::remove(new_path_.c_str());
  }
  PairFiles(const PairFiles&) = delete;
  PairFiles& operator=(const PairFiles&) = delete;

  const std::string& old_path() const { return old_path_; }
  const std::string& new_path() const { return new_path_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::string old_path_;
  std::string new_path_;
  std::size_t bytes_ = 0;
};

// What tarnvik-compile --diff does, with the text counted instead of printed.
struct DiffRun {
  std::size_t lines = 0;
  std::size_t differences = 0;
  bool coarse = false;
};

DiffRun DiffFiles(const PairFiles& files) {
  const TestSetRead old_set = ReadTestSet(files.old_path(), TestSetState(), false);
  const TestSetRead new_set = ReadTestSet(files.new_path(), TestSetState(), false);
  if (!old_set.ok() || !new_set.ok()) std::abort();
  const TestSetDiff diff = DiffTestSets(old_set.set, new_set.set);
  DiffRun run;
  WriteDiffText(diff, old_set.set, new_set.set, [&run](std::string_view) { ++run.lines; });
  run.differences = diff.rows.size();
  run.coarse = diff.coarse;
  return run;
}

void BM_DiffFiles(benchmark::State& state) {
  const PairFiles files(static_cast<Pair>(state.range(0)));
  double peak_ratio = 0;
  DiffRun run;
  for (auto _ : state) {
    state.PauseTiming();
    const long long before = bench::LiveBytes();
    bench::ResetPeakMemory();
    state.ResumeTiming();
    run = DiffFiles(files);
    state.PauseTiming();
    const long long peak = bench::PeakBytes() - before;
    peak_ratio =
        std::max(peak_ratio, static_cast<double>(peak) / static_cast<double>(files.bytes()));
    state.ResumeTiming();
  }
  state.counters["files_MB"] = static_cast<double>(files.bytes()) / 1e6;
  state.counters["differences"] = static_cast<double>(run.differences);
  state.counters["lines"] = static_cast<double>(run.lines);
  state.counters["coarse"] = run.coarse;
  state.counters["peak_mem_x_files"] = peak_ratio;
}

// The comparison alone, on sets in memory, and the compare window's lines.
void BM_DiffSets(benchmark::State& state) {
  const auto pair = static_cast<Pair>(state.range(0));
  const TestSetState old_set = MakeSet(pair != kRepeated, 0);
  const TestSetState new_set = Counterpart(old_set, pair);
  std::size_t lines = 0;
  for (auto _ : state) {
    const CompareView view = MakeCompareView(DiffTestSets(old_set, new_set), 1, 1);
    lines = view.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["window_lines"] = static_cast<double>(lines);
}

void Pairs(benchmark::internal::Benchmark* b) {
  // 0 numbered steps, 1 a plan's steps repeated, 2 unrelated sets.
  b->ArgName("pair");
  for (int pair = kNumbered; pair <= kUnrelated; ++pair) b->Arg(pair);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_DiffFiles)->Apply(Pairs);
BENCHMARK(BM_DiffSets)->Apply(Pairs);

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
