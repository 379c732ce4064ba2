// The main window on Qt Widgets: the menus, the test set line, the test
// list beside the step's frames (StepFrames), and the wiring between them
// and the editor. Every user action runs a handler of the form (Act); after
// it the window draws what the handler changed, the list through the form's
// row journal and the widgets only where they differ from the form. The
// person is reached through the injected QtUiServices.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "editor/block_commands.h"
#include "editor/main_form.h"
#include "editor/step_find.h"
#include "ui/main/qt_ui_services.h"
#include "ui/main/step_frames.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QScrollArea;
class QSplitter;
class QTimer;
class QVBoxLayout;

namespace t7366::ui {

class BoxFocusFilter;
class ProblemsPanel;
class RecoveryFiles;
class StepFindBar;
class TestListModel;
class TestListView;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // A window with the services of the desktop.
  explicit MainWindow(QWidget* parent = nullptr);
  // A window with the given services, which must outlive it (tests pass
  // services whose file dialog and viewer are scripted).
  explicit MainWindow(QtUiServices& services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up: the settings of `start_directory`, then the test set named on
  // the command line.
  void Start(const std::string& command_line, const std::string& start_directory);

  MainForm& form() { return form_; }
  QtUiServices& services() { return services_; }

  // Draws what differs between the form and the widgets (signals blocked).
  void Render();

  // Runs a handler of the form as one user action named `change` (empty:
  // a change of the step shown), as the window's own widgets do, then
  // draws: for the program's other windows that act on the form (the
  // compare window).
  void RunAction(std::string_view change, const std::function<void()>& handler);

  // The widget that FocusControl gives the focus to, null for none.
  QWidget* FocusTarget(const ControlRef& control) const;

  // Widgets by the names of the controls they draw, for tests and pictures.
  QLineEdit* TestSetName() const { return test_set_name_; }
  QComboBox* TestSet() const { return test_set_; }
  QListView* TestList() const { return test_list_; }
  StepFrames& Steps() const { return *steps_; }
  ProblemsPanel* Problems() const { return problems_; }
  StepFindBar* FindBar() const { return find_bar_; }
  QAction* mnuFile(int i) const { return mnu_file_.at(Slot(i)); }
  QAction* mnuTest(int i) const { return mnu_test_.at(Slot(i)); }
  QAction* mnuCom(int i) const { return mnu_com_.at(Slot(i)); }
  QAction* mnuComPort(int i) const { return mnu_com_port_.at(Slot(i)); }
  QAction* mnuBaudRate(int i) const { return mnu_baud_rate_.at(Slot(i)); }
  QAction* mnuStandard(int i) const { return mnu_standard_.at(Slot(i)); }
  // "Port De&vices..." in the Communication menu.
  QAction* mnuPortDevices() const { return mnu_port_devices_; }
  QAction* mnuEdit(int i) const { return mnu_edit_.at(Slot(i)); }
  // Help: "&User Guide" and "&About".
  QAction* mnuUserGuide() const { return mnu_guide_; }
  QAction* mnuAbout() const { return mnu_about_; }
  // F1: the user guide at the section of the control that has the focus.
  void ShowContextHelp();
  QMenu* RecentFilesMenu() const { return recent_menu_; }
  QSplitter* Splitter() const { return splitter_; }
  TestListView* TestListWidget() const;
  RecoveryFiles& Recovery() { return *recovery_; }
  // Writes unsaved work to the recovery file now (the autosave timer's job).
  void Autosave();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // `services` when given, else the window's own.
  MainWindow(std::unique_ptr<QtUiServices> own, QtUiServices* services, QWidget* parent);
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }
  void BuildMenus();
  void BuildSerialMenu(QMenu* com, QMenu* com_ports);
  // Cut, Copy and Paste of steps, and Find, in the Edit menu.
  void BuildStepEditMenu(QMenu* edit);
  void BuildFindBar();
  // Finds the find bar's text among the steps' names and shows that step.
  void FindStepNamed(FindFrom direction);
  // The rows chosen in the list.
  RowSelection ChosenRows() const;
  // Runs a command on the rows chosen (Act), then chooses the rows it leaves
  // chosen and shows its note in the status line.
  template <typename Command>
  void ActOnRows(std::string_view change, Command&& command);
  void BuildControls();
  void ConnectControls();
  void WatchKeys();
  void BuildProblemsPanel();
  void SetTabOrder();
  // Sizes the window to its content within the screen's available area
  // (less the window manager's frame) and centres it there.
  void FitToScreen();
  void FitOnceFrameKnown();
  // Runs a handler of the form as one user action named `change` (what
  // undo calls it), then draws the form again. A handler that runs out of
  // memory is stopped and the window goes on (RunHandler).
  template <typename Handler>
  void Act(std::string_view change, Handler&& handler);
  // The same for a handler that changes nothing of the test set, or whose
  // change has no name of its own.
  template <typename Handler>
  void Act(Handler&& handler) {
    Act(kEditStepChange, std::forward<Handler>(handler));
  }
  // The same without drawing, for what a user's typing stores.
  template <typename Handler>
  void Guarded(Handler&& handler);
  // After a stopped handler: the cursor and the drawing are set right again.
  void EndStoppedHandler();
  void RenderMenus();
  void RenderTestList();
  void RenderProblems();
  // Takes the last compile's summary out of the status bar.
  void ClearProblemsSummary();
  void RenderRecentFiles();
  // After an action: a file loaded or saved under a new name joins the
  // recent files; a set with nothing unsaved needs no recovery file.
  void AfterAction();
  // At start: offers the work an instance that is gone left unsaved.
  void OfferLeftWork();
  void PlaceWindow();

  std::unique_ptr<QtUiServices> own_services_;
  QtUiServices& services_;
  MainForm form_;
  std::unique_ptr<TestListModel> list_model_;  // follows form_, so goes first
  BoxFocusFilter* focus_filter_ = nullptr;
  bool rendering_ = false;
  bool activated_ = false;
  bool fitted_with_frame_ = false;
  bool cut_to_screen_ = false;  // the screen is smaller than the window would be
  RowReaderId problems_reader_ = -1;
  QString problems_summary_;  // in the status bar since the last compile
  // A setting typed into and not yet stored: undo has something to take back.
  bool typed_ = false;
  std::string recent_file_;  // the file last put into the recent files
  std::unique_ptr<RecoveryFiles> recovery_;
  QTimer* autosave_timer_ = nullptr;
  QMenu* recent_menu_ = nullptr;

  QLineEdit* test_set_name_ = nullptr;
  QComboBox* test_set_ = nullptr;
  QListView* test_list_ = nullptr;
  QVBoxLayout* list_column_ = nullptr;  // the list's label, find bar and list
  StepFindBar* find_bar_ = nullptr;
  StepFrames* steps_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QScrollArea* step_scroll_ = nullptr;
  ProblemsPanel* problems_ = nullptr;
  WidgetArray<QLabel, decltype(MainForm::LabelMain)> label_main_{};

  // The menu items by their indexes; separators and submenus stay null.
  std::array<QAction*, kFileCompareWithSaved + 1> mnu_file_{};
  std::array<QAction*, kTestCheck + 1> mnu_test_{};
  std::array<QAction*, kComCommWindow + 1> mnu_com_{};
  std::array<QAction*, kEditFindPrevious + 1> mnu_edit_{};
  WidgetArray<QAction, decltype(MainForm::mnuComPort)> mnu_com_port_{};
  WidgetArray<QAction, decltype(MainForm::mnuBaudRate)> mnu_baud_rate_{};
  WidgetArray<QAction, decltype(MainForm::mnuStandard)> mnu_standard_{};
  QAction* mnu_port_devices_ = nullptr;
  QAction* mnu_guide_ = nullptr;
  QAction* mnu_about_ = nullptr;
};

}  // namespace t7366::ui
