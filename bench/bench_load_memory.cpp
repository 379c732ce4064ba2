// Peak memory and time of loading a test set file, as a multiple of the file
// size, over the shapes a file can take: a realistic plan, group header lines
// only, the smallest possible steps, long step lines and one huge line. Each
// is loaded by the model's reader and by the main window's "Load File" (what
// tarnvik-compile --check runs). Goal: under 4 times the file on every shape
// whose rows are not pathologically small; for those, the row limit bounds
// what a row costs beyond its bytes (about 110 bytes a group header row).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/batch_ui.h"
#include "editor/file_commands.h"
#include "model/cfg_file.h"
#include "peak_memory.h"

namespace t7366 {
namespace {

constexpr std::size_t kTarget = std::size_t{16} << 20;  // bytes per generated file

const std::string kHeaderLine = "\"TARNVIK 7x50 GSM Tester File111126201: Shapes\"\r\n";

// A step as the editor writes it: name, flags, nine settings, texts.
const std::string kPlanStep =
    "\"Call from Mobile\xB7"
    "1000010011110001\x95-60.0\xB7\xB7"
    "5\xB7 0 2 \xB7 5 10 \xB7\xB7\xB7\xB7\xB7\x95"
    "CALL|Dial '0815' and press SEND\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7"
    "2.0\xB7\xB7\xB7\xB7\xB7\"\r\n";

enum Shape {
  kPlan,
  kGroupLines,
  kTinySteps,
  kLongLines,
  kOneLine,
  kGroupLinesAtRowLimit,  // the largest file of group lines that loads
  kTinyStepsAtRowLimit,   // the largest file of the smallest steps that loads
};

std::string Generate(Shape shape) {
  std::string bytes = kHeaderLine;
  bytes.reserve(kTarget + (1 << 20));
  auto fill = [&](const std::string& line) {
    while (bytes.size() + line.size() <= kTarget) bytes += line;
  };
  switch (shape) {
    case kPlan:
      bytes += "\"C\"\r\n";
      fill(kPlanStep);
      break;
    case kGroupLines:
      fill("\"C\"\r\n");
      break;
    case kTinySteps:
      bytes += "\"C\"\r\n";
      fill("\"a\xB7\"\r\n");
      break;
    case kLongLines:
      bytes += "\"C\"\r\n";
      fill("\"Long\xB7" + std::string(64 << 10, 'x') + "\"\r\n");
      break;
    case kOneLine:
      bytes += "\"C\"\r\n\"Huge\xB7" + std::string(kTarget - bytes.size() - 16, 'x') + "\"\r\n";
      break;
    case kGroupLinesAtRowLimit:
      for (std::size_t i = 0; i < kMaxTestSetRows; ++i) bytes += "\"C\"\r\n";
      break;
    case kTinyStepsAtRowLimit:
      // Unquoted values end at a comma: three bytes a row.
      for (std::size_t i = 0; i < kMaxTestSetRows; ++i) bytes += "\xB7s,";
      break;
  }
  return bytes;
}

// Writes the shape's file once per benchmark and removes it at the end.
class ShapeFile {
 public:
  explicit ShapeFile(Shape shape)
      : path_("/tmp/t7366-bench-shape-" + std::to_string(::getpid()) + ".CFG") {
    const std::string bytes = Generate(shape);
    size_ = bytes.size();
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ShapeFile() { std::remove(path_.c_str()); }
  ShapeFile(const ShapeFile&) = delete;
  ShapeFile& operator=(const ShapeFile&) = delete;
  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

template <typename Load>
void MeasureLoads(benchmark::State& state, const ShapeFile& file, Load load) {
  double peak_ratio = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long long before = bench::LiveBytes();
    bench::ResetPeakMemory();
    state.ResumeTiming();
    rows = load();
    state.PauseTiming();
    const long long peak = bench::PeakBytes() - before;
    peak_ratio = std::max(peak_ratio, static_cast<double>(peak) / static_cast<double>(file.size()));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(file.size()) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["peak_mem_x_file"] = peak_ratio;
}

void BM_ModelLoad(benchmark::State& state) {
  const ShapeFile file(static_cast<Shape>(state.range(0)));
  MeasureLoads(state, file, [&] {
    TestSetState set;
    (void)LoadTestSetFile(set, false, file.path());
    return set.rows.size();
  });
}

void BM_WindowLoad(benchmark::State& state) {
  const ShapeFile file(static_cast<Shape>(state.range(0)));
  MeasureLoads(state, file, [&] {
    BatchUi ui;
    MainForm form = MakeBatchForm(ui);
    LoadTestSet(form, false, file.path());
    return form.set.rows.size();
  });
}

void Shapes(benchmark::internal::Benchmark* b) {
  // 0 plan, 1 group lines, 2 tiny steps, 3 long lines, 4 one line (16 MB
  // each; 1 and 2 hold more rows than a test set may have and are refused),
  // 5 group lines and 6 tiny steps at the row limit.
  b->ArgName("shape");
  for (int shape = kPlan; shape <= kTinyStepsAtRowLimit; ++shape) b->Arg(shape);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_ModelLoad)->Apply(Shapes);
BENCHMARK(BM_WindowLoad)->Apply(Shapes);

}  // namespace
}  // namespace t7366

BENCHMARK_MAIN();
