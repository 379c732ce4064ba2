// Script compile speed of generated test sets of 1,000 to 100,000 steps
// (every measurement kind, handovers, queries, GPRS and BER/BLER loops),
// beside the time to load the same file. Goals: compile of 100,000 steps at
// most 4 times the load, at least 50,000 steps/s, cost linear in the steps.
//
// The peak memory of a compile against the size of its file, over shapes of
// input that stress different parts (BM_CompilePeakMemory): goal under 8
// times the file where the output allows it (see there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "compiler/compiler.h"
#include "editor/batch_ui.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "model/cfg_file.h"
#include "model/file_io.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "peak_memory.h"
#include "support/record_host.h"

namespace t7366 {
namespace {

struct Step {
  std::initializer_list<int> calls = {}, releases = {}, meas = {};
  std::array<std::string, kSettingCount> settings = {};
  std::initializer_list<std::pair<int, const char*>> texts = {};
};

std::string Record(const Step& step, int number) {
  StepRecordParts parts;
  parts.name = "Step " + std::to_string(number);
  parts.flags = ComposeOptionFlags(OptionFlagsOf({.calls = step.calls,
                                                  .releases = step.releases,
                                                  .meas = step.meas,
                                                  .fail = kFailNextStep,
                                                  .two_tx_slots = true}));
  parts.settings = step.settings;
  for (const auto& [field, text] : step.texts) SetStepText(parts.texts, field, text);
  return ComposeStepRecord(parts);
}

// A cycle of eight steps that compiles without errors under the 7252 GPRS
// Meas. model, with a group header every 96 steps.
TestSetState GenerateSet(int steps) {
  const std::array<std::string, kSettingCount> two = {"-60.0", "", "5", " 0 1 ", " 5 7 ",
                                                      "12",    "", "2", "1"};
  const std::array<std::string, kSettingCount> one = {"-70.0", "", "6", " 1 ", " 7 ",
                                                      "12",    "", "",  "1"};
  const std::initializer_list<std::pair<int, const char*>> limits = {
      {kConnectTextField, "CALL|Dial '0815' and press SEND"},
      {kReleaseTextField, "END|Press END"},
      {kAudioLoopTextField, "AUDIO|Speak|\nnow"},
      {kCallFromBaseTextField, "CALL|Answer"},
      {kAudioLoopSoftkeysField, "FAIL|PASS|"},
      {kQuestionTextField, "Check|Display ok?"},
      {kQuestionAttributesField, "FAIL|PASS|3|"},
      {kInputTextField, "Serial|Enter number"},
      {kInputAttributesField, "True||5|Label"},
      {PowerToleranceField(5), "2.0"},
      {PowerToleranceField(7), "3.0"},
      {kAverageCountField, "4"},
      {kPeakVectorLimitField, "20.0"},
      {kRmsVectorLimitField, "5.0"},
      {kFrequencyLimitField, "90"},
      {kBurstLenToleranceField, "0.5"},
      {kRxLevelToleranceField, "4"},
      {kTimingAdvanceToleranceField, "1.5"},
      {kRxQualLimitField, "3"},
      {BerLevelField(0), "-102.0"},
      {BerLimitField(0), "2.44"},
      {FerLimitField(0), "1.00"},
      {BerLevelField(1), "-104.0"},
      {BerLimitField(1), "2.44"},
      {kBerSamplesField, "10000"},
      {kBlerBlocksField, "200"},
      {kBlerDownlinkSlotsField, "2"},
      {kGprsAttachTextField, "GPRS|Switch on"},
      {BlerLevelField(0), "-80.0"},
      {BlerUsfLimitField(0), "10.00"},
      {BlerBcsLimitField(0), "20.00"}};
  const Step cycle[] = {
      {.calls = {0}, .meas = {1, 2, 3, 4, 5, 6, 7, 8, 15, 13}, .settings = two, .texts = limits},
      {.meas = {1, 6, 7, 10, 12}, .settings = one, .texts = limits},
      {.meas = {9, 14}, .settings = one, .texts = limits},
      {.releases = {0}, .settings = one, .texts = limits},
      {.calls = {2}, .meas = {1, 16, 17}, .settings = two, .texts = limits},
      {.releases = {2}, .settings = two, .texts = limits},
      {.meas = {11}, .settings = one, .texts = limits},
      {.calls = {1}, .releases = {1}, .meas = {0, 9}, .settings = one, .texts = limits},
  };
  TestSetState set;
  set.name = "Benchmark";
  set.model = 4;
  set.system = 1;
  set.rows.reserve(static_cast<std::size_t>(steps + steps / 96 + 1));
  for (int i = 0; i < steps; ++i) {
    if (i % 96 == 0) set.rows.push_back(NewStepRecord(i % 192 == 0 ? kCable : kAir));
    set.rows.push_back(Record(cycle[i % 8], i));
  }
  return set;
}

std::string TempPath() {
  return "/tmp/t7366-bench-compiler-" + std::to_string(::getpid()) + ".CFG";
}

// The options of an unattended run that hands the bytes back.
CompileOptions CaptureOptions() {
  CompileOptions options;
  options.interactive = false;
  options.capture_bytes = true;
  return options;
}

// Writes the generated set of `state.range(0)` steps to a temporary file.
std::string SaveGeneratedSet(benchmark::State& state) {
  const std::string path = TempPath();
  TestSetState set = GenerateSet(static_cast<int>(state.range(0)));
  if (!SaveTestSetFile(set, path).ok()) state.SkipWithError("save failed");
  return path;
}

void BM_LoadTestSet(benchmark::State& state) {
  const std::string path = SaveGeneratedSet(state);
  for (auto _ : state) {
    TestSetState loaded;
    if (!LoadTestSetFile(loaded, false, path).ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded.rows.data());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  std::remove(path.c_str());
}

void BM_CompileScript(benchmark::State& state) {
  TestSetState set = GenerateSet(static_cast<int>(state.range(0)));
  set.file_name = TempPath();
  test::RecordHost host(std::move(set));
  const CompileOptions options = CaptureOptions();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const CompileOutcome outcome = CompileTestSet(host, false, options);
    if (outcome.ending != CompileEnding::kClean)
      state.SkipWithError("the generated set does not compile cleanly");
    bytes = outcome.bytes.size();
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  state.counters["script_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_CompileListing(benchmark::State& state) {
  TestSetState set = GenerateSet(static_cast<int>(state.range(0)));
  set.file_name = TempPath();
  test::RecordHost host(std::move(set));
  const CompileOptions options = CaptureOptions();
  for (auto _ : state) {
    const CompileOutcome outcome = CompileTestSet(host, true, options);
    benchmark::DoNotOptimize(outcome.bytes.data());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}

// The product's path: the file loaded as "Load File" loads it into the main
// window, then compiled through the window (each step selected, stored and
// loaded into the controls), as "Download" and tarnvik-compile do.
void BM_EditorLoad(benchmark::State& state) {
  const std::string path = SaveGeneratedSet(state);
  for (auto _ : state) {
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    LoadTestSet(form, false, path);
    if (!ui.messages.empty()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(form.set.rows.data());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  std::remove(path.c_str());
}

void BM_EditorCompileScript(benchmark::State& state) {
  const std::string path = SaveGeneratedSet(state);
  BatchUi ui;
  MainForm form = MakeBatchForm(ui);
  LoadTestSet(form, false, path);
  const CompileOptions options = CaptureOptions();
  for (auto _ : state) {
    const CompileOutcome outcome = CompileForm(form, false, options);
    if (outcome.ending != CompileEnding::kClean)
      state.SkipWithError("the generated set does not compile cleanly");
    benchmark::DoNotOptimize(outcome.bytes.data());
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  std::remove(path.c_str());
}

// Shapes of input for the peak memory of a compile.
enum class Shape {
  kTypical,     // the cycle of eight steps above, a group every 96 steps
  kTinySteps,   // steps of a name and nothing else, one group: the file's
                // line is 6 bytes, its script 84 and its listing 330
  kManyErrors,  // steps that check many measurements without a call
  kHugeStep,    // one step of megabytes: its name, question and answers
};

std::string TinyRow(std::string_view flags) {
  return "x\t\t\t\t\t\xB7" + std::string(flags);
}

TestSetState ShapedSet(Shape shape, int size) {
  TestSetState set;
  set.name = "Shape";
  set.model = 1;
  set.system = 1;
  switch (shape) {
    case Shape::kTypical:
      set = GenerateSet(size);
      break;
    case Shape::kTinySteps:
      set.rows.assign(static_cast<std::size_t>(size) + 1, TinyRow(""));
      set.rows[0] = NewStepRecord(kCable);
      break;
    case Shape::kManyErrors:
      set.rows.assign(static_cast<std::size_t>(size) + 1, TinyRow("0000011111111111111"));
      set.rows[0] = NewStepRecord(kCable);
      break;
    case Shape::kHugeStep: {
      StepRecordParts parts;
      parts.name = std::string(static_cast<std::size_t>(size), 'n');
      parts.flags = ComposeOptionFlags(OptionFlagsOf({.calls = {kCallFromMobile},
                                                      .releases = {kReleaseFromBase},
                                                      .meas = {kQuestionBox, kInfo}}));
      parts.settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", ""};
      SetStepText(parts.texts, kConnectTextField,
                  "CALL|" + std::string(static_cast<std::size_t>(size), 'c'));
      SetStepText(parts.texts, kQuestionTextField,
                  "Q|" + std::string(static_cast<std::size_t>(size), 'q'));
      std::string answers = "Yes|No|";
      for (int i = 0; i < size / 2; ++i) answers += "1|";
      SetStepText(parts.texts, kQuestionAttributesField, answers);
      set.rows = {NewStepRecord(kCable), ComposeStepRecord(parts)};
      break;
    }
  }
  return set;
}

// The heap a compile through the main window needs above the loaded test set
// (peak_x_file), and with it (with_set_x_file), both against the file size.
// Every step of a shape takes the same bytes, but a script or listing line of
// a tiny step is necessarily many times its file line: there the output
// itself is above 8 times the file, and the compile is bounded by the largest
// output it writes (kMaxOutputBytes).
void BM_CompilePeakMemory(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool listing = state.range(2) != 0;
  const std::string path = TempPath();
  {
    TestSetState set = ShapedSet(shape, static_cast<int>(state.range(1)));
    if (!SaveTestSetFile(set, path).ok()) state.SkipWithError("save failed");
  }
  const double file_bytes = static_cast<double>(ReadWholeFile(path).bytes.size());
  double peak = 0, with_set = 0, output = 0, errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long long start = bench::LiveBytes();
    {
      BatchUi ui;
      MainForm form = MakeBatchForm(ui);
      LoadTestSet(form, false, path);
      if (!ui.messages.empty()) state.SkipWithError("load failed");
      const long long loaded = bench::LiveBytes();
      bench::ResetPeakMemory();
      state.ResumeTiming();
      const CompileOutcome outcome = CompileForm(form, listing, CaptureOptions());
      state.PauseTiming();
      peak = static_cast<double>(bench::PeakBytes() - loaded) / file_bytes;
      with_set = static_cast<double>(bench::PeakBytes() - start) / file_bytes;
      output = static_cast<double>(outcome.bytes.size()) / 1e6;
      errors = static_cast<double>(outcome.errors.size());
    }
    state.ResumeTiming();
  }
  state.counters["file_MB"] = file_bytes / 1e6;
  state.counters["output_MB"] = output;
  state.counters["errors_kept"] = errors;
  state.counters["peak_x_file"] = peak;
  state.counters["with_set_x_file"] = with_set;
  std::remove(path.c_str());
}

BENCHMARK(BM_CompilePeakMemory)
    ->ArgNames({"shape", "size", "listing"})
    ->ArgsProduct({{static_cast<long>(Shape::kTypical)}, {20000}, {0, 1}})
    ->ArgsProduct({{static_cast<long>(Shape::kTinySteps)}, {1000000}, {0, 1}})
    ->ArgsProduct({{static_cast<long>(Shape::kManyErrors)}, {200000}, {0, 1}})
    ->ArgsProduct({{static_cast<long>(Shape::kHugeStep)}, {2000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_EditorLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCompileScript)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LoadTestSet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileListing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
