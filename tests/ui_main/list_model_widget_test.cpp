// What the test list tells its view after each command: the rows inserted,
// removed or changed, and a reset only when the whole list was replaced; and
// the widgets drawn from the form even where a click was refused.
#include <QAbstractItemModel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "model/step_record.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The model signals one command raised, as "inserted 2-2", "removed 1-1",
// "changed 1-1" or "reset".
class ModelSignals {
 public:
  explicit ModelSignals(QAbstractItemModel* model) {
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted, &context_,
        [this](const QModelIndex&, int first, int last) { Add("inserted", first, last); });
    QObject::connect(
        model, &QAbstractItemModel::rowsRemoved, &context_,
        [this](const QModelIndex&, int first, int last) { Add("removed", first, last); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context_,
                     [this](const QModelIndex& top, const QModelIndex& bottom) {
                       Add("changed", top.row(), bottom.row());
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, &context_,
                     [this] { seen_.push_back("reset"); });
  }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(seen_);
    return taken;
  }

 private:
  void Add(const char* what, int first, int last) {
    seen_.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
  }
  QObject context_;
  std::vector<std::string> seen_;
};

using Seen = std::vector<std::string>;

struct ListModelTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);
  }
  // Every row shows its record's caption.
  void ExpectRowsShown() {
    const std::vector<std::string>& rows = window.form().set.rows;
    ASSERT_EQ(static_cast<int>(rows.size()), RowsShown());
    for (int i = 0; i < RowsShown(); ++i) {
      EXPECT_EQ(ToQt(RowCaption(rows[static_cast<std::size_t>(i)])), RowShown(i)) << i;
    }
  }
  ModelSignals model_signals{window.TestList()->model()};
};

TEST_F(ListModelTest, EachCommandTellsTheViewExactlyItsRows) {
  model_signals.Take();
  test::TypeInto(Steps().TestName(), "X");  // emptied, then typed: two edits
  EXPECT_EQ(Seen({"changed 1-1", "changed 1-1"}), model_signals.Take());

  window.mnuTest(kTestCopy)->trigger();
  EXPECT_EQ(Seen({"inserted 2-2"}), model_signals.Take());
  ExpectRowsShown();

  window.mnuTest(kTestMoveUp)->trigger();
  EXPECT_EQ(Seen({"removed 2-2", "inserted 1-1"}), model_signals.Take());
  ExpectRowsShown();

  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuTest(kTestRemove)->trigger();
  EXPECT_EQ(Seen({"removed 1-1"}), model_signals.Take());
  ExpectRowsShown();

  ChooseModel(kModel7250R);
  for (const std::string& signal : model_signals.Take()) {
    EXPECT_EQ(0u, signal.find("changed")) << signal << ": a walk changes rows only";
  }
  ExpectRowsShown();

  services.chosen_files.push_back((dir / "GPRS_7252.CFG").string());
  test::ThenAnswer(driver, seen, QMessageBox::No);  // not saved first
  window.mnuFile(kFileLoad)->trigger();
  EXPECT_EQ(Seen({"reset"}), model_signals.Take());
  ExpectRowsShown();
  EXPECT_TRUE(driver.texts.empty());
}

TEST_F(ListModelTest, AClickTheEditorRefusesIsDrawnBack) {
  ChooseModel(kModel7252GprsGoNoGo);
  ClickRow(1);
  Click(Steps().ChkCall(kGprsAttach));
  ASSERT_TRUE(Steps().ChkCall(kGprsAttach)->isChecked());
  // A location update is no connection of its own beside a GPRS attach.
  Click(Steps().ChkCall(kLocationUpdate));
  EXPECT_EQ(0, window.form().ChkCall[kLocationUpdate].value);
  EXPECT_FALSE(Steps().ChkCall(kLocationUpdate)->isChecked());
}

}  // namespace
}  // namespace t7366::ui
