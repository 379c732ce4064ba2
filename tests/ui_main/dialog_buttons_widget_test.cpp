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
      {1, {}, window.btnSettings(0), "Limits"},
      {1, {window.chkMeas(9)}, window.btnText(0), "BER/FER"},
      {1, {}, window.btnText(1), "Call from Mobile"},
      {1, {window.chkRelease(0)}, window.btnText(2), "Release from Mobile"},
      {1, {window.chkMeas(13)}, window.btnText(3), "Audio Loopback"},
      {1, {window.chkMeas(10)}, window.btnText(6), "Question"},
      {1, {window.chkMeas(11)}, window.btnText(8), "Input"},
      {2, {}, window.btnSettings(1), "Network Parameter"},
      {4, {window.chkCall(2), window.chkMeas(16)}, window.btnText(4), "BLER-USF / BLER-BCS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (window.testSet()->currentIndex() != c.model) ChooseModel(c.model);
    ClickRow(1);  // "Call from Mobile"
    ASSERT_EQ("Call from Mobile", window.testName()->text());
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
