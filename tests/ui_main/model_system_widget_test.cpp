// Changes of the tester model and of the GSM system as the screen shows them:
// options the model does not offer, the "Select BCCH" frame and its band
// captions, the channel lists and the clamped RF level.
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include "main_window_fixture.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

QGroupBox* FrameTitled(QWidget* window, const QString& title) {
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    if (box->title() == title) return box;
  }
  return nullptr;
}

QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

struct ModelSystemTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);  // "Call from Mobile"
    ASSERT_EQ("Call from Mobile", window.testName()->text());
  }
};

TEST_F(ModelSystemTest, ModelsDisableWhatTheyDoNotOffer) {
  struct Case {
    int model;
    std::vector<int> calls_disabled;
    bool detach_disabled;
    bool timing_advance_disabled;
    bool parameter_shown;
  };
  const Case cases[] = {
      {0, {2, 4, 5, 6, 7, 8, 9}, true, true, false},
      {1, {2, 5, 6}, true, false, false},
      {2, {2}, true, false, true},
      {3, {5, 6}, false, false, false},
      {4, {5, 6}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ChooseModel(c.model);
    EXPECT_EQ(c.model, window.testSet()->currentIndex());
    for (int i = 0; i < 10; ++i) {
      const bool disabled =
          std::find(c.calls_disabled.begin(), c.calls_disabled.end(), i) != c.calls_disabled.end();
      EXPECT_EQ(!disabled, window.chkCall(i)->isEnabled()) << "ChkCall " << i;
    }
    EXPECT_EQ(!c.detach_disabled, window.chkRelease(2)->isEnabled());
    EXPECT_EQ(!c.timing_advance_disabled, window.chkMeas(15)->isEnabled());
    EXPECT_EQ(c.parameter_shown, window.btnSettings(1)->isVisible());
  }
  // The walk over every step ends on the last one; the first call kept its
  // option through all the walks.
  EXPECT_EQ(RowsShown() - 1, window.testList()->currentIndex().row());
  ClickRow(1);
  EXPECT_EQ("Call from Mobile", window.testName()->text());
  EXPECT_TRUE(window.chkCall(0)->isChecked());
}

TEST_F(ModelSystemTest, SystemsNameTheBcchBandsAndShowTheFrame) {
  struct Case {
    int system;
    const char* band0;
    const char* band1;
    const char* band2;
    bool band2_shown;
    bool band3_shown;
    QStringList channels;
  };
  const QStringList single = {"  A", "  B", "  C"};
  const Case cases[] = {
      {1, "GSM 900", "GSM 1800", "GSM 1900", false, false, single},
      {2, "GSM 900", "GSM 1800", "GSM 1900", false, false, single},
      {3, "GSM 900", "GSM 1800", "GSM 1900", false, false, single},
      {4,
       "GSM 900",
       "GSM 1800",
       "GSM 1900",
       false,
       false,
       {" A 900", " B 900", " C 900", " A 1800", " B 1800", " C 1800"}},
      {5,
       "GSM 900",
       "GSM 1900",
       "GSM 1900",
       false,
       false,
       {" A 900", " B 900", " C 900", " A 1900", " B 1900", " C 1900"}},
      {6, "GSM 900", "GSM 1800", "GSM 1900", true, false, {}},
      {7, "GSM 850", "GSM 1900", "GSM 1800", true, false, {}},
      {8, "GSM 900", "GSM 1800", "GSM 850", true, true, {}},
  };
  QGroupBox* frame = FrameTitled(&window, "Select BCCH");
  ASSERT_NE(nullptr, frame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    Click(window.optSystem(c.system));
    EXPECT_TRUE(window.optSystem(c.system)->isChecked());
    EXPECT_EQ(c.system >= 4, frame->isVisible());
    if (c.system <= 5) {
      EXPECT_EQ(c.channels, Items(window.tchList(3)));
    }
    if (c.system < 4) continue;
    EXPECT_EQ(c.band0, window.chkBcch(0)->text());
    EXPECT_EQ(c.band1, window.chkBcch(1)->text());
    EXPECT_EQ(c.band2, window.chkBcch(2)->text());
    EXPECT_EQ("GSM 1900", window.chkBcch(3)->text());
    EXPECT_EQ(c.band2_shown, window.chkBcch(2)->isVisible());
    EXPECT_EQ(c.band3_shown, window.chkBcch(3)->isVisible());
  }
  // Power control levels 0..19 and 29..31 on every system.
  QStringList levels;
  for (int level = 0; level <= 19; ++level) levels << QString::number(level);
  levels << "29"
         << "30"
         << "31";
  EXPECT_EQ(levels, Items(window.tchList(4)));
}

TEST_F(ModelSystemTest, RfLevelIsClampedToTheNewSystem) {
  ChooseModel(1);  // "7250"
  Click(window.optSystem(1));
  ClickRow(1);
  test::TypeInto(window.txtSetting(0), "-40");
  QTest::keyClick(window.txtSetting(0), Qt::Key_Tab);
  EXPECT_EQ("-40.0", window.txtSetting(0)->text());
  EXPECT_TRUE(driver.texts.empty());
  Click(window.optSystem(2));
  ClickRow(1);
  EXPECT_EQ("-44", window.txtSetting(0)->text());
  EXPECT_TRUE(driver.texts.empty()) << "corrected silently";
}

TEST_F(ModelSystemTest, Model7150ClampsTheLowRfLevel) {
  ChooseModel(1);
  Click(window.optSystem(1));
  ClickRow(1);
  test::TypeInto(window.txtSetting(0), "-112");
  QTest::keyClick(window.txtSetting(0), Qt::Key_Tab);
  EXPECT_EQ("-112.0", window.txtSetting(0)->text());
  ChooseModel(0);
  ClickRow(1);
  EXPECT_EQ("-110", window.txtSetting(0)->text());
  EXPECT_TRUE(driver.texts.empty());
}

TEST_F(ModelSystemTest, SwitchingTo7150DisablesGprsAttachThatWasChecked) {
  ChooseModel(3);
  ClickRow(1);
  Click(window.chkCall(2));
  ASSERT_TRUE(window.chkCall(2)->isChecked());
  EXPECT_TRUE(window.chkRelease(2)->isChecked()) << "GPRS Detach follows GPRS Attach on model 3";
  ChooseModel(0);
  ClickRow(1);
  EXPECT_FALSE(window.chkCall(2)->isEnabled());
  EXPECT_TRUE(window.chkCall(2)->isChecked());
}

}  // namespace
}  // namespace t7366::ui
