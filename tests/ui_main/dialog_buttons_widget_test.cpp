// Each dialog button of the main window, shown by its option, opens its
// dialog with the specified title; Cancel stores nothing.
#include <QLineEdit>
#include <QPushButton>

#include "main_window_fixture.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

struct DialogButtonsTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
  }
  // Clicks `button` and answers the dialog with Cancel; the dialog's title.
  QString OpenAndCancel(QPushButton* button) {
    QString title = QStringLiteral("<no dialog>");
    driver.Then([&title](QWidget* dialog) {
      title = dialog->windowTitle();
      QTest::mouseClick(test::Find<QPushButton>(dialog, "OKCancel_1"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::setActiveWindow(&window);
    return title;
  }
};

TEST_F(DialogButtonsTest, EveryButtonOpensItsDialog) {
  struct Case {
    int model;
    std::vector<QAbstractButton*> options;  // clicked before the button
    QPushButton* button;
    const char* title;
  };
  const Case cases[] = {
      {1, {}, Steps().BtnSettings(kBtnLimits), "Limits"},
      {1, {Steps().ChkMeas(kBerFer)}, Steps().BtnText(kBtnBer), "BER/FER"},
      {1, {}, Steps().BtnText(kBtnConnectText), "Call from Mobile"},
      {1,
       {Steps().ChkRelease(kReleaseFromMobile)},
       Steps().BtnText(kBtnReleaseText),
       "Release from Mobile"},
      {1, {Steps().ChkMeas(kAudioLoopFr)}, Steps().BtnText(kBtnAudioText), "Audio Loopback"},
      {1, {Steps().ChkMeas(kQuestionBox)}, Steps().BtnText(kBtnQuestionText), "Question"},
      {1, {Steps().ChkMeas(kInputBox)}, Steps().BtnText(kBtnInputText), "Input"},
      {2, {}, Steps().BtnSettings(kBtnParameter), "Network Parameter"},
      {4,
       {Steps().ChkCall(kGprsAttach), Steps().ChkMeas(kBlerUsf)},
       Steps().BtnText(kBtnBler),
       "BLER-USF / BLER-BCS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (window.TestSet()->currentIndex() != c.model) ChooseModel(c.model);
    ClickRow(1);  // "Call from Mobile"
    ASSERT_EQ("Call from Mobile", Steps().TestName()->text());
    for (QAbstractButton* option : c.options) Click(option);
    ASSERT_TRUE(c.button->isVisible());
    const std::string texts = window.form().CurrentStepTexts;
    const int mcc = window.form().set.mcc;
    EXPECT_EQ(c.title, OpenAndCancel(c.button));
    EXPECT_EQ(texts, window.form().CurrentStepTexts) << "Cancel stores nothing";
    EXPECT_EQ(mcc, window.form().set.mcc);
    // The options are taken back, so that the next case starts alike.
    for (auto option = c.options.rbegin(); option != c.options.rend(); ++option) Click(*option);
  }
  EXPECT_TRUE(driver.AllHandled());
  EXPECT_TRUE(driver.texts.empty());
}

}  // namespace
}  // namespace t7366::ui
