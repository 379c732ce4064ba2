// The main window on a real X server with a window manager (run by
// window_geometry_test.sh): it lies within the screen's available area, and
// neither it nor the step's frames move or change size when each step of
// the example test sets is selected.
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <map>
#include <string>

#include "main_window_fixture.h"

namespace t7366::ui {
namespace {

using test::MainWindowFixture;

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

struct WindowGeometryTest : MainWindowFixture {
  // Waits for the window manager's frame, and for the window to be fitted
  // to it.
  void WaitForFrame() {
    QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry() != window.geometry(), 5000);
    QTest::qWait(300);
  }
  // The place of every frame and optional button shown, by its caption.
  std::map<QString, QRect> Places() const {
    std::map<QString, QRect> places;
    for (int i = 0; i < kFrameCount; ++i) {
      QGroupBox* frame = Steps().Frame(i);
      if (frame != nullptr && frame->isVisible()) places[frame->title()] = frame->geometry();
    }
    for (int i = 0; i < kTextButtonSlots; ++i) {
      if (!IsBtnTextIndex(i)) continue;
      // Shown or not, an optional button keeps its place.
      places[QStringLiteral("button %1").arg(i)] = Steps().BtnText(i)->geometry();
    }
    return places;
  }
};

TEST_F(WindowGeometryTest, FitsTheScreenAndStaysStillWhenEachExampleStepIsSelected) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server with a window manager (window_geometry_test.sh)";
  }
  StartWindow((dir / "CABLE_AIR.CFG").string());
  WaitForFrame();
  const QRect area = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << "window " << Text(frame) << " on " << Text(area);

  std::map<QString, QRect> places;
  for (const char* file : {"CABLE_AIR.CFG", "BER_DUALBAND.CFG", "GPRS_7252.CFG"}) {
    SCOPED_TRACE(file);
    services.chosen_files.push_back((dir / file).string());
    window.mnuFile(kFileLoad)->trigger();
    ASSERT_EQ(QString::fromStdString((dir / file).string()) + "[*]", window.windowTitle());
    for (int row = 0; row < RowsShown(); ++row) {
      SCOPED_TRACE(RowShown(row).toStdString());
      ClickRow(row);
      QTest::qWait(50);  // a resize would reach the window manager and come back
      ASSERT_EQ(row, window.TestList()->currentIndex().row());
      EXPECT_EQ(Text(frame), Text(window.frameGeometry()));
      for (const auto& [name, place] : Places()) {
        const auto [seen, first] = places.emplace(name, place);
        if (!first) {
          EXPECT_EQ(Text(seen->second), Text(place)) << name.toStdString();
        }
      }
    }
  }
  EXPECT_TRUE(driver.texts.empty()) << driver.texts.front().toStdString();
}

}  // namespace
}  // namespace t7366::ui
