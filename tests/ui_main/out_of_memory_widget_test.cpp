// A command or a dialog that runs out of memory is stopped with a message;
// the window goes on with the unsaved test set, which can still be saved.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <new>

#include "main_window_fixture.h"
#include "model/out_of_memory.h"
#include "ui/dialogs/box_dialog.h"
#include "widget_helpers.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

struct OutOfMemoryWidgetTest : MainWindowFixture {
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartWindow((dir / "CABLE_AIR.CFG").string());
    ClickRow(1);
    test::TypeInto(Steps().TestName(), "Renamed");
  }
  void SaveAndExpectTheRename() {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.mnuFile(kFileSave)->trigger();
    EXPECT_FALSE(window.form().set.modified);
    EXPECT_NE(std::string::npos, test::ReadBytes(dir / "CABLE_AIR.CFG").find("Renamed"));
  }
};

TEST_F(OutOfMemoryWidgetTest, ACommandThatRunsOutOfMemoryIsStoppedAndTheWindowGoesOn) {
  // A compile that asks for more memory than there is, with the busy cursor on.
  window.form().compile_test_set = [this](bool) {
    services.SetBusyCursor(true);
    throw std::bad_alloc();
  };
  driver.ThenPressOk();
  window.mnuFile(kFilePrint)->trigger();
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(ToQt(kOutOfMemoryText), driver.texts[0]);
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  EXPECT_EQ("Renamed", Steps().TestName()->text());
  EXPECT_EQ("Renamed", RowShown(1));
  EXPECT_TRUE(window.form().set.modified);
  SaveAndExpectTheRename();
}

TEST_F(OutOfMemoryWidgetTest, ADialogThatRunsOutOfMemoryClosesAndStoresNothing) {
  const std::string texts = window.form().CurrentStepTexts;
  driver.Then([](QWidget* modal) {
    auto* dialog = qobject_cast<BoxDialog*>(modal);
    ASSERT_NE(nullptr, dialog);
    // OK stores the limits, then the dialog runs out of memory.
    const auto ok = dialog->callbacks.ok;
    dialog->callbacks.ok = [ok](int focused_box, bool check_failed) {
      ok(focused_box, check_failed);
      throw std::bad_alloc();
      return dialogs::DialogStep{};
    };
    test::TypeInto(test::Find<QLineEdit>(modal, "MSLimit_0"), "7");
    // Clicked once this handler has returned, so that the driver answers the
    // message box that the click opens.
    QPushButton* ok_button = test::Find<QPushButton>(modal, "OKCancel_0");
    QTimer::singleShot(0, ok_button, [ok_button] { QTest::mouseClick(ok_button, Qt::LeftButton); });
  });
  driver.ThenPressOk();
  QTest::mouseClick(Steps().BtnSettings(kBtnLimits), Qt::LeftButton);
  EXPECT_TRUE(driver.AllHandled());
  ASSERT_EQ(1u, driver.texts.size());
  EXPECT_EQ(ToQt(kDialogOutOfMemoryText), driver.texts[0]);
  EXPECT_EQ(texts, window.form().CurrentStepTexts) << "the step was not changed";
  SaveAndExpectTheRename();
}

}  // namespace
}  // namespace t7366::ui
