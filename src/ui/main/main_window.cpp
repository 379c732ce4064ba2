#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/block_commands.h"
#include "editor/command_guard.h"
#include "editor/compile_commands.h"
#include "editor/file_commands.h"
#include "editor/interlocks.h"
#include "editor/interrupted_saves.h"
#include "editor/menu_commands.h"
#include "editor/recovery.h"
#include "editor/undo_history.h"
#include "model/file_io.h"
#include "model/names.h"
#include "ui/common/box_focus.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_sync.h"
#include "ui/download/port_devices_dialog.h"
#include "ui/download/serial_ports.h"
#include "ui/help/guide_window.h"
#include "ui/help/help_topics.h"
#include "ui/main/problems_panel.h"
#include "ui/main/recovery_files.h"
#include "ui/main/step_clipboard.h"
#include "ui/main/step_find_bar.h"
#include "ui/main/test_list_model.h"
#include "ui/main/test_list_view.h"
#include "ui/main/window_memory.h"

namespace t7366::ui {
namespace {

// A menu of the window: its items by index, "-" for a separator.
struct MenuEntry {
  int index;
  const char* caption;
};

// The handle between the list and the step: a grip that shows where to
// drag, where the style draws none.
class SplitterHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QSplitterHandle::paintEvent(event);
    QPainter painter(this);
    const QColor line = palette().color(QPalette::Mid);
    const int x = width() / 2;
    painter.setPen(line);
    painter.drawLine(x, 0, x, height());
    painter.setBrush(line.darker(130));
    painter.setPen(Qt::NoPen);
    for (int i = -2; i <= 2; ++i) painter.drawEllipse(QPoint(x, height() / 2 + i * 6), 2, 2);
  }
};

class ListStepSplitter : public QSplitter {
 public:
  using QSplitter::QSplitter;

 protected:
  QSplitterHandle* createHandle() override { return new SplitterHandle(orientation(), this); }
};

// The room the window manager's frame takes around a window before the
// window is shown and the real frame is known.
constexpr QMargins kAssumedFrame(4, 30, 4, 4);

constexpr int kSplitterHandleWidth = 9;
// How long a command's note stays in the status line.
constexpr int kNoteMilliseconds = 8000;
// The list is never narrower than this, nor than its group headers need
// (TestListView::LeastWidth); a wider window gives it the room the step
// does not need, up to kListWidth when the window is sized.
constexpr int kListMinimumWidth = 160;
constexpr int kListWidth = 300;

bool IsUndoOrRedoKey(const QKeyEvent& key) {
  const QKeyCombination combination = key.keyCombination();
  return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
         combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
         combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

// The text boxes leave Ctrl+Z and its kin to the window: every change of a
// box is a change of the test set, undone with the others in order.
class UndoKeysToWindow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        IsUndoOrRedoKey(*static_cast<QKeyEvent*>(event))) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : MainWindow(std::make_unique<QtUiServices>(), nullptr, parent) {}

MainWindow::MainWindow(QtUiServices& services, QWidget* parent)
    : MainWindow(nullptr, &services, parent) {}

MainWindow::MainWindow(std::unique_ptr<QtUiServices> own, QtUiServices* services, QWidget* parent)
    : QMainWindow(parent),
      own_services_(std::move(own)),
      services_(services != nullptr ? *services : *own_services_),
      form_(MakeMainForm(services_)),
      recovery_(std::make_unique<RecoveryFiles>()) {
  setObjectName(QStringLiteral("MainFrm"));
  autosave_timer_ = new QTimer(this);
  connect(autosave_timer_, &QTimer::timeout, this, &MainWindow::Autosave);
  services_.Attach(this);
  ConnectCompiler(form_);
  BuildMenus();
  BuildControls();
  ConnectControls();
  WatchKeys();
  BuildFindBar();
  BuildProblemsPanel();
  SetTabOrder();
  statusBar();
  // Sized once the controls have their captions.
  Render();
  FitToScreen();
}

MainWindow::~MainWindow() {
  RemoveRowReader(form_.row_journal, problems_reader_);
  // The list goes before the form it reads.
  test_list_->setModel(nullptr);
  list_model_.reset();
  services_.EndBusyCursor();
  services_.Attach(nullptr);
}

void MainWindow::Start(const std::string& command_line, const std::string& start_directory) {
  const QChar point = QLocale::system().decimalPoint().front();
  form_.decimal_separator = point == QChar(',') ? ',' : '.';
  Act("Start", [&] { Form_Load(form_, command_line, start_directory); });
  // The captions and the options shown depend on the tester model loaded.
  PlaceWindow();
  OfferLeftWork();
  autosave_timer_->start(AutosaveInterval());
}

template <typename Handler>
void MainWindow::Guarded(Handler&& handler) {
  // Nothing may leave a slot by an exception: it would end the program.
  if (!RunHandler(form_, std::forward<Handler>(handler))) EndStoppedHandler();
}

template <typename Handler>
void MainWindow::Act(std::string_view change, Handler&& handler) {
  Guarded([&] {
    {
      const UserAction action(form_, change);
      handler();
    }
    typed_ = false;
    Render();
    AfterAction();
  });
}

template <typename Command>
void MainWindow::ActOnRows(std::string_view change, Command&& command) {
  BlockResult result;
  bool done = false;
  Act(change, [&] {
    result = command();
    done = true;
  });
  if (!done) return;
  // The list chooses the rows the command leaves chosen, around the step
  // shown, which Render made current.
  if (SelectedRowCount(result.selection) > 1) {
    QItemSelection chosen;
    for (const RowRange& range : result.selection) {
      chosen.select(list_model_->index(range.first), list_model_->index(range.end() - 1));
    }
    rendering_ = true;
    test_list_->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    rendering_ = false;
  }
  if (!result.note.empty()) statusBar()->showMessage(ToQt(result.note), kNoteMilliseconds);
}

void MainWindow::EndStoppedHandler() {
  services_.EndBusyCursor();
  rendering_ = false;
  RunUnlessOutOfMemory([this] { Render(); }, [this] { rendering_ = false; });
}

void MainWindow::BuildMenus() {
  // `run` runs the item of that index as the change named like the item.
  auto add_items = [this](QMenu* menu, std::span<const MenuEntry> entries, auto& actions,
                          auto run) {
    for (const MenuEntry& entry : entries) {
      if (std::string_view(entry.caption) == "-") {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
      actions[Slot(entry.index)] = action;
      // Undo names the change as the menu names the command.
      std::string change = entry.caption;
      std::erase(change, '&');
      connect(action, &QAction::triggered, this,
              [run, change, i = entry.index] { run(i, change); });
    }
  };
  auto on_form = [this](auto handler) {
    return [this, handler](int i, const std::string& change) {
      Act(change, [&] { handler(form_, i); });
    };
  };
  const MenuEntry file_items[] = {{kFileNew, "&New"},
                                  {kFileLoad, "&Load File"},
                                  {kFileAdd, "&Add File"},
                                  {kFileSave, "&Save File"},
                                  {kFileSaveAs, "Save File &As"},
                                  {5, "-"},
                                  {kFilePrint, "&Print"},
                                  {7, "-"},
                                  {kFileQuit, "&Quit Program"}};
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add_items(file, file_items, mnu_file_, on_form(mnuFile_Click));
  recent_menu_ = new QMenu(QStringLiteral("Recent &Files"), file);
  file->insertMenu(mnu_file_[kFilePrint], recent_menu_);
  file->insertSeparator(mnu_file_[kFilePrint]);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  mnu_edit_[kEditUndo] = edit->addAction(QStringLiteral("&Undo"));
  mnu_edit_[kEditRedo] = edit->addAction(QStringLiteral("&Redo"));
  mnu_edit_[kEditUndo]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnu_edit_[kEditRedo]->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(mnu_edit_[kEditUndo], &QAction::triggered, this,
          [this] { Act("Undo", [&] { UndoChange(form_); }); });
  connect(mnu_edit_[kEditRedo], &QAction::triggered, this,
          [this] { Act("Redo", [&] { RedoChange(form_); }); });
  BuildStepEditMenu(edit);

  const MenuEntry test_items[] = {{kTestAdd, "&Add Test"},
                                  {kTestCopy, "&Copy Test"},
                                  {kTestRemove, "&Remove Test"},
                                  {kTestClear, "C&lear Testlist"},
                                  {6, "-"},
                                  {kTestCableHeader, "CA&BLE Test Header"},
                                  {kTestAirHeader, "A&IR Test Header"},
                                  {kTestCouplerHeader, "C&OUPLER Test Header"},
                                  {10, "-"},
                                  {kTestMoveUp, "Move Test &Up"},
                                  {kTestMoveDown, "Move Test &Down"},
                                  {13, "-"},
                                  {kTestCheck, "Check Test Set"}};
  // Copy, remove and the moves act on every row chosen in the list.
  add_items(menuBar()->addMenu(QStringLiteral("&Tests")), test_items, mnu_test_,
            [this](int i, const std::string& change) {
              ActOnRows(change, [&] { return TestCommandOnRows(form_, i, ChosenRows()); });
            });
  mnu_test_[kTestCheck]->setShortcut(QKeySequence(Qt::Key_F7));

  // Shortcuts beside the access keys.
  const std::pair<QAction*, QKeySequence> shortcuts[] = {
      {mnu_file_[kFileNew], QKeySequence(Qt::CTRL | Qt::Key_N)},
      {mnu_file_[kFileLoad], QKeySequence(Qt::CTRL | Qt::Key_O)},
      {mnu_file_[kFileSave], QKeySequence(Qt::CTRL | Qt::Key_S)},
      {mnu_file_[kFileSaveAs], QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {mnu_file_[kFilePrint], QKeySequence(Qt::CTRL | Qt::Key_P)},
      {mnu_test_[kTestCopy], QKeySequence(Qt::CTRL | Qt::Key_D)},
      {mnu_test_[kTestMoveUp], QKeySequence(Qt::ALT | Qt::Key_Up)},
      {mnu_test_[kTestMoveDown], QKeySequence(Qt::ALT | Qt::Key_Down)},
  };
  for (const auto& [action, keys] : shortcuts) action->setShortcut(keys);

  QMenu* com = menuBar()->addMenu(QStringLiteral("&Communication"));
  const MenuEntry com_items[] = {
      {kComDownload, "&Download"}, {kComCommWindow, "&Comm-Window"}, {5, "-"}};
  add_items(com, com_items, mnu_com_, on_form(mnuCom_Click));
  auto add_choices = [this](QMenu* menu, const auto& items, auto& actions, int first,
                            auto handler) {
    for (int i = first; i < static_cast<int>(items.size()); ++i) {
      QAction* action = menu->addAction(ToQt(items[Slot(i)].caption));
      action->setCheckable(true);
      actions[Slot(i)] = action;
      connect(action, &QAction::triggered, this,
              [this, handler, i] { Act("Communication", [&] { handler(form_, i); }); });
    }
  };
  QMenu* com_ports = com->addMenu(QStringLiteral("COM &Port "));
  add_choices(com_ports, form_.mnuComPort, mnu_com_port_, 1, mnuComPort_Click);
  add_choices(com->addMenu(QStringLiteral("&Baud Rate")), form_.mnuBaudRate, mnu_baud_rate_, 0,
              mnuBaudRate_Click);
  BuildSerialMenu(com, com_ports);

  QMenu* standard = menuBar()->addMenu(QStringLiteral("&Standard Tests"));
  for (int i = 0; i < static_cast<int>(mnu_standard_.size()); ++i) {
    QAction* action = standard->addAction(QString());
    mnu_standard_[Slot(i)] = action;
    connect(action, &QAction::triggered, this,
            [this, i] { Act("Add Standard Test", [&] { mnuStandard_Click(form_, i); }); });
  }

  // Help: the user guide where it begins; F1 opens it at the section of
  // the control that has the focus, in any window of the program
  // (ShowContextHelp). The item shows the key without taking it.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  mnu_guide_ = help->addAction(QStringLiteral("&User Guide"));
  mnu_guide_->setShortcut(QKeySequence(Qt::Key_F1));
  mnu_guide_->setShortcutContext(Qt::WidgetShortcut);
  connect(mnu_guide_, &QAction::triggered, this, [this] { GuideWindow::Show(this, {}); });
  auto* context_help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  context_help->setContext(Qt::ApplicationShortcut);
  connect(context_help, &QShortcut::activated, this, &MainWindow::ShowContextHelp);
  help->addSeparator();
  mnu_about_ = help->addAction(QStringLiteral("&About"));
  connect(mnu_about_, &QAction::triggered, this,
          [this] { Act("About", [&] { mnu_Click(form_, kMenuAbout); }); });

  // Ctrl+Q quits from the program's other windows too (the listing, the
  // communication window, the guide), as "&Quit Program" does.
  mnu_file_[kFileQuit]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  mnu_file_[kFileQuit]->setShortcutContext(Qt::ApplicationShortcut);
}

void MainWindow::ShowContextHelp() {
  // The control with the focus, then the frames and windows around it.
  std::vector<std::string> names;
  for (const QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    names.push_back(widget->objectName().toStdString());
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
      names.push_back(frame->title().remove(QLatin1Char('&')).toStdString());
    }
  }
  GuideWindow::Show(this, HelpSectionOf(names));
}

void MainWindow::BuildStepEditMenu(QMenu* edit) {
  struct Item {
    EditMenuItem index;
    const char* caption;
    QKeySequence keys;
  };
  const Item items[] = {
      {kEditCut, "Cu&t Steps", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {kEditCopy, "&Copy Steps", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {kEditPaste, "&Paste Steps", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {kEditFind, "&Find Step...", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {kEditFindNext, "Find &Next", QKeySequence(Qt::Key_F3)},
      {kEditFindPrevious, "Find Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
  };
  for (const Item& item : items) {
    if (item.index == kEditCut || item.index == kEditFind) edit->addSeparator();
    QAction* action = edit->addAction(QString::fromUtf8(item.caption));
    // A text box keeps these keys for its own text.
    action->setShortcut(item.keys);
    mnu_edit_[Slot(item.index)] = action;
  }
  connect(mnu_edit_[kEditCut], &QAction::triggered, this, [this] {
    ActOnRows("Cut Steps", [&] {
      const RowSelection chosen = ChosenRows();
      const std::string text = CopyRows(form_, chosen);
      if (text.empty()) return BlockResult{};
      PutStepsOnClipboard(text);
      return CutRows(form_, chosen);
    });
  });
  connect(mnu_edit_[kEditCopy], &QAction::triggered, this, [this] {
    Act("Copy Steps", [&] {
      const std::string text = CopyRows(form_, ChosenRows());
      if (!text.empty()) PutStepsOnClipboard(text);
    });
  });
  connect(mnu_edit_[kEditPaste], &QAction::triggered, this, [this] {
    ActOnRows("Paste Steps", [&] { return PasteRows(form_, StepsFromClipboard(), ChosenRows()); });
  });
  connect(mnu_edit_[kEditFind], &QAction::triggered, this, [this] { find_bar_->Open(); });
  connect(mnu_edit_[kEditFindNext], &QAction::triggered, this, [this] {
    if (find_bar_->Box()->text().isEmpty()) return find_bar_->Open();
    FindStepNamed(FindFrom::kNext);
  });
  connect(mnu_edit_[kEditFindPrevious], &QAction::triggered, this, [this] {
    if (find_bar_->Box()->text().isEmpty()) return find_bar_->Open();
    FindStepNamed(FindFrom::kPrevious);
  });
}

void MainWindow::BuildFindBar() {
  // Built after the keys are watched: Enter in its box finds the next step
  // instead of moving on, and Ctrl+Z undoes its own typing.
  find_bar_ = new StepFindBar(test_list_->parentWidget());
  list_column_->insertWidget(list_column_->indexOf(test_list_), find_bar_);
  find_bar_->find = [this](FindFrom direction) { FindStepNamed(direction); };
  find_bar_->closed = [this] { test_list_->setFocus(Qt::OtherFocusReason); };
}

void MainWindow::FindStepNamed(FindFrom direction) {
  StepFindResult found;
  Act([&] {
    found = FindStep(form_.set.rows, FromQt(find_bar_->Box()->text()), form_.TestList.list_index,
                     direction);
    if (found.row >= 0) ClickTestListRow(form_, found.row);
  });
  find_bar_->ShowResult(found, direction);
}

RowSelection MainWindow::ChosenRows() const {
  std::vector<RowRange> ranges;
  for (const QItemSelectionRange& range : test_list_->selectionModel()->selection()) {
    ranges.push_back({range.top(), range.height()});
  }
  return MakeRowSelection(std::move(ranges), static_cast<int>(form_.set.rows.size()));
}

void MainWindow::BuildSerialMenu(QMenu* com, QMenu* com_ports) {
  // Each COM port names its device, read when the menu opens: the
  // environment or the stored choice may have changed.
  com_ports->setToolTipsVisible(true);
  connect(com_ports, &QMenu::aboutToShow, this, [this] {
    for (int i = kFirstComPort; i <= kLastComPort; ++i) {
      const QString where =
          QString::fromStdString(DescribeResolution(services_.Ports().Resolve(i)));
      mnu_com_port_[Slot(i)]->setToolTip(where);
      mnu_com_port_[Slot(i)]->setStatusTip(where);
    }
  });
  com->addSeparator();
  mnu_port_devices_ = com->addAction(QStringLiteral("Port De&vices..."));
  connect(mnu_port_devices_, &QAction::triggered, this, [this] {
    const ScriptKind kind =
        form_.command_line == kPlainScriptCommandLine ? ScriptKind::kPlain : ScriptKind::kEncoded;
    ShowPortDevicesDialog(this, services_.Ports(), kind);
  });
}

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  // Narrow margins: on a 1024x768 screen every pixel goes to the step.
  outer->setContentsMargins(6, 4, 6, 2);
  auto* splitter = new ListStepSplitter(Qt::Horizontal, central);
  splitter_ = splitter;
  splitter->setObjectName(QStringLiteral("ListStepSplitter"));
  splitter->setHandleWidth(kSplitterHandleWidth);
  splitter->setChildrenCollapsible(false);
  steps_ = new StepFrames(central);
  steps_->setObjectName(QStringLiteral("StepFrames"));
  // On a small screen the step scrolls; the window never outgrows the
  // screen for it.
  auto* step_scroll = new QScrollArea(splitter);
  step_scroll_ = step_scroll;
  step_scroll->setObjectName(QStringLiteral("StepScroll"));
  step_scroll->setWidgetResizable(true);
  step_scroll->setFrameShape(QFrame::NoFrame);

  // Test set line: name, tester model, network parameters.
  auto* top = new QHBoxLayout;
  test_set_name_ = new QLineEdit(central);
  test_set_name_->setObjectName(QStringLiteral("TestSetName"));
  label_main_[kLabelTestSetName] = new QLabel(central);
  label_main_[kLabelTestSetName]->setBuddy(test_set_name_);
  test_set_ = new QComboBox(central);
  test_set_->setObjectName(QStringLiteral("TestSet"));
  for (std::string_view name : kTesterModelNames) test_set_->addItem(ToQt(name));
  label_main_[kLabelTestSet] = new QLabel(central);
  label_main_[kLabelTestSet]->setBuddy(test_set_);
  top->addWidget(label_main_[kLabelTestSetName]);
  top->addWidget(test_set_name_, 3);
  top->addSpacing(16);
  top->addWidget(label_main_[kLabelTestSet]);
  top->addWidget(test_set_, 1);
  top->addWidget(steps_->BtnSettings(kBtnParameter));
  outer->addLayout(top);
  outer->addWidget(splitter, 1);

  // Left: the test list; right: the step.
  auto* left = new QWidget(splitter);
  auto* left_layout = new QVBoxLayout(left);
  list_column_ = left_layout;
  left_layout->setContentsMargins(0, 0, 0, 0);
  auto* list_view = new TestListView(left);
  test_list_ = list_view;
  test_list_->setObjectName(QStringLiteral("TestList"));
  // A range or rows picked one by one: the list commands act on them all.
  test_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  test_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_model_ = std::make_unique<TestListModel>(form_);
  test_list_->setModel(list_model_.get());
  list_view->on_drop = [this](int before) {
    ActOnRows("Move Test", [&] { return DropRows(form_, ChosenRows(), before); });
  };
  // Delete removes the step only in the list: in a text box it deletes text.
  auto* remove = new QAction(QStringLiteral("&Remove Test"), test_list_);
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  remove->setShortcutContext(Qt::WidgetShortcut);
  test_list_->addAction(remove);
  connect(remove, &QAction::triggered, this, [this] {
    ActOnRows("Remove Test", [&] { return TestCommandOnRows(form_, kTestRemove, ChosenRows()); });
  });
  label_main_[kLabelTestList] = new QLabel(left);
  label_main_[kLabelTestList]->setBuddy(test_list_);
  left_layout->addWidget(label_main_[kLabelTestList]);
  left_layout->addWidget(test_list_, 1);
  left->setMinimumWidth(std::max(kListMinimumWidth, list_view->LeastWidth()));
  splitter->addWidget(left);
  step_scroll->setWidget(steps_);
  splitter->addWidget(step_scroll);
  // A wider window widens the list; the step has the room it needs.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  setCentralWidget(central);
}

void MainWindow::ConnectControls() {
  connect(test_set_name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Act("Edit Test Set Name", [&] { SetTestSetName(form_, FromQt(text)); });
  });
  connect(steps_->TestName(), &QLineEdit::textEdited, this, [this](const QString& text) {
    Act("Edit Step Name", [&] { SetTestName(form_, FromQt(text)); });
  });
  connect(test_set_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    Act("Change Tester Model", [&] { SetTestSetIndex(form_, index); });
  });
  connect(test_list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (rendering_) return;
            Act(kEditStepChange,
                [&] { ClickTestListRow(form_, current.isValid() ? current.row() : -1); });
          });

  auto connect_checks = [this](auto accessor, CheckArray array) {
    for (int i = 0; i < CheckCount(array); ++i) {
      QCheckBox* box = (steps_->*accessor)(i);
      connect(box, &QCheckBox::clicked, this, [this, box, array, i] {
        Act("Edit Step Options", [&] { SetCheck(form_, array, i, box->isChecked() ? 1 : 0); });
      });
    }
  };
  connect_checks(&StepFrames::ChkCall, CheckArray::kCall);
  connect_checks(&StepFrames::ChkRelease, CheckArray::kRelease);
  connect_checks(&StepFrames::ChkMeas, CheckArray::kMeas);
  connect_checks(&StepFrames::ChkBCCH, CheckArray::kBcch);

  auto connect_options = [this](auto accessor, OptionArray array, int first, int count) {
    for (int i = first; i < count; ++i) {
      connect((steps_->*accessor)(i), &QRadioButton::clicked, this, [this, array, i] {
        Act(array == OptionArray::kSystem ? "Change GSM System" : "Edit Step Options",
            [&] { SetOption(form_, array, i, true); });
      });
    }
  };
  connect_options(&StepFrames::OptFail, OptionArray::kFail, 0, kFailCount);
  connect_options(&StepFrames::OptULSlot, OptionArray::kULSlot, 0, kSlotCount);
  connect_options(&StepFrames::OptSystem, OptionArray::kSystem, 1, kLastGsmSystem + 1);

  for (int i = 0; i < kSettingCount; ++i) {
    connect(steps_->TxtSetting(i), &QLineEdit::textEdited, this, [this, i](const QString& text) {
      Guarded([&] {
        form_.TxtSetting[Slot(i)].text = FromQt(text);
        SettingTyped(form_);
      });
      typed_ = true;
      SyncEnabled(mnu_edit_[kEditUndo], true);
    });
  }
  for (int list : {kTchChannels, kTchPowerLevels}) {
    QListWidget* widget = steps_->TCHList(list);
    connect(widget, &QListWidget::itemSelectionChanged, this, [this, widget, list] {
      if (rendering_) return;
      Act(list == kTchChannels ? "Edit TCH Channels" : "Edit TCH Power Levels", [&] {
        for (int row = 0; row < widget->count(); ++row) {
          SetTchSelected(form_, list, row, widget->item(row)->isSelected());
        }
      });
    });
  }
  for (int i = 0; i < kTextButtonSlots; ++i) {
    if (!IsBtnTextIndex(i)) continue;
    connect(steps_->BtnText(i), &QPushButton::clicked, this, [this, i] {
      Act(i == kBtnBer    ? "Edit BER"
          : i == kBtnBler ? "Edit BLER"
                          : "Edit Text",
          [&] { BtnText_Click(form_, i); });
    });
  }
  for (int i = 0; i < kSettingsButtonCount; ++i) {
    connect(steps_->BtnSettings(i), &QPushButton::clicked, this, [this, i] {
      Act(i == kBtnLimits ? "Edit Limits" : "Edit Network Parameters",
          [&] { BtnSettings_Click(form_, i); });
    });
  }
}

void MainWindow::WatchKeys() {
  focus_filter_ = new BoxFocusFilter(this);
  auto* undo_keys = new UndoKeysToWindow(this);
  for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>()) {
    box->installEventFilter(undo_keys);
  }
  // Enter moves on like Tab in every control of the window below the menus
  // (the editor's key rule, TranslateKey).
  if (TranslateKey(kKeyReturn) == kKeyTab) {
    for (QWidget* widget : centralWidget()->findChildren<QWidget*>()) {
      if (widget->focusPolicy() != Qt::NoFocus) focus_filter_->MoveOnWithEnter(widget);
    }
  }
  // Leaving a setting checks it (TxtSetting_LostFocus).
  for (int i = 0; i < kSettingCount; ++i) focus_filter_->CheckOnLeave(steps_->TxtSetting(i), i);
  focus_filter_->leave = [this](int i, QWidget*) {
    if (rendering_) return;
    Act("Edit Step Settings", [&] {
      if (TxtSetting_LostFocus(form_, i) == SettingCheck::kValid) SettingPassedCheck(form_);
    });
  };
}

void MainWindow::BuildProblemsPanel() {
  // Built after the keys are watched: Enter in the panel chooses a problem
  // instead of moving on.
  problems_ = new ProblemsPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, problems_);
  problems_->hide();
  problems_->chosen = [this](std::size_t index) { Act([&] { SelectProblemRow(form_, index); }); };
  problems_->closed = [this] { ClearProblemsSummary(); };
  problems_reader_ = AddRowReader(form_.row_journal, false);
}

void MainWindow::SetTabOrder() {
  const std::vector<QWidget*> steps = steps_->TabOrder();
  QWidget* order[] = {test_set_name_, test_set_, steps_->BtnSettings(kBtnParameter), test_list_,
                      steps.front()};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  setTabOrder(steps.back(), problems_->List());
}

void MainWindow::FitToScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QMargins frame = kAssumedFrame;
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  if (isVisible() && outer != inner) {
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
  }
  // What the content asks for: the step at the least size that shows all
  // of it, with room for a scroll bar, beside a list of a useful width.
  const int scroll_bar =
      step_scroll_->verticalScrollBar()->sizeHint().width() + 2 * step_scroll_->frameWidth();
  const QMargins margins = centralWidget()->layout()->contentsMargins();
  const int spacing = centralWidget()->layout()->spacing();
  // A hidden window's layouts have not yet heard of the controls Render
  // showed or hid: they are measured afresh.
  for (QLayout* layout : steps_->findChildren<QLayout*>()) layout->invalidate();
  const QSize step = steps_->minimumSizeHint();
  const int step_width = step.width() + scroll_bar;
  const QSize want(
      kListWidth + kSplitterHandleWidth + step_width + margins.left() + margins.right(),
      menuBar()->sizeHint().height() + test_set_name_->sizeHint().height() + spacing +
          step.height() + margins.top() + margins.bottom() + statusBar()->sizeHint().height());
  const QSize room(area.width() - frame.left() - frame.right(),
                   area.height() - frame.top() - frame.bottom());
  const QSize size = want.boundedTo(room).expandedTo(minimumSizeHint());
  cut_to_screen_ = size != want;
  resize(size);
  // The step gets the width it needs, the list what is left; a narrow
  // screen narrows the list down to its least width, then the step scrolls.
  const int inside = size.width() - margins.left() - margins.right() - kSplitterHandleWidth;
  const int list_least = splitter_->widget(0)->minimumWidth();
  const int step_part = std::max(0, std::min(step_width, inside - list_least));
  splitter_->setSizes({inside - step_part, step_part});
  move(area.x() + (area.width() - size.width() - frame.left() - frame.right()) / 2,
       area.y() + (area.height() - size.height() - frame.top() - frame.bottom()) / 2);
}

QWidget* MainWindow::FocusTarget(const ControlRef& control) const {
  if (control.name == "TxtSetting" && control.index >= 0 && control.index < kSettingCount) {
    return steps_->TxtSetting(control.index);
  }
  if (control.name == "TestName") return steps_->TestName();
  if (control.name == "TestSetName") return test_set_name_;
  if (control.name == "TestList") return test_list_;
  return nullptr;
}

void MainWindow::Render() {
  rendering_ = true;
  // The desktop marks unsaved changes in the title at the placeholder.
  const QString title = ToQt(form_.caption) + QStringLiteral("[*]");
  if (windowTitle() != title) setWindowTitle(title);
  setWindowModified(form_.set.modified);
  SyncText(test_set_name_, form_.set.name);
  SyncCurrentIndex(test_set_, form_.set.model);
  for (std::size_t i = 0; i < label_main_.size(); ++i) {
    SyncCaption(label_main_[i], form_.LabelMain[i].caption);
  }
  steps_->Render(form_);
  RenderMenus();
  RenderTestList();
  RenderProblems();
  rendering_ = false;
}

void MainWindow::RenderProblems() {
  // The problems follow their steps while rows are inserted and removed
  // after the compile; a new compile's problems are of the rows as they are.
  const bool new_compile = form_.problems.compile_count != problems_->ShownCompile();
  FollowResult followed;
  if (!new_compile) {
    followed =
        FollowRowChanges(form_.problems, PeekRowChanges(form_.row_journal, problems_reader_));
  }
  MarkRowChangesRead(form_.row_journal, problems_reader_);
  const bool was_visible = problems_->isVisible();
  problems_->Render(form_.problems, followed.moved);
  if (!was_visible && problems_->isVisible()) {
    resizeDocks({problems_}, {problems_->ShortHeight()}, Qt::Vertical);
  }
  if (new_compile) {
    problems_summary_ = ToQt(ProblemsSummary(form_.problems));
    statusBar()->showMessage(problems_summary_);
  } else if (followed.replaced || form_.problems.out_of_date) {
    // The summary is of a test set that is no longer there.
    ClearProblemsSummary();
  }
}

void MainWindow::ClearProblemsSummary() {
  if (!problems_summary_.isEmpty() && statusBar()->currentMessage() == problems_summary_) {
    statusBar()->clearMessage();
  }
  problems_summary_.clear();
}

void MainWindow::RenderMenus() {
  SyncCaption(mnu_edit_[kEditUndo], UndoCaption(form_));
  SyncCaption(mnu_edit_[kEditRedo], RedoCaption(form_));
  SyncEnabled(mnu_edit_[kEditUndo], CanUndo(form_) || typed_);
  SyncEnabled(mnu_edit_[kEditRedo], CanRedo(form_));
  static_assert(std::tuple_size_v<decltype(mnu_com_port_)> ==
                std::tuple_size_v<decltype(form_.mnuComPort)>);
  for (std::size_t i = 1; i < mnu_com_port_.size(); ++i) {
    SyncChecked(mnu_com_port_[i], form_.mnuComPort[i].checked);
  }
  for (std::size_t i = 0; i < mnu_baud_rate_.size(); ++i) {
    SyncChecked(mnu_baud_rate_[i], form_.mnuBaudRate[i].checked);
  }
  for (std::size_t i = 0; i < mnu_standard_.size(); ++i) {
    const MenuItem& item = form_.mnuStandard[i];
    SyncCaption(mnu_standard_[i], item.caption);
    SyncVisible(mnu_standard_[i], item.visible);
    SyncEnabled(mnu_standard_[i], item.enabled);
  }
}

void MainWindow::RenderTestList() {
  // The view hears of every change of the current row, so that it repaints
  // the rows concerned; the window's own slot ignores them while rendering_.
  QItemSelectionModel* selection = test_list_->selectionModel();
  const bool rows_moved = list_model_->Sync();
  const int row = form_.TestList.list_index;
  if (row >= 0 && row < list_model_->rowCount()) {
    const QModelIndex index = list_model_->index(row);
    // Rows chosen together stay chosen while the step shown is one of them
    // (or was taken out of them with Ctrl); a change of the rows or another
    // step shown chooses that step alone.
    if (rows_moved || selection->currentIndex() != index || !selection->hasSelection()) {
      selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    test_list_->scrollTo(index);
  } else if (selection->currentIndex().isValid() || selection->hasSelection()) {
    selection->clear();
  }
}

TestListView* MainWindow::TestListWidget() const {
  return static_cast<TestListView*>(test_list_);
}

void MainWindow::PlaceWindow() {
  // Sized to the content and centred, unless the last run's place still
  // lies wholly on a screen: then the user's size and place win.
  FitToScreen();
  if (RestoreWindowPlace(*this, *splitter_)) cut_to_screen_ = false;
}

void MainWindow::RenderRecentFiles() {
  recent_menu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    QAction* action = recent_menu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    connect(action, &QAction::triggered, this, [this, path] {
      bool gone = false;
      Act("Load File", [&] { gone = !LoadRecentFile(form_, FromQt(path)); });
      if (gone) {
        ForgetRecentFile(path);
        RenderRecentFiles();
      }
    });
  }
  recent_menu_->setEnabled(!files.isEmpty());
}

void MainWindow::AfterAction() {
  const std::string& file = form_.set.file_name;
  // Named by a load or a save (not by a load that found no file).
  if (!file.empty() && file != recent_file_ && FileExists(file)) {
    recent_file_ = file;
    // By its full path: a name given on the command line may be relative.
    RememberRecentFile(QFileInfo(ToQt(file)).absoluteFilePath());
    RenderRecentFiles();
  }
  if (!form_.set.modified) recovery_->Discard();
}

void MainWindow::Autosave() {
  Guarded([&] { recovery_->Save(form_); });
}

void MainWindow::OfferLeftWork() {
  RenderRecentFiles();
  std::vector<LeftWork> left = recovery_->FindLeftWork();
  const QByteArray answer = qgetenv("T7366_RECOVERY_ANSWER");
  for (LeftWork& work : left) {
    MessageBoxSpec box;
    box.text = RecoveryQuestion(work.note, FromQt(work.saved.toString(QStringLiteral("HH:mm"))));
    box.buttons = MsgButtons::kYesNo;
    box.icon = MsgIcon::kQuestion;
    box.default_button = MsgResult::kYes;
    MsgResult result;
    if (answer == "yes" || answer == "no") {
      // Answered by the environment (tests of a killed program).
      std::fprintf(stderr, "%s %s\n", box.text.c_str(), answer.constData());
      result = answer == "yes" ? MsgResult::kYes : MsgResult::kNo;
    } else {
      result = services_.ShowMessage(box);
    }
    if (result != MsgResult::kYes) {
      RecoveryFiles::Remove(work);
      continue;
    }
    bool restored = false;
    Act("Restore", [&] {
      if (!AskSaveIfModified(form_, "Restore")) return;
      // Taken over, never removed before this window's copy exists: a kill
      // at any moment leaves the work in the folder.
      if (!recovery_->TakeOver(work)) {
        MessageBoxSpec failed;
        failed.text = "The unsaved changes in " + PathBytes(work.set_path) +
                      " could not be taken over; they are offered again at the next start";
        services_.ShowMessage(failed);
        return;
      }
      restored = RestoreRecoveredSet(form_, PathBytes(work.set_path), work.note);
      if (!restored) recovery_->KeepForNextStart();
    });
    if (!restored) continue;
    // Kept again at once, as this program's own.
    Autosave();
    // One set at a time: the rest are offered at the next start.
    break;
  }
  Act("Restore", [&] { OfferAllInterruptedSaves(form_); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  Act("Quit", [&] { may_close = Form_Unload(form_); });
  if (may_close) {
    SaveWindowPlace(*this, *splitter_);
    recovery_->Discard();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::FitOnceFrameKnown() {
  // The window manager's frame is known only once the window is on the
  // screen: a window that the assumed frame let pass the screen's edge, or
  // that the screen cut short, is fitted again to the real frame, once.
  if (fitted_with_frame_ || !isVisible() || frameGeometry() == geometry()) return;
  fitted_with_frame_ = true;
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  if (cut_to_screen_ || !screen->availableGeometry().contains(frameGeometry())) FitToScreen();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitOnceFrameKnown();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitOnceFrameKnown();
  if (activated_) return;
  activated_ = true;
  QTimer::singleShot(0, this, [this] { Act("About", [&] { Form_Activate(form_); }); });
}

}  // namespace t7366::ui
