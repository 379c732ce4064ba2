// Speed of the Qt main window with a test set of 100,000 steps: opening it
// from the command line until the window is painted, selecting a row the way
// a click does, typing into the step name, a key typed into the find bar,
// and scrolling the test list by a page. Runs on the offscreen platform; a frame is 16 ms.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "model/cfg_file.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "ui/main/main_window.h"
#include "ui/main/step_find_bar.h"

namespace t7366 {
namespace {

constexpr int kSteps = 100000;

// A CABLE group of calls with measurements and settings, written once.
class LargeTestSet {
 public:
  LargeTestSet() {
    TestSetState set;
    set.name = "Large";
    set.model = kModel7250;
    set.rows.push_back(NewStepRecord(kCable));
    for (int i = 0; i < kSteps; ++i) {
      StepRecordParts parts;
      parts.name = "Step " + std::to_string(i);
      parts.flags =
          ComposeOptionFlags(OptionFlagsOf({.calls = {i % 2 == 0 ? kCallFromMobile : kCallFromBase},
                                            .meas = {kPowerLevel, kFrequency},
                                            .fail = kFailNextStep}));
      parts.settings = {"-60.0", "", "5", " 0 1 ", " 5 10 29 ", "", "", "1", "2"};
      SetStepText(parts.texts, kConnectTextField, "CALL|Dial '0815' and press SEND");
      SetStepText(parts.texts, kFrequencyLimitField, "90");
      set.rows.push_back(ComposeStepRecord(parts));
    }
    // The window starts with the example settings file.
    QFile::copy(QStringLiteral(EXAMPLES_DIR "/ZA7V50.INI"), dir_.filePath("ZA7V50.INI"));
    path_ = dir_.filePath("LARGE.CFG").toStdString();
    if (!SaveTestSetFile(set, path_).ok()) path_.clear();
  }
  const std::string& path() const { return path_; }
  std::string directory() const { return dir_.path().toStdString() + "/"; }

 private:
  QTemporaryDir dir_;
  std::string path_;
};

LargeTestSet& TestSet() {
  static LargeTestSet set;
  return set;
}

std::unique_ptr<ui::MainWindow> OpenWindow() {
  auto window = std::make_unique<ui::MainWindow>();
  window->form().AboutShown = true;
  window->Start(TestSet().path(), TestSet().directory());
  window->show();
  QApplication::processEvents();
  return window;
}

// From construction to the painted window with the test set loaded.
void BM_OpenLargeTestSet(benchmark::State& state) {
  if (TestSet().path().empty()) {
    state.SkipWithError("the test set could not be written");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<ui::MainWindow> window = OpenWindow();
    if (!QTest::qWaitForWindowExposed(window.get())) state.SkipWithError("not shown");
    window->repaint();
    state.PauseTiming();
    if (window->TestList()->model()->rowCount() != kSteps + 1) {
      state.SkipWithError("the test set was not loaded");
    }
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLargeTestSet)->Unit(benchmark::kMillisecond)->Iterations(5);

// One row selected as by a click (the current index of the view changes),
// the step left stored and the new one shown; the event loop paints what
// changed.
void BM_SelectRow(benchmark::State& state) {
  std::unique_ptr<ui::MainWindow> window = OpenWindow();
  QListView* list = window->TestList();
  QAbstractItemModel* model = list->model();
  int row = 1;
  for (auto _ : state) {
    list->selectionModel()->setCurrentIndex(model->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();   // the changed widgets are painted
    row = (row + 997) % kSteps + 1;  // far apart: the list scrolls as well
  }
  if (window->form().CurrentStepIndex < 1) state.SkipWithError("no step was selected");
}
BENCHMARK(BM_SelectRow)->Unit(benchmark::kMicrosecond);

// A key typed into the step name: the step is stored into its row at once,
// so that the list shows the name as it is typed; the event loop paints the
// box and the row.
void BM_TypeInStepName(benchmark::State& state) {
  std::unique_ptr<ui::MainWindow> window = OpenWindow();
  QListView* list = window->TestList();
  list->selectionModel()->setCurrentIndex(list->model()->index(kSteps / 2, 0),
                                          QItemSelectionModel::ClearAndSelect);
  QApplication::processEvents();
  QLineEdit* name = window->Steps().TestName();
  bool type = true;
  for (auto _ : state) {
    // A letter and its deletion in turn keep the name as long as it was.
    QTest::keyClick(name, type ? Qt::Key_A : Qt::Key_Backspace);
    QApplication::processEvents();
    type = !type;
  }
  const std::string& row = window->form().set.rows[static_cast<std::size_t>(kSteps / 2)];
  if (RowCaption(row).rfind("Step ", 0) != 0) state.SkipWithError("the name was not stored");
}
BENCHMARK(BM_TypeInStepName)->Unit(benchmark::kMicrosecond);

// An edit of a step's options undone and redone in turn from the Edit menu:
// the step is put back and shown again, the list row repainted.
void BM_UndoRedoInWindow(benchmark::State& state) {
  std::unique_ptr<ui::MainWindow> window = OpenWindow();
  QListView* list = window->TestList();
  list->selectionModel()->setCurrentIndex(list->model()->index(kSteps / 2, 0),
                                          QItemSelectionModel::ClearAndSelect);
  QApplication::processEvents();
  window->Steps().ChkMeas(kRxLevel)->click();
  QApplication::processEvents();
  const std::string edited = window->form().set.rows[static_cast<std::size_t>(kSteps / 2)];
  bool undo = true;
  for (auto _ : state) {
    window->mnuEdit(undo ? kEditUndo : kEditRedo)->trigger();
    QApplication::processEvents();
    undo = !undo;
  }
  if (window->form().set.rows[static_cast<std::size_t>(kSteps / 2)] != edited && undo) {
    state.SkipWithError("the edit was not redone");
  }
}
BENCHMARK(BM_UndoRedoInWindow)->Unit(benchmark::kMicrosecond);

// A key typed into the find bar over the list (Ctrl+F): every step's name
// is read, the step found is selected and shown, the list scrolls to it and
// the window is painted. The keys of a name near the end of the list and a
// Backspace in turn.
void BM_FindKeyInWindow(benchmark::State& state) {
  std::unique_ptr<ui::MainWindow> window = OpenWindow();
  QListView* list = window->TestList();
  list->setFocus(Qt::OtherFocusReason);
  window->mnuEdit(kEditFind)->trigger();
  QLineEdit* box = window->FindBar()->Box();
  QTest::keyClicks(box, "Step 9999");
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) {
    // "Step 99999" is the last step; "Step 9999" the first of its matches
    // after the step shown.
    QTest::keyClick(box, type ? Qt::Key_9 : Qt::Key_Backspace);
    QApplication::processEvents();
    type = !type;
  }
  if (window->form().CurrentStepIndex < kSteps - 100) state.SkipWithError("no step was found");
}
BENCHMARK(BM_FindKeyInWindow)->Unit(benchmark::kMillisecond);

// The test list scrolled down by one page and painted.
void BM_ScrollPage(benchmark::State& state) {
  std::unique_ptr<ui::MainWindow> window = OpenWindow();
  QScrollBar* bar = window->TestList()->verticalScrollBar();
  for (auto _ : state) {
    bar->triggerAction(bar->value() >= bar->maximum() ? QAbstractSlider::SliderToMinimum
                                                      : QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();  // the list is painted
  }
  if (bar->maximum() < kSteps / 2) state.SkipWithError("the list does not hold the steps");
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace t7366

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window's remembered files and place, and its recovery files, go to a
  // folder of the run's own.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/config");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
