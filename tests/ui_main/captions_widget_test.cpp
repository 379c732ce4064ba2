// Every caption the main window shows: menus with their access keys, frames,
// labels, check boxes, option buttons, buttons, the model list, the title and
// the About text.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "main_window_fixture.h"
#include "ui/main/problems_panel.h"
#include "ui/main/step_find_bar.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

// The captions of a menu's entries in order; "-" for a separator, hidden
// entries left out.
std::vector<QString> Entries(QMenu* menu) {
  // Entries follow the menu's own order, so the expected lists also check where items and
  // separators fall.
  std::vector<QString> entries;
  for (QAction* action : menu->actions()) {
    // Hidden entries are left out, so the lists match only what a user can see in the menu as it
    // stands.
    if (!action->isVisible()) continue;
    // A separator is written as "-" whatever its text, so the expected lists can mark where groups
    // break.
    entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return entries;
}

// Returns the menu of the first top-level action whose text equals the caption exactly, ampersand
// and any trailing space included. It returns nullptr when no action matches. The callers assert
// on that result.
QMenu* Submenu(QMenuBar* bar, const QString& caption) {
  for (QAction* action : bar->actions()) {
    if (action->text() == caption) return action->menu();
  }
  return nullptr;
}

// The same lookup one level down, used to reach the Communication menu's port and baud rate
// submenus. The caption must match exactly, as in "COM &Port " with its trailing space.
QMenu* Submenu(QMenu* menu, const QString& caption) {
  for (QAction* action : menu->actions()) {
    if (action->text() == caption) return action->menu();
  }
  return nullptr;
}

// The texts of the window's controls of one kind; those of the Problems
// panel and the find bar, which say what a command found, are not captions.
template <typename Widget>
std::vector<QString> SortedTexts(MainWindow* window) {
  // findChildren searches recursively, so controls inside nested frames count too. Duplicates are
  // kept: five "Text" buttons must appear five times in the expected list.
  std::vector<QString> texts;
  for (Widget* widget : window->findChildren<Widget*>()) {
    if (window->Problems()->isAncestorOf(widget) || window->FindBar()->isAncestorOf(widget)) {
      continue;
    }
    // A group box shows its caption through title(), not text(). The constexpr branch keeps text()
    // from being compiled for QGroupBox at all.
    if constexpr (std::is_same_v<Widget, QGroupBox>) {
      texts.push_back(widget->title());
    } else {
      texts.push_back(widget->text());
    }
  }
  // Sorting makes the result independent of the order in which the controls were created.
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Takes the list by value and sorts it the same way as SortedTexts, so a hand-written list in any
// order compares equal.
std::vector<QString> Sorted(std::vector<QString> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

struct CaptionsTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The example settings file is opened first, so the model list, the title and the step
    // controls have content to check.
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);  // a step is shown
  }
};

TEST_F(CaptionsTest, MenusWithTheirAccessKeys) {
  QMenuBar* bar = window.menuBar();
  std::vector<QString> top;
  // The top-level captions are taken in menu-bar order, not sorted, so the order of the menus is
  // checked as well.
  for (QAction* action : bar->actions()) top.push_back(action->text());
  const std::vector<QString> expected_top = {"&File",          "&Edit",           "&Tests",
                                             "&Communication", "&Standard Tests", "&Help"};
  EXPECT_EQ(expected_top, top);

  struct MenuCase {
    QMenu* menu;
    std::vector<QString> entries;
  };
  // The Communication menu is fetched once, because its two submenus are looked up from it and its
  // own entries are checked for access keys at the end.
  QMenu* com = Submenu(bar, "&Communication");
  ASSERT_NE(nullptr, com);
  const MenuCase cases[] = {
      {Submenu(bar, "&File"),
       {"&New", "&Load File", "&Add File", "&Save File", "Save File &As", "-", "Co&mpare With...",
        "Compare With Sa&ved", "-", "Recent &Files", "-", "&Print", "-", "&Quit Program"}},
      {Submenu(bar, "&Edit"),
       {"&Undo", "&Redo", "-", "Cu&t Steps", "&Copy Steps", "&Paste Steps", "-", "&Find Step...",
        "Find &Next", "Find Pre&vious"}},
      {Submenu(bar, "&Tests"),
       {"&Add Test", "&Copy Test", "&Remove Test", "C&lear Testlist", "-", "CA&BLE Test Header",
        "A&IR Test Header", "C&OUPLER Test Header", "-", "Move Test &Up", "Move Test &Down", "-",
        "Check Test Set"}},
      {com,
       {"&Download", "&Comm-Window", "-", "COM &Port ", "&Baud Rate", "-", "Port De&vices..."}},
      {Submenu(com, "COM &Port "), {"COM1", "COM2", "COM3", "COM4"}},
      {Submenu(com, "&Baud Rate"), {"38400", "19200", "9600", "4800"}},
      // Templates 1 and up of the example settings file, by their step names.
      {Submenu(bar, "&Standard Tests"),
       {"Call from Mobile", "Call from Base", "Location Update", "Release from Mobile",
        "Release from Base", "Audio Loop", "BER/FER -102 dBm", "GPRS Attach", "SMS from Mobile"}},
  };
  // The ASSERT stops at the first menu that was not found. The streamed title names the menu whose
  // entries differ.
  for (const MenuCase& c : cases) {
    ASSERT_NE(nullptr, c.menu);
    EXPECT_EQ(c.entries, Entries(c.menu)) << c.menu->title().toStdString();
  }
  // The menu actions the window hands out are the specified entries.
  EXPECT_EQ("Save File &As", window.mnuFile(kFileSaveAs)->text());
  EXPECT_EQ("CA&BLE Test Header", window.mnuTest(kTestCableHeader)->text());
  EXPECT_EQ("&Download", window.mnuCom(kComDownload)->text());
  // Standard-test indices start at 1 with the template numbers: 1 is "Call from Mobile", 2 "Call
  // from Base", 3 "Location Update", so 4 is "Release from Mobile".
  EXPECT_EQ("Release from Mobile", window.mnuStandard(4)->text());
  // The shortcut is checked apart from the entry list, because text() carries no shortcut.
  EXPECT_EQ(QKeySequence(Qt::Key_F7), window.mnuTest(kTestCheck)->shortcut());

  // Alt+C then one key runs each Communication command: no key is shared
  // (a shared key only moves between the items).
  std::vector<QChar> keys;
  // Each action adds the lowercased character after its first '&'. For example, "COM &Port " gives
  // 'p' and "Port De&vices..." gives 'v'. Separators and captions without '&' add nothing.
  for (QAction* action : com->actions()) {
    const QString text = action->text();
    const qsizetype amp = text.indexOf(QChar('&'));
    // The bound check skips a '&' at the very end of a caption, which has no key after it.
    if (amp >= 0 && amp + 1 < text.size()) keys.push_back(text.at(amp + 1).toLower());
  }
  std::sort(keys.begin(), keys.end());
  // After sorting, equal keys sit side by side, so adjacent_find returns end only when all keys
  // differ.
  EXPECT_EQ(keys.end(), std::adjacent_find(keys.begin(), keys.end()));
}

TEST_F(CaptionsTest, ChosenComPortAloneIsCheckedAndStoredInTheSettingsFile) {
  QMenu* ports = Submenu(Submenu(window.menuBar(), "&Communication"), "COM &Port ");
  ASSERT_NE(nullptr, ports);
  const QList<QAction*> entries = ports->actions();
  // There must be exactly four ports before entries[2] is indexed.
  ASSERT_EQ(4, entries.size());
  entries[2]->trigger();  // "COM3"
  // Only the triggered port is checked. The streamed index names any entry that disagrees.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i == 2, entries[i]->isChecked()) << i;
  const std::string settings = test::ReadBytes(dir / "ZA7V50.INI");
  const std::string magic = "\"TARNVIK 7x50 GSM Tester File";
  // The magic must start the file: find returns 0 only for a match at offset 0.
  ASSERT_EQ(0u, settings.find(magic));
  // For COM3, the byte right after the magic is '3'.
  EXPECT_EQ('3', settings[magic.size()]) << "the port digit follows the magic";
  // Choosing a port shows no message box.
  EXPECT_TRUE(driver.texts.empty());
}

// There is no fixture here, so the window starts on an empty temporary directory that holds no
// settings file.
TEST(StandardTestsMenu, WithoutTheSettingsFileOffersNoTestAvailable) {
  QTemporaryDir empty;
  test::ModalDriver driver;
  test::ScriptedServices services;
  MainWindow window(services);
  window.form().AboutShown = true;
  // The OK answer is queued before Start, because the missing-file message appears during Start.
  driver.ThenPressOk();
  window.Start("", empty.path().toStdString() + "/");
  ASSERT_EQ(1u, driver.texts.size());
  // The message starts with the settings file name and the directory, without its trailing "/".
  EXPECT_TRUE(driver.texts[0].startsWith("File ZA7V50.INI must be in Directory " + empty.path()))
      << driver.texts[0].toStdString();
  QMenu* menu = Submenu(window.menuBar(), "&Standard Tests");
  ASSERT_NE(nullptr, menu);
  // With no templates, the menu holds one placeholder entry in place of the test list.
  EXPECT_EQ(std::vector<QString>{"No Test Available"}, Entries(menu));
}

TEST_F(CaptionsTest, FramesLabelsAndOptionButtons) {
  EXPECT_EQ(Sorted({"GSM System", "Disconnect", "Settings", "Measurements", "On Fail Goto",
                    "Connect", "User Queries", "Select BCCH"}),
            SortedTexts<QGroupBox>(&window));
  // Labels keep their access-key ampersands, as in "Test Step &List".
  EXPECT_EQ(Sorted({"Test Set Name", "Test Set", "Test Step &List", "Test Step &Name", "&RF Level",
                    "dBm", "BCCH Pow.Lev.", "TCH Channels", "TCH Power Levels", "Bits",
                    "Repeat Factor:", "Wait", "sec"}),
            SortedTexts<QLabel>(&window));
  EXPECT_EQ(Sorted({"850/900", "1800", "1900", "850/900/1800", "850/900/1900", "850/900/1800+1900",
                    "850/900/1900+1800", "900/1800+850/1900", "End of Test", "Next Step",
                    "Continue", "1 TX-Slot", "2 TX-Slots"}),
            SortedTexts<QRadioButton>(&window));
  // The four expected lists are the sorted texts of every control of each kind outside the
  // Problems panel and the find bar.
  EXPECT_EQ(
      Sorted({"BER", "Text", "Text", "Text", "BLER", "Text", "Text", "L&imits", "P&arameter"}),
      SortedTexts<QPushButton>(&window));
}

TEST_F(CaptionsTest, ControlsByIndex) {
  struct Case {
    QAbstractButton* widget;
    const char* caption;
  };
  // Each control is taken by its index constant. The trailing spaces in "Call from Base " and
  // "VGCS Call from Base " are part of the caption and are compared exactly.
  const Case cases[] = {
      {Steps().ChkCall(kCallFromMobile), "Call from Mobile"},
      {Steps().ChkCall(kCallFromBase), "Call from Base "},
      {Steps().ChkCall(kGprsAttach), "GPRS Attach"},
      {Steps().ChkCall(kLocationUpdate), "Location Update"},
      {Steps().ChkCall(kDataCallFromMobile), "Data Call from Mobile"},
      {Steps().ChkCall(kVgcsCallFromMobile), "VGCS Call from Mobile"},
      {Steps().ChkCall(kVgcsCallFromBase), "VGCS Call from Base "},
      {Steps().ChkCall(kDataCallFromBase), "Data Call from Base"},
      {Steps().ChkCall(kSmsCallFromMobile), "SMS Call from Mobile"},
      {Steps().ChkCall(kSmsCallFromBase), "SMS Call from Base"},
      {Steps().ChkRelease(kReleaseFromMobile), "Release from Mobile"},
      {Steps().ChkRelease(kReleaseFromBase), "Release from Base"},
      {Steps().ChkRelease(kGprsDetach), "GPRS Detach"},
      {Steps().ChkMeas(kAudioLoop), "Audio Loop FR or EFR"},
      {Steps().ChkMeas(kPowerLevel), "Power Level"},
      {Steps().ChkMeas(kRmsVector), "RMS Vector"},
      {Steps().ChkMeas(kPeakVector), "Peak Vector"},
      {Steps().ChkMeas(kFrequency), "Frequency"},
      {Steps().ChkMeas(kBurstLen), "Burst Len"},
      {Steps().ChkMeas(kRxLevel), "Rx Level"},
      {Steps().ChkMeas(kRxQual), "Rx Qual"},
      {Steps().ChkMeas(kPowerTimeTemplate), "Power/Time Template"},
      {Steps().ChkMeas(kBerFer), "BER/FER"},
      {Steps().ChkMeas(kQuestionBox), "Question Box"},
      {Steps().ChkMeas(kInputBox), "Input Box"},
      {Steps().ChkMeas(kInfo), "Info"},
      {Steps().ChkMeas(kAudioLoopFr), "Audio Loop FR"},
      {Steps().ChkMeas(kAudioLoopEfr), "Audio Loop EFR"},
      {Steps().ChkMeas(kTimingAdvance), "Timing Advance"},
      {Steps().ChkMeas(kBlerUsf), "BLER USF"},
      {Steps().ChkMeas(kBlerBcs), "BLER BCS"},
      // GSM system 1 names the BCCH bands.
      {Steps().ChkBCCH(kBcchFirstBand), "GSM 900"},
      {Steps().ChkBCCH(kBcchSecondBand), "GSM 1800"},
      {Steps().ChkBCCH(kBcchThirdBand), "GSM 1900"},
      {Steps().ChkBCCH(kBcchGsm1900), "GSM 1900"},
      {Steps().OptSystem(kSystem850_900), "850/900"},
      {Steps().OptSystem(kSystem1800), "1800"},
      {Steps().OptSystem(kSystem1900), "1900"},
      {Steps().OptSystem(kSystem850_900_1800), "850/900/1800"},
      {Steps().OptSystem(kSystem850_900_1900), "850/900/1900"},
      {Steps().OptSystem(kSystem850_900_1800Plus1900), "850/900/1800+1900"},
      {Steps().OptSystem(kSystem850_900_1900Plus1800), "850/900/1900+1800"},
      {Steps().OptSystem(kSystem900_1800Plus850_1900), "900/1800+850/1900"},
      {Steps().OptFail(kFailEndOfTest), "End of Test"},
      {Steps().OptFail(kFailNextStep), "Next Step"},
      {Steps().OptFail(kFailContinue), "Continue"},
      {Steps().BtnText(kBtnBer), "BER"},
      {Steps().BtnText(kBtnConnectText), "Text"},
      {Steps().BtnText(kBtnReleaseText), "Text"},
      {Steps().BtnText(kBtnAudioText), "Text"},
      {Steps().BtnText(kBtnBler), "BLER"},
      {Steps().BtnText(kBtnQuestionText), "Text"},
      {Steps().BtnText(kBtnInputText), "Text"},
      {Steps().BtnSettings(kBtnLimits), "L&imits"},
      {Steps().BtnSettings(kBtnParameter), "P&arameter"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.caption, c.widget->text());

  QStringList models;
  // The model list entries are read in their list order.
  for (int i = 0; i < window.TestSet()->count(); ++i) models << window.TestSet()->itemText(i);
  EXPECT_EQ(QStringList({"7150", "7250", "7250R", "7252 GPRS Go/NoGo", "7252 GPRS Meas."}), models);
}

// The title ends in the desktop's placeholder of the unsaved-changes mark.
TEST_F(CaptionsTest, TitleNamesTheFileElseTheProgram) {
  // A loaded file's title is its full path followed directly by "[*]", with no space.
  EXPECT_EQ(QString::fromStdString((dir / "CABLE_AIR.CFG").string()) + "[*]", window.windowTitle());
  window.mnuFile(kFileNew)->trigger();
  // With no file, the program name is followed by a space and then "[*]".
  EXPECT_EQ("Tarnvik 7366 Utility Software [*]", window.windowTitle());
  const std::filesystem::path cfg = dir / "GPRS_7252.CFG";
  // The file name is queued as the answer to the load dialog before the command asks for it.
  services.chosen_files.push_back(cfg.string());
  window.mnuFile(kFileLoad)->trigger();
  EXPECT_EQ(QString::fromStdString(cfg.string()) + "[*]", window.windowTitle());
  EXPECT_TRUE(driver.texts.empty());
}

using AboutText = MainWindowFixture;

TEST_F(AboutText, ShownOnceAtTheFirstActivationAndFromTheMenu) {
  // Start is called directly, without StartWindow, so the About text has not been shown yet when
  // the window is first activated.
  window.Start("", dir.string() + "/");
  // The OK answer is queued before the window is activated, because the About box opens on
  // activation.
  driver.ThenPressOk();
  window.show();
  QApplication::setActiveWindow(&window);
  // The loop polls for up to 200 × 5 ms, about one second, and stops as soon as a text is
  // recorded.
  for (int i = 0; i < 200 && driver.texts.empty(); ++i) QTest::qWait(5);
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_TRUE(driver.texts[0].startsWith("Tarnvik 7366 Utility Software Version 3.20\n"))
      << driver.texts[0].toStdString();
  EXPECT_EQ("Tarnvik 7366 Utility Software", driver.titles[0]);
  EXPECT_EQ(0, driver.non_ok_boxes);

  // Hidden and shown again: no second About text by itself.
  window.hide();
  window.show();
  // The wait lets any activation events run; the count must stay at one.
  QTest::qWait(50);
  EXPECT_EQ(1u, driver.texts.size());

  QAction* about = window.mnuAbout();
  ASSERT_EQ("&About", about->text());
  // Another OK answer is queued, because triggering the menu entry opens the box again.
  driver.ThenPressOk();
  about->trigger();
  ASSERT_EQ(2u, driver.texts.size());
  // The menu shows the same About text as the first activation.
  EXPECT_EQ(driver.texts[0], driver.texts[1]);
}

}  // namespace
}  // namespace t7366::ui
