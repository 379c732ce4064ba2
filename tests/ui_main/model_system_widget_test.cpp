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

// Looks through every QGroupBox below `window`, however deeply nested, and returns the first whose
// title matches exactly, or nullptr when none does.
QGroupBox* FrameTitled(QWidget* window, const QString& title) {
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    if (box->title() == title) return box;
  }
  return nullptr;
}

// The list's texts in row order; an empty list gives an empty QStringList.
QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Each test starts on the example test set with row 1 selected, and the assertion makes sure the
// steps frame really shows that step before any model or system is changed.
struct ModelSystemTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);  // "Call from Mobile"
    ASSERT_EQ("Call from Mobile", Steps().TestName()->text());
  }
};

// For each model, the call boxes, the GPRS detach box and the timing-advance box must be enabled
// exactly when the model offers them, and the parameter button must show only where expected.
TEST_F(ModelSystemTest, ModelsDisableWhatTheyDoNotOffer) {
  struct Case {
    int model;
    std::vector<int> calls_disabled;
    bool detach_disabled;
    bool timing_advance_disabled;
    bool parameter_shown;
  };
  // The cases run in ascending model order, so each ChooseModel walks one key press from the
  // previous model; every step raises its own model change.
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
    EXPECT_EQ(c.model, window.TestSet()->currentIndex());
    for (int i = 0; i < kCallCount; ++i) {
      // A call index missing from `calls_disabled` must be enabled. For example, model 2 lists
      // only index 2, so indexes 0, 1 and 3 upward must all be enabled.
      const bool disabled =
          std::find(c.calls_disabled.begin(), c.calls_disabled.end(), i) != c.calls_disabled.end();
      EXPECT_EQ(!disabled, Steps().ChkCall(i)->isEnabled()) << "ChkCall " << i;
    }
    EXPECT_EQ(!c.detach_disabled, Steps().ChkRelease(kGprsDetach)->isEnabled());
    EXPECT_EQ(!c.timing_advance_disabled, Steps().ChkMeas(kTimingAdvance)->isEnabled());
    EXPECT_EQ(c.parameter_shown, Steps().BtnSettings(kBtnParameter)->isVisible());
  }
  // The walk over every step ends on the step shown before it; the first
  // call kept its option through all the walks.
  EXPECT_EQ(1, window.TestList()->currentIndex().row());
  EXPECT_EQ("Call from Mobile", Steps().TestName()->text());
  EXPECT_TRUE(Steps().ChkCall(kCallFromMobile)->isChecked());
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
  // The channel names expected on systems 1 to 3, which have a single band.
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
  // The frame is looked up once; the same widget must then show or hide as the systems change.
  QGroupBox* frame = FrameTitled(&window, "Select BCCH");
  ASSERT_NE(nullptr, frame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    Click(Steps().OptSystem(c.system));
    EXPECT_TRUE(Steps().OptSystem(c.system)->isChecked());
    EXPECT_EQ(c.system >= 4, frame->isVisible());
    // The channel list is compared only for systems up to 5.
    if (c.system <= 5) {
      EXPECT_EQ(c.channels, Items(Steps().TCHList(kTchChannels)));
    }
    // The band captions are checked only where the frame is shown, on systems 4 and up.
    if (c.system < 4) continue;
    EXPECT_EQ(c.band0, Steps().ChkBCCH(kBcchFirstBand)->text());
    EXPECT_EQ(c.band1, Steps().ChkBCCH(kBcchSecondBand)->text());
    EXPECT_EQ(c.band2, Steps().ChkBCCH(kBcchThirdBand)->text());
    // The fourth box's caption is the same on every system; only whether it is shown changes.
    EXPECT_EQ("GSM 1900", Steps().ChkBCCH(kBcchGsm1900)->text());
    EXPECT_EQ(c.band2_shown, Steps().ChkBCCH(kBcchThirdBand)->isVisible());
    EXPECT_EQ(c.band3_shown, Steps().ChkBCCH(kBcchGsm1900)->isVisible());
  }
  // Power control levels 0..19 and 29..31 on every system.
  QStringList levels;
  // 23 entries: 0 to 19, then 29, 30 and 31.
  for (int level = 0; level <= 19; ++level) levels << QString::number(level);
  levels << "29"
         << "30"
         << "31";
  EXPECT_EQ(levels, Items(Steps().TCHList(kTchPowerLevels)));
}

// -40 is accepted on 850/900 and shown as -40.0 once Tab leaves the field. After the switch to
// 1800, the step shows -44 with no message box.
TEST_F(ModelSystemTest, RfLevelIsClampedToTheNewSystem) {
  ChooseModel(kModel7250);
  Click(Steps().OptSystem(kSystem850_900));
  ClickRow(1);
  test::TypeInto(Steps().TxtSetting(kRfLevel), "-40");
  QTest::keyClick(Steps().TxtSetting(kRfLevel), Qt::Key_Tab);
  EXPECT_EQ("-40.0", Steps().TxtSetting(kRfLevel)->text());
  EXPECT_TRUE(driver.texts.empty());
  Click(Steps().OptSystem(kSystem1800));
  ClickRow(1);
  EXPECT_EQ("-44", Steps().TxtSetting(kRfLevel)->text());
  EXPECT_TRUE(driver.texts.empty()) << "corrected silently";
}

// -112 is accepted on the 7250. After the switch to the 7150, the step shows -110, again without a
// message.
TEST_F(ModelSystemTest, Model7150ClampsTheLowRfLevel) {
  ChooseModel(kModel7250);
  Click(Steps().OptSystem(kSystem850_900));
  ClickRow(1);
  test::TypeInto(Steps().TxtSetting(kRfLevel), "-112");
  QTest::keyClick(Steps().TxtSetting(kRfLevel), Qt::Key_Tab);
  EXPECT_EQ("-112.0", Steps().TxtSetting(kRfLevel)->text());
  ChooseModel(kModel7150);
  ClickRow(1);
  EXPECT_EQ("-110", Steps().TxtSetting(kRfLevel)->text());
  EXPECT_TRUE(driver.texts.empty());
}

// On model 3, checking GPRS Attach also checks GPRS Detach. The 7150 then disables the attach box
// but leaves it checked.
TEST_F(ModelSystemTest, SwitchingTo7150DisablesGprsAttachThatWasChecked) {
  ChooseModel(kModel7252GprsGoNoGo);
  ClickRow(1);
  Click(Steps().ChkCall(kGprsAttach));
  ASSERT_TRUE(Steps().ChkCall(kGprsAttach)->isChecked());
  EXPECT_TRUE(Steps().ChkRelease(kGprsDetach)->isChecked())
      << "GPRS Detach follows GPRS Attach on model 3";
  ChooseModel(kModel7150);
  ClickRow(1);
  EXPECT_FALSE(Steps().ChkCall(kGprsAttach)->isEnabled());
  EXPECT_TRUE(Steps().ChkCall(kGprsAttach)->isChecked());
}

}  // namespace
}  // namespace t7366::ui
