// A technician's session with mouse clicks and key presses: a new test set
// built from the menus, the option boxes and the four dialogs, saved, and
// compiled into a plain script that equals the golden file.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>

#include "main_window_fixture.h"
#include "model/cfg_file.h"
#include "ui/listing/listing_window.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::Find;
using test::MainWindowFixture;
using test::TypeInto;

// Waits until the modal dialog can take the keyboard, as it does for a person.
void Activate(QWidget* dialog) {
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

struct SessionTest : MainWindowFixture {
  // The dialog that opened, answered by `fill`, which ends with OK.
  void ThenDialog(std::function<void(QWidget*)> fill) {
    driver.Then([this, fill](QWidget* dialog) {
      dialog_titles.push_back(dialog->windowTitle());
      Activate(dialog);
      fill(dialog);
      QTest::mouseClick(Find<QPushButton>(dialog, "OKCancel_0"), Qt::LeftButton);
    });
  }
  std::vector<QString> dialog_titles;
};

TEST_F(SessionTest, NewTestSetThroughEveryDialogToSavedFileAndGoldenPlainScript) {
  StartWindow(std::string(kPlainScriptCommandLine));
  ASSERT_EQ(1, window.form().set.model) << "the example settings choose the 7250";

  // A new, named test set on the GSM system 850/900/1800.
  window.mnuFile(kFileNew)->trigger();
  EXPECT_EQ(0, RowsShown());
  TypeInto(window.TestSetName(), "Bench Session");
  EXPECT_EQ("Bench Session", window.form().set.name);
  Click(Steps().OptSystem(kSystem850_900_1800));
  EXPECT_TRUE(Steps().OptSystem(kSystem850_900_1800)->isChecked());
  EXPECT_FALSE(Steps().OptSystem(kSystem850_900)->isChecked());

  // The CABLE header from the menu, then a new step below it.
  window.mnuTest(kTestCableHeader)->trigger();
  ASSERT_EQ(1, RowsShown());
  EXPECT_EQ("-------------- CABLE Test Group --------------", RowShown(0));
  ClickRow(0);
  window.mnuTest(kTestAdd)->trigger();
  ASSERT_EQ(2, RowsShown());
  EXPECT_EQ("New Test", RowShown(1));
  EXPECT_EQ(1, window.TestList()->currentIndex().row());
  EXPECT_EQ("New Test", Steps().TestName()->text());

  // The step is renamed while typing and sets up a call with measurements.
  TypeInto(Steps().TestName(), "Call Setup");
  EXPECT_EQ("Call Setup", RowShown(1));
  EXPECT_FALSE(Steps().BtnText(kBtnConnectText)->isVisible());
  Click(Steps().ChkCall(kCallFromMobile));
  EXPECT_TRUE(Steps().ChkCall(kCallFromMobile)->isChecked());
  EXPECT_TRUE(Steps().BtnText(kBtnConnectText)->isVisible());
  Click(Steps().ChkBCCH(kBcchSecondBand));
  Click(Steps().ChkBCCH(kBcchFirstBand));
  EXPECT_TRUE(Steps().ChkBCCH(kBcchFirstBand)->isChecked());
  EXPECT_FALSE(Steps().ChkBCCH(kBcchSecondBand)->isChecked()) << "one BCCH band at a time";
  for (int meas : {kPowerLevel, kFrequency, kBerFer}) Click(Steps().ChkMeas(meas));
  EXPECT_TRUE(Steps().BtnText(kBtnBer)->isVisible());
  Click(Steps().OptFail(kFailNextStep));
  ClickItem(Steps().TCHList(kTchChannels), 0);
  ClickItem(Steps().TCHList(kTchPowerLevels), 5);
  ClickItem(Steps().TCHList(kTchPowerLevels), 10);

  // An RF level above the range is refused by a menu command until corrected.
  TypeInto(Steps().TxtSetting(kRfLevel), "-20");
  window.mnuTest(kTestAdd)->trigger();
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ("Insert Value between -117 and -44", driver.texts[0]);
  EXPECT_EQ("Tarnvik 7366 Utility Software", driver.titles[0]);
  EXPECT_EQ(2, RowsShown()) << "no step added";
  Activate(&window);  // the window manager gives the window back the keyboard
  for (int i = 0; i < 100 && QApplication::focusWidget() != Steps().TxtSetting(kRfLevel); ++i) {
    QTest::qWait(5);
  }
  EXPECT_EQ(Steps().TxtSetting(kRfLevel), QApplication::focusWidget());
  EXPECT_EQ("-20", Steps().TxtSetting(kRfLevel)->text());
  TypeInto(Steps().TxtSetting(kRfLevel), "-60");
  QTest::keyClick(Steps().TxtSetting(kRfLevel), Qt::Key_Return);  // Enter moves on like Tab
  EXPECT_EQ("-60.0", Steps().TxtSetting(kRfLevel)->text());
  EXPECT_NE(Steps().TxtSetting(kRfLevel), QApplication::focusWidget());
  TypeInto(Steps().TxtSetting(kBcchPowerLevel), "5");
  TypeInto(Steps().TxtSetting(kWaitTime), "2");
  QTest::keyClick(Steps().TxtSetting(kWaitTime), Qt::Key_Tab);

  // The four dialogs, each from its button.
  ThenDialog([](QWidget* d) {
    TypeInto(Find<QLineEdit>(d, "PLLimit_5"), "2.5");
    TypeInto(Find<QLineEdit>(d, "MSLimit_3"), "90");
  });
  QTest::mouseClick(Steps().BtnSettings(kBtnLimits), Qt::LeftButton);
  ThenDialog([](QWidget* d) {
    TypeInto(Find<QLineEdit>(d, "Tbox_0"), "dial");
    QTest::mouseClick(Find<QPlainTextEdit>(d, "Tbox_1"), Qt::LeftButton);
    QTest::keyClicks(Find<QPlainTextEdit>(d, "Tbox_1"), "Dial 112 and press Send");
  });
  QTest::mouseClick(Steps().BtnText(kBtnConnectText), Qt::LeftButton);
  ThenDialog([](QWidget* d) {
    TypeInto(Find<QLineEdit>(d, "BERLevel_0"), "-100");
    TypeInto(Find<QLineEdit>(d, "BERFERsample_0"), "10000");
  });
  QTest::mouseClick(Steps().BtnText(kBtnBer), Qt::LeftButton);
  Activate(&window);

  // A standard test below it, changed to a release from the base.
  window.mnuStandard(4)->trigger();
  ASSERT_EQ(3, RowsShown());
  EXPECT_EQ("Release from Mobile", RowShown(2));
  EXPECT_EQ(2, window.TestList()->currentIndex().row());
  EXPECT_TRUE(Steps().ChkRelease(kReleaseFromMobile)->isChecked());
  Click(Steps().ChkRelease(kReleaseFromBase));
  EXPECT_FALSE(Steps().ChkRelease(kReleaseFromMobile)->isChecked());
  EXPECT_FALSE(Steps().BtnText(kBtnReleaseText)->isVisible());
  TypeInto(Steps().TxtSetting(kRfLevel), "-60");
  TypeInto(Steps().TxtSetting(kBcchPowerLevel), "5");
  // The template's channel B and level 10 give way to channel A and level 5.
  ClickItem(Steps().TCHList(kTchChannels), 1);
  ClickItem(Steps().TCHList(kTchPowerLevels), 10);
  ClickItem(Steps().TCHList(kTchChannels), 0);
  ClickItem(Steps().TCHList(kTchPowerLevels), 5);
  EXPECT_EQ("-60.0", Steps().TxtSetting(kRfLevel)->text());

  // The network codes exist for the 7250R only.
  EXPECT_FALSE(Steps().BtnSettings(kBtnParameter)->isVisible());
  ChooseModel(kModel7250R);
  EXPECT_EQ("7250R", window.TestSet()->currentText());
  ASSERT_TRUE(Steps().BtnSettings(kBtnParameter)->isVisible());
  ThenDialog([](QWidget* d) {
    TypeInto(Find<QLineEdit>(d, "MCC"), "262");
    TypeInto(Find<QLineEdit>(d, "MNC"), "2");
  });
  QTest::mouseClick(Steps().BtnSettings(kBtnParameter), Qt::LeftButton);
  EXPECT_TRUE(driver.AllHandled());
  const std::vector<QString> titles = {"Limits", "Call from Mobile", "BER/FER",
                                       "Network Parameter"};
  EXPECT_EQ(titles, dialog_titles);
  EXPECT_EQ(262, window.form().set.mcc);
  EXPECT_EQ(2, window.form().set.mnc);
  ASSERT_EQ(1u, driver.texts.size()) << driver.texts.back().toStdString();

  // Saved under a chosen name.
  const std::filesystem::path cfg = dir / "SESSION.CFG";
  services.chosen_files.push_back(cfg.string());
  window.mnuFile(kFileSaveAs)->trigger();
  ASSERT_EQ(1u, services.file_dialogs.size());
  EXPECT_EQ("File Save As", services.file_dialogs[0].title);
  ASSERT_TRUE(std::filesystem::exists(cfg));
  EXPECT_FALSE(window.form().set.modified);

  // Download: compiled, the question answered Yes, the plain script shown.
  test::ThenAnswer(driver, seen, QMessageBox::Yes);
  window.mnuCom(kComDownload)->trigger();
  Activate(&window);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("Download", seen[0].title);
  EXPECT_EQ("File succesfully compiled! Start download?", seen[0].text);
  EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, seen[0].buttons);
  const std::filesystem::path dld = dir / "SESSION.DLD";
  const ListingWindow* shown = ListingWindow::Find(QString::fromStdString(dld.string()));
  ASSERT_NE(nullptr, shown) << "the plain script is shown in the listing window";
  EXPECT_EQ(test::ReadBytes(dld), shown->file().bytes);
  EXPECT_TRUE(services.viewed.empty());
  EXPECT_TRUE(services.downloaded.empty()) << "a plain script is viewed, not downloaded";
  const std::string script = test::ReadBytes(dld);
  const std::string golden = test::ReadBytes(std::filesystem::path(GOLDEN_DIR) / "session.DLD");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, script);

  // The saved file reads back into the same test set.
  TestSetState reloaded;
  ASSERT_EQ(std::nullopt, LoadTestSetFile(reloaded, false, cfg.string()).error);
  EXPECT_EQ(window.form().set.rows, reloaded.rows);
  EXPECT_EQ("Bench Session", reloaded.name);
  EXPECT_EQ(2, reloaded.model);
  EXPECT_EQ(262, reloaded.mcc);
  EXPECT_EQ(2, reloaded.mnc);

  // The command-line compiler makes the same script of the saved file.
  const std::filesystem::path cli_script = dir / "CLI.DLD";
  const std::string command = std::string(TARNVIK_COMPILE_PATH) + " --plain -o " +
                              cli_script.string() + " " + cfg.string() + " >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(command.c_str()));
  EXPECT_EQ(golden, test::ReadBytes(cli_script));
  EXPECT_EQ(1u, driver.texts.size());
}

}  // namespace
}  // namespace t7366::ui
