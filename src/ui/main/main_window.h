// The main window on Qt Widgets. It draws the editor's MainForm and forwards
// every user action to the form's handlers; after each handler it draws the
// form again with the widgets' signals blocked. It also serves the editor as
// its UiServices: message boxes, the file dialog, focus, the busy cursor, the
// viewer, the parameter dialogs and the download hand-off.
#pragma once

#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

#include "editor/main_form.h"
#include "editor/ui_services.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace t7366::ui {

class TestListModel;

class MainWindow : public QMainWindow, public UiServices {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up: the settings of `start_directory`, then the test set named on
  // the command line.
  void Start(const std::string& command_line, const std::string& start_directory);

  MainForm& form() { return form_; }

  // Draws every control from the form (signals blocked).
  void Render();

  // Widgets by their control names, for tests and pictures.
  QListView* testList() const { return test_list_; }
  QLineEdit* testName() const { return test_name_; }
  QLineEdit* txtSetting(int i) const { return txt_setting_[static_cast<std::size_t>(i)]; }
  QCheckBox* chkCall(int i) const { return chk_call_[static_cast<std::size_t>(i)]; }
  QCheckBox* chkRelease(int i) const { return chk_release_[static_cast<std::size_t>(i)]; }
  QCheckBox* chkMeas(int i) const { return chk_meas_[static_cast<std::size_t>(i)]; }
  QCheckBox* chkBcch(int i) const { return chk_bcch_[static_cast<std::size_t>(i)]; }
  QRadioButton* optSystem(int i) const { return opt_system_[static_cast<std::size_t>(i)]; }
  QRadioButton* optFail(int i) const { return opt_fail_[static_cast<std::size_t>(i)]; }
  QComboBox* testSet() const { return test_set_; }
  QLineEdit* testSetName() const { return test_set_name_; }
  QListWidget* tchList(int i) const { return tch_list_[static_cast<std::size_t>(i)]; }
  QPushButton* btnText(int i) const { return btn_text_[static_cast<std::size_t>(i)]; }
  QPushButton* btnSettings(int i) const { return btn_settings_[static_cast<std::size_t>(i)]; }
  QAction* fileAction(int i) const { return mnu_file_[static_cast<std::size_t>(i)]; }
  QAction* testAction(int i) const { return mnu_test_[static_cast<std::size_t>(i)]; }
  QAction* comAction(int i) const { return mnu_com_[static_cast<std::size_t>(i)]; }
  QAction* standardAction(int i) const { return mnu_standard_[static_cast<std::size_t>(i)]; }

  // UiServices.
  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override;
  bool StartViewer(const std::string& path) override;
  void SetBusyCursor(bool busy) override;
  void FocusControl(const ControlRef& control) override;
  void OpenLimitsDialog() override;
  void OpenNetworkParameterDialog() override;
  void OpenTextDialog() override;
  void OpenBerDialog() override;
  void StartDownload(const std::string& script_path, int com_port, int baud_rate) override;
  void OpenCommWindow() override;
  void CloseMainWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  // Runs a handler of the form, then draws the form again. A handler that
  // runs out of memory is stopped and the window goes on (RunHandler).
  template <typename Handler>
  void Act(Handler&& handler);
  // The same without drawing, for what a user's typing stores.
  template <typename Handler>
  void Guarded(Handler&& handler);
  // After a stopped handler: the cursor and the drawing are set right again.
  void EndStoppedHandler();
  void RenderStandardMenu();

  MainForm form_;
  TestListModel* list_model_ = nullptr;
  bool rendering_ = false;
  bool activated_ = false;
  int busy_depth_ = 0;

  QLineEdit* test_set_name_ = nullptr;
  QComboBox* test_set_ = nullptr;
  QListView* test_list_ = nullptr;
  QLineEdit* test_name_ = nullptr;
  std::array<QCheckBox*, 10> chk_call_{};
  std::array<QCheckBox*, 3> chk_release_{};
  std::array<QCheckBox*, 18> chk_meas_{};
  std::array<QCheckBox*, 4> chk_bcch_{};
  std::array<QRadioButton*, 3> opt_fail_{};
  std::array<QRadioButton*, 2> opt_ul_slot_{};
  std::array<QRadioButton*, 9> opt_system_{};
  std::array<QLineEdit*, 9> txt_setting_{};
  std::array<QListWidget*, 5> tch_list_{};
  std::array<QPushButton*, 9> btn_text_{};
  std::array<QPushButton*, 2> btn_settings_{};
  std::array<QGroupBox*, 8> frame_{};
  std::array<QLabel*, 12> label_{};
  std::array<QLabel*, 3> label_main_{};

  std::array<QAction*, 10> mnu_file_{};
  std::array<QAction*, 13> mnu_test_{};
  std::array<QAction*, 3> mnu_com_{};
  std::array<QAction*, 5> mnu_com_port_{};
  std::array<QAction*, 4> mnu_baud_rate_{};
  std::array<QAction*, 21> mnu_standard_{};
};

// Turns the core's line breaks (CR, CR LF) into the toolkit's.
QString MessageText(std::string_view cp1252);

// The file dialog filter of the core ("Name|pattern|Name|pattern") in the
// toolkit's form ("Name (pattern);;Name (pattern)"); patterns match in any
// letter case.
QString QtFileFilter(std::string_view filter);

}  // namespace t7366::ui
