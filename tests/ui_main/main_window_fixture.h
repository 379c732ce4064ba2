// Drives the main window with real input events: a window whose file dialog,
// viewer and download are scripted, a copy of the example folder to start
// in, and clicks on the list rows, check boxes and option buttons.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "modal_driver.h"
#include "ui/common/qt_text.h"
#include "ui/main/main_window.h"

namespace t7366::test {

// The window's services with the file dialog answered from a queue and the
// viewer and the download recorded; message boxes and dialogs are real.
class ScriptedServices : public ui::QtUiServices {
 public:
  std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override {
    file_dialogs.push_back(dialog);
    if (chosen_files.empty()) return std::nullopt;
    std::string path = chosen_files.front();
    chosen_files.erase(chosen_files.begin());
    return path;
  }
  bool StartViewer(const std::string& path) override {
    viewed.push_back(path);
    return true;
  }
  void StartDownload(const std::string& script_path, int com, int baud) override {
    downloaded.push_back(script_path);
    if (real_download) QtUiServices::StartDownload(script_path, com, baud);
  }

  std::vector<std::string> chosen_files;
  std::vector<FileDialogSpec> file_dialogs;
  std::vector<std::string> viewed;
  std::vector<std::string> downloaded;
  // Sends the script over the serial port as the program does.
  bool real_download = false;
};

// A message box as the person saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

// Queues: the next modal window is a message box; record it and press
// `button`.
inline void ThenAnswer(ModalDriver& driver, std::vector<SeenBox>& seen,
                       QMessageBox::StandardButton button) {
  driver.Then([&seen, button](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      seen.push_back({modal->windowTitle(), QStringLiteral("<not a message box>"), {}});
      modal->close();
      return;
    }
    seen.push_back({box->windowTitle(), box->text(), box->standardButtons()});
    if (QAbstractButton* b = box->button(button)) {
      b->click();
    } else {
      box->reject();
    }
  });
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window started in a fresh copy of the example folder, shown and active,
// the About text already counted as shown.
struct MainWindowFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    dir = std::filesystem::path(temp.path().toStdString());
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".INI" || ext == ".CFG") {
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
      }
    }
  }
  void StartWindow(const std::string& command_line) {
    window.form().AboutShown = true;
    window.Start(command_line, dir.string() + "/");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(10);  // the first activation's queued work
  }

  // The text a list row shows.
  QString RowShown(int row) const {
    QAbstractItemModel* model = window.TestList()->model();
    return model->data(model->index(row, 0), Qt::DisplayRole).toString();
  }
  int RowsShown() const { return window.TestList()->model()->rowCount(); }

  void ClickRow(int row) {
    QListView* view = window.TestList();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    ASSERT_TRUE(rect.isValid()) << row;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  }

  // A click on the indicator of a check box or option button.
  static void Click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }

  static void ClickItem(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(nullptr, item) << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  // Chooses a tester model from the drop-down list, as a person does.
  // Chooses a tester model with the keyboard, as a user stepping through the
  // drop-down list does: each step raises the model change. (A mouse pick
  // in the pop-up list depends on its timing on a loaded machine.)
  void ChooseModel(int row) {
    QComboBox* combo = window.TestSet();
    combo->setFocus(Qt::OtherFocusReason);
    for (int guard = 0; guard < 10 && combo->currentIndex() != row; ++guard) {
      QTest::keyClick(combo, combo->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    }
    EXPECT_EQ(row, combo->currentIndex());
  }

  ui::StepFrames& Steps() const { return window.Steps(); }

  QTemporaryDir temp;
  std::filesystem::path dir;
  ModalDriver driver;
  std::vector<SeenBox> seen;
  ScriptedServices services;
  ui::MainWindow window{services};
};

}  // namespace t7366::test
