#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

#include "editor/command_guard.h"
#include "editor/compile_commands.h"
#include "editor/dialog_inputs.h"
#include "editor/interlocks.h"
#include "editor/menu_commands.h"
#include "editor/option_rules.h"
#include "model/names.h"
#include "model/step_record.h"
#include "ui/dialogs/parameter_dialogs.h"
#include "ui/main/test_list_model.h"
#include "ui/qt_text.h"

namespace t7366::ui {
namespace {

template <typename Widget>
void SetShown(Widget* widget, bool enabled, bool visible) {
  widget->setEnabled(enabled);
  widget->setVisible(visible);
}

QMessageBox::StandardButton QtButton(MsgResult result) {
  switch (result) {
    case MsgResult::kYes:
      return QMessageBox::Yes;
    case MsgResult::kNo:
      return QMessageBox::No;
    case MsgResult::kCancel:
      return QMessageBox::Cancel;
    case MsgResult::kOk:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kCritical:
      return QMessageBox::Critical;
    case MsgIcon::kQuestion:
      return QMessageBox::Question;
    case MsgIcon::kExclamation:
      return QMessageBox::Warning;
    case MsgIcon::kInformation:
      return QMessageBox::Information;
    case MsgIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// Keeps the middle dot and the bullet out of a name box as the user types or
// pastes, with the cursor where it was: the editor drops them from the name
// (SetTestName, SetTestSetName), and the box shows what the editor keeps.
class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    QString kept;
    kept.reserve(input.size());
    int kept_pos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const std::string cp1252 = FromQt(QString(input[i]));
      if (cp1252.size() == 1 && IsRecordSeparator(cp1252[0])) {
        if (i < pos) --kept_pos;
        continue;
      }
      kept += input[i];
    }
    input = kept;
    pos = kept_pos;
    return Acceptable;
  }
};

}  // namespace

QString MessageText(std::string_view cp1252) {
  QString text = ToQt(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

QString QtFileFilter(std::string_view filter) {
  const QStringList parts = ToQt(filter).split(QChar('|'));
  QStringList rows;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    // "*.cfg" also finds "X.CFG" on file systems that tell the cases apart.
    if (pattern != QStringLiteral("*.*") && pattern.toLower() != pattern.toUpper()) {
      pattern = pattern.toLower() + QChar(' ') + pattern.toUpper();
    } else if (pattern == QStringLiteral("*.*")) {
      pattern = QStringLiteral("*");
    }
    QString name = parts[i];
    const qsizetype paren = name.indexOf(QChar('('));
    if (paren > 0) name = name.left(paren).trimmed();
    rows << name + QStringLiteral(" (") + pattern + QChar(')');
  }
  return rows.join(QStringLiteral(";;"));
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form_(MakeMainForm(*this)) {
  setObjectName(QStringLiteral("MainFrm"));
  ConnectCompiler(form_);
  BuildMenus();
  BuildControls();
  resize(1280, 720);
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  while (busy_depth_ > 0) SetBusyCursor(false);
}

void MainWindow::Start(const std::string& command_line, const std::string& start_directory) {
  // Centre the window on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  const QChar point = QLocale::system().decimalPoint().front();
  form_.decimal_separator = point == QChar(',') ? ',' : '.';
  Act([&] { Form_Load(form_, command_line, start_directory); });
}

template <typename Handler>
void MainWindow::Guarded(Handler&& handler) {
  // Nothing may leave a slot by an exception: it would end the program.
  if (!RunHandler(form_, std::forward<Handler>(handler))) EndStoppedHandler();
}

template <typename Handler>
void MainWindow::Act(Handler&& handler) {
  Guarded([&] {
    handler();
    Render();
  });
}

void MainWindow::EndStoppedHandler() {
  while (busy_depth_ > 0) SetBusyCursor(false);
  rendering_ = false;
  RunUnlessOutOfMemory([this] { Render(); }, [this] { rendering_ = false; });
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  const std::pair<int, const char*> file_items[] = {
      {0, "&New"}, {1, "&Load File"}, {2, "&Add File"}, {3, "&Save File"},   {4, "Save File &As"},
      {5, "-"},    {6, "&Print"},     {7, "-"},         {9, "&Quit Program"}};
  for (const auto& [index, caption] : file_items) {
    if (std::string_view(caption) == "-") {
      file->addSeparator();
      continue;
    }
    QAction* action = file->addAction(QString::fromUtf8(caption));
    mnu_file_[static_cast<std::size_t>(index)] = action;
    connect(action, &QAction::triggered, this,
            [this, i = index] { Act([&] { mnuFile_Click(form_, i); }); });
  }

  QMenu* tests = menuBar()->addMenu(QStringLiteral("&Tests"));
  const std::pair<int, const char*> test_items[] = {{1, "&Add Test"},
                                                    {2, "&Copy Test"},
                                                    {3, "&Remove Test"},
                                                    {4, "C&lear Testlist"},
                                                    {6, "-"},
                                                    {7, "CA&BLE Test Header"},
                                                    {8, "A&IR Test Header"},
                                                    {9, "C&OUPLER Test Header"},
                                                    {10, "-"},
                                                    {11, "Move Test &Up"},
                                                    {12, "Move Test &Down"}};
  for (const auto& [index, caption] : test_items) {
    if (std::string_view(caption) == "-") {
      tests->addSeparator();
      continue;
    }
    QAction* action = tests->addAction(QString::fromUtf8(caption));
    mnu_test_[static_cast<std::size_t>(index)] = action;
    connect(action, &QAction::triggered, this,
            [this, i = index] { Act([&] { mnuTest_Click(form_, i); }); });
  }

  QMenu* com = menuBar()->addMenu(QStringLiteral("&Communication"));
  mnu_com_[1] = com->addAction(QStringLiteral("&Download"));
  mnu_com_[2] = com->addAction(QStringLiteral("&Comm-Window"));
  for (int i : {1, 2}) {
    connect(mnu_com_[static_cast<std::size_t>(i)], &QAction::triggered, this,
            [this, i] { Act([&] { mnuCom_Click(form_, i); }); });
  }
  com->addSeparator();
  QMenu* ports = com->addMenu(QStringLiteral("COM &Port "));
  for (int i = 1; i <= 4; ++i) {
    QAction* action = ports->addAction(ToQt(form_.mnuComPort[static_cast<std::size_t>(i)].caption));
    action->setCheckable(true);
    mnu_com_port_[static_cast<std::size_t>(i)] = action;
    connect(action, &QAction::triggered, this,
            [this, i] { Act([&] { mnuComPort_Click(form_, i); }); });
  }
  QMenu* bauds = com->addMenu(QStringLiteral("&Baud Rate"));
  for (int i = 0; i <= 3; ++i) {
    QAction* action =
        bauds->addAction(ToQt(form_.mnuBaudRate[static_cast<std::size_t>(i)].caption));
    action->setCheckable(true);
    mnu_baud_rate_[static_cast<std::size_t>(i)] = action;
    connect(action, &QAction::triggered, this,
            [this, i] { Act([&] { mnuBaudRate_Click(form_, i); }); });
  }

  QMenu* standard = menuBar()->addMenu(QStringLiteral("&Standard Tests"));
  for (int i = 0; i < static_cast<int>(mnu_standard_.size()); ++i) {
    QAction* action = standard->addAction(QString());
    mnu_standard_[static_cast<std::size_t>(i)] = action;
    connect(action, &QAction::triggered, this,
            [this, i] { Act([&] { mnuStandard_Click(form_, i); }); });
  }

  QAction* about = menuBar()->addAction(QStringLiteral("&About"));
  connect(about, &QAction::triggered, this, [this] { Act([&] { mnu_Click(form_, 5); }); });
}

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);

  // Test set line: name, tester model, network parameters.
  auto* top = new QHBoxLayout;
  test_set_name_ = new QLineEdit(central);
  test_set_name_->setObjectName(QStringLiteral("TestSetName"));
  test_set_name_->setValidator(new NameValidator(test_set_name_));
  label_main_[0] = new QLabel(central);
  label_main_[0]->setBuddy(test_set_name_);
  test_set_ = new QComboBox(central);
  test_set_->setObjectName(QStringLiteral("TestSet"));
  for (std::string_view name : kTesterModelNames) test_set_->addItem(ToQt(name));
  label_main_[2] = new QLabel(central);
  label_main_[2]->setBuddy(test_set_);
  btn_settings_[1] = new QPushButton(central);
  top->addWidget(label_main_[0]);
  top->addWidget(test_set_name_, 3);
  top->addSpacing(16);
  top->addWidget(label_main_[2]);
  top->addWidget(test_set_, 1);
  top->addWidget(btn_settings_[1]);
  outer->addLayout(top);

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  outer->addWidget(splitter, 1);

  // Left: the test list.
  auto* left = new QWidget(splitter);
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  test_list_ = new QListView(left);
  test_list_->setObjectName(QStringLiteral("TestList"));
  test_list_->setUniformItemSizes(true);
  test_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  test_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_model_ = new TestListModel(form_.set.rows, this);
  test_list_->setModel(list_model_);
  label_main_[1] = new QLabel(left);
  label_main_[1]->setBuddy(test_list_);
  left_layout->addWidget(label_main_[1]);
  left_layout->addWidget(test_list_, 1);
  left->setMinimumWidth(300);

  // Right: the step.
  auto* right = new QWidget(splitter);
  auto* grid = new QGridLayout(right);
  grid->setContentsMargins(0, 0, 0, 0);
  test_name_ = new QLineEdit(right);
  test_name_->setObjectName(QStringLiteral("TestName"));
  test_name_->setValidator(new NameValidator(test_name_));
  label_[0] = new QLabel(right);
  label_[0]->setBuddy(test_name_);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(label_[0]);
  name_row->addWidget(test_name_, 1);
  grid->addLayout(name_row, 0, 0, 1, 3);

  for (std::size_t i = 0; i < frame_.size(); ++i) frame_[i] = new QGroupBox(right);
  auto make_check = [](QWidget* parent, QCheckBox*& slot) {
    slot = new QCheckBox(parent);
    return slot;
  };
  auto make_button = [](QWidget* parent, QPushButton*& slot) {
    slot = new QPushButton(parent);
    slot->setAutoDefault(false);
    return slot;
  };

  // Connect (Frame 5).
  {
    auto* layout = new QGridLayout(frame_[5]);
    for (int i = 0; i < 10; ++i) {
      layout->addWidget(make_check(frame_[5], chk_call_[static_cast<std::size_t>(i)]), i, 0);
    }
    layout->addWidget(make_button(frame_[5], btn_text_[1]), 10, 0, Qt::AlignLeft);
    layout->setRowStretch(11, 1);
  }
  // Disconnect (Frame 1).
  {
    auto* layout = new QVBoxLayout(frame_[1]);
    for (int i = 0; i < 3; ++i)
      layout->addWidget(make_check(frame_[1], chk_release_[static_cast<std::size_t>(i)]));
    layout->addWidget(make_button(frame_[1], btn_text_[2]), 0, Qt::AlignLeft);
    layout->addStretch(1);
  }
  // Measurements (Frame 3).
  {
    auto* layout = new QGridLayout(frame_[3]);
    int row = 0;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8}) {
      layout->addWidget(make_check(frame_[3], chk_meas_[static_cast<std::size_t>(i)]), row++, 0, 1,
                        2);
    }
    layout->addWidget(make_check(frame_[3], chk_meas_[9]), row, 0);
    layout->addWidget(make_button(frame_[3], btn_text_[0]), row++, 1);
    for (int i : {0, 13, 14}) {
      layout->addWidget(make_check(frame_[3], chk_meas_[static_cast<std::size_t>(i)]), row++, 0);
    }
    layout->addWidget(make_button(frame_[3], btn_text_[3]), row - 3, 1);
    layout->addWidget(make_check(frame_[3], chk_meas_[15]), row, 0);
    auto* ta = new QHBoxLayout;
    txt_setting_[5] = new QLineEdit(frame_[3]);
    txt_setting_[5]->setMaximumWidth(60);
    label_[11] = new QLabel(frame_[3]);
    ta->addWidget(txt_setting_[5]);
    ta->addWidget(label_[11]);
    layout->addLayout(ta, row++, 1);
    layout->addWidget(make_check(frame_[3], chk_meas_[16]), row, 0);
    layout->addWidget(make_button(frame_[3], btn_text_[4]), row++, 1);
    layout->addWidget(make_check(frame_[3], chk_meas_[17]), row++, 0);
    for (int i = 0; i < 2; ++i) {
      opt_ul_slot_[static_cast<std::size_t>(i)] = new QRadioButton(frame_[3]);
      opt_ul_slot_[static_cast<std::size_t>(i)]->setAutoExclusive(false);
      layout->addWidget(opt_ul_slot_[static_cast<std::size_t>(i)], row, i);
    }
    ++row;
    layout->addWidget(make_button(frame_[3], btn_settings_[0]), row++, 0, Qt::AlignLeft);
    layout->setRowStretch(row, 1);
  }
  // User Queries (Frame 6).
  {
    auto* layout = new QGridLayout(frame_[6]);
    layout->addWidget(make_check(frame_[6], chk_meas_[10]), 0, 0);
    layout->addWidget(make_button(frame_[6], btn_text_[6]), 0, 1);
    layout->addWidget(make_check(frame_[6], chk_meas_[11]), 1, 0);
    layout->addWidget(make_button(frame_[6], btn_text_[8]), 1, 1);
    layout->addWidget(make_check(frame_[6], chk_meas_[12]), 2, 0);
    layout->setRowStretch(3, 1);
  }
  // On Fail Goto (Frame 4).
  {
    auto* layout = new QVBoxLayout(frame_[4]);
    for (int i = 0; i < 3; ++i) {
      opt_fail_[static_cast<std::size_t>(i)] = new QRadioButton(frame_[4]);
      opt_fail_[static_cast<std::size_t>(i)]->setAutoExclusive(false);
      layout->addWidget(opt_fail_[static_cast<std::size_t>(i)]);
    }
    layout->addStretch(1);
  }
  // Settings (Frame 2).
  {
    auto* layout = new QGridLayout(frame_[2]);
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) {
      txt_setting_[static_cast<std::size_t>(i)] = new QLineEdit(frame_[2]);
    }
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8})
      label_[static_cast<std::size_t>(i)] = new QLabel(frame_[2]);
    label_[1]->setBuddy(txt_setting_[0]);
    layout->addWidget(label_[1], 0, 0);
    layout->addWidget(txt_setting_[0], 0, 1);
    layout->addWidget(label_[2], 0, 2);
    layout->addWidget(label_[4], 1, 0);
    layout->addWidget(txt_setting_[2], 1, 1);
    layout->addWidget(label_[6], 2, 0);
    layout->addWidget(txt_setting_[7], 2, 1);
    layout->addWidget(label_[3], 3, 0);
    layout->addWidget(txt_setting_[8], 3, 1);
    layout->addWidget(label_[5], 3, 2);
    for (int i : {3, 4}) {
      auto* list = new QListWidget(frame_[2]);
      list->setSelectionMode(QAbstractItemView::MultiSelection);
      list->setObjectName(QStringLiteral("TCHList%1").arg(i));
      tch_list_[static_cast<std::size_t>(i)] = list;
    }
    layout->addWidget(label_[7], 4, 0);
    layout->addWidget(label_[8], 4, 1, 1, 2);
    layout->addWidget(tch_list_[3], 5, 0);
    layout->addWidget(tch_list_[4], 5, 1, 1, 2);
    layout->setRowStretch(5, 1);
    // Settings 1, 3, 4 and 6 are storage only and never shown.
    for (int i : {1, 3, 4, 6}) txt_setting_[static_cast<std::size_t>(i)]->hide();
    for (int i : {0, 2, 7, 8}) txt_setting_[static_cast<std::size_t>(i)]->setMaximumWidth(90);
    layout->setColumnStretch(3, 1);
  }
  // GSM System (Frame 0).
  {
    auto* layout = new QGridLayout(frame_[0]);
    for (int i = 1; i <= 8; ++i) {
      opt_system_[static_cast<std::size_t>(i)] = new QRadioButton(frame_[0]);
      opt_system_[static_cast<std::size_t>(i)]->setAutoExclusive(false);
      layout->addWidget(opt_system_[static_cast<std::size_t>(i)], (i - 1) % 4, (i - 1) / 4);
    }
  }
  // Select BCCH (Frame 7).
  {
    auto* layout = new QGridLayout(frame_[7]);
    for (int i = 0; i < 4; ++i) {
      layout->addWidget(make_check(frame_[7], chk_bcch_[static_cast<std::size_t>(i)]), i / 2,
                        i % 2);
    }
  }

  // Column 0: connect, BCCH, GSM system; column 1: measurements, settings;
  // column 2: disconnect, fail action, user queries.
  auto* col0 = new QVBoxLayout;
  col0->addWidget(frame_[5]);
  col0->addWidget(frame_[7]);
  col0->addWidget(frame_[0]);
  col0->addStretch(1);
  auto* col1 = new QVBoxLayout;
  col1->addWidget(frame_[3]);
  col1->addStretch(1);
  auto* col2 = new QVBoxLayout;
  col2->addWidget(frame_[1]);
  col2->addWidget(frame_[4]);
  col2->addWidget(frame_[6]);
  col2->addWidget(frame_[2], 1);
  grid->addLayout(col0, 1, 0);
  grid->addLayout(col1, 1, 1);
  grid->addLayout(col2, 1, 2);
  grid->setRowStretch(1, 1);
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  setCentralWidget(central);

  // User actions go to the form's handlers.
  connect(test_set_name_, &QLineEdit::textEdited, this,
          [this](const QString& text) { Act([&] { SetTestSetName(form_, FromQt(text)); }); });
  connect(test_name_, &QLineEdit::textEdited, this,
          [this](const QString& text) { Act([&] { SetTestName(form_, FromQt(text)); }); });
  connect(test_set_, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { Act([&] { SetTestSetIndex(form_, index); }); });
  connect(test_list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (rendering_) return;
            Act([&] { ClickTestListRow(form_, current.isValid() ? current.row() : -1); });
          });
  auto connect_check = [this](QCheckBox* box, CheckArray array, int i) {
    connect(box, &QCheckBox::clicked, this, [this, box, array, i] {
      Act([&] { SetCheck(form_, array, i, box->isChecked() ? 1 : 0); });
    });
  };
  for (int i = 0; i < 10; ++i)
    connect_check(chk_call_[static_cast<std::size_t>(i)], CheckArray::kCall, i);
  for (int i = 0; i < 3; ++i)
    connect_check(chk_release_[static_cast<std::size_t>(i)], CheckArray::kRelease, i);
  for (int i = 0; i < 18; ++i)
    connect_check(chk_meas_[static_cast<std::size_t>(i)], CheckArray::kMeas, i);
  for (int i = 0; i < 4; ++i)
    connect_check(chk_bcch_[static_cast<std::size_t>(i)], CheckArray::kBcch, i);
  auto connect_option = [this](QRadioButton* button, OptionArray array, int i) {
    connect(button, &QRadioButton::clicked, this,
            [this, array, i] { Act([&] { SetOption(form_, array, i, true); }); });
  };
  for (int i = 0; i < 3; ++i)
    connect_option(opt_fail_[static_cast<std::size_t>(i)], OptionArray::kFail, i);
  for (int i = 0; i < 2; ++i)
    connect_option(opt_ul_slot_[static_cast<std::size_t>(i)], OptionArray::kULSlot, i);
  for (int i = 1; i <= 8; ++i)
    connect_option(opt_system_[static_cast<std::size_t>(i)], OptionArray::kSystem, i);
  for (int i = 0; i < 9; ++i) {
    QLineEdit* box = txt_setting_[static_cast<std::size_t>(i)];
    box->setObjectName(QStringLiteral("TxtSetting%1").arg(i));
    connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      Guarded([&] { form_.TxtSetting[static_cast<std::size_t>(i)].text = FromQt(text); });
    });
    // Leaving the box is seen by the window's application-wide event filter;
    // a filter on the box as well would run the check twice.
  }
  for (int list : {3, 4}) {
    QListWidget* widget = tch_list_[static_cast<std::size_t>(list)];
    connect(widget, &QListWidget::itemSelectionChanged, this, [this, widget, list] {
      if (rendering_) return;
      Act([&] {
        for (int row = 0; row < widget->count(); ++row) {
          SetTchSelected(form_, list, row, widget->item(row)->isSelected());
        }
      });
    });
  }
  for (int i = 0; i < static_cast<int>(btn_text_.size()); ++i) {
    if (btn_text_[static_cast<std::size_t>(i)] == nullptr) continue;
    connect(btn_text_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Act([&] { BtnText_Click(form_, i); }); });
  }
  for (int i = 0; i < 2; ++i) {
    connect(btn_settings_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Act([&] { BtnSettings_Click(form_, i); }); });
  }
}

void MainWindow::Render() {
  rendering_ = true;
  const QSignalBlocker block_list(test_list_->selectionModel());
  setWindowTitle(ToQt(form_.caption));

  auto text = [](QLineEdit* edit, const std::string& cp1252) {
    const QString wanted = ToQt(cp1252);
    if (edit->text() != wanted) {
      const QSignalBlocker block(edit);
      edit->setText(wanted);
    }
  };
  text(test_set_name_, form_.set.name);
  {
    const QSignalBlocker block(test_set_);
    test_set_->setCurrentIndex(form_.set.model);
  }
  text(test_name_, form_.TestName.text);
  SetShown(test_name_, form_.TestName.enabled, form_.TestName.visible);

  auto checks = [](auto& widgets, const auto& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      QCheckBox* box = widgets[i];
      const QSignalBlocker block(box);
      box->setText(ToQt(boxes[i].caption));
      box->setChecked(boxes[i].value != 0);
      SetShown(box, boxes[i].enabled, boxes[i].visible);
    }
  };
  checks(chk_call_, form_.ChkCall);
  checks(chk_release_, form_.ChkRelease);
  checks(chk_meas_, form_.ChkMeas);
  checks(chk_bcch_, form_.ChkBCCH);
  auto options = [](auto& widgets, const auto& buttons, std::size_t first) {
    for (std::size_t i = first; i < buttons.size(); ++i) {
      QRadioButton* button = widgets[i];
      const QSignalBlocker block(button);
      button->setText(ToQt(buttons[i].caption));
      button->setChecked(buttons[i].value);
      SetShown(button, buttons[i].enabled, buttons[i].visible);
    }
  };
  options(opt_fail_, form_.OptFail, 0);
  options(opt_ul_slot_, form_.OptULSlot, 0);
  options(opt_system_, form_.OptSystem, 1);

  for (std::size_t i = 0; i < txt_setting_.size(); ++i) {
    text(txt_setting_[i], form_.TxtSetting[i].text);
    if (i == 1 || i == 3 || i == 4 || i == 6) {
      txt_setting_[i]->setEnabled(form_.TxtSetting[i].enabled);
      continue;
    }
    SetShown(txt_setting_[i], form_.TxtSetting[i].enabled, form_.TxtSetting[i].visible);
  }
  for (int list : {3, 4}) {
    QListWidget* widget = tch_list_[static_cast<std::size_t>(list)];
    const MultiList& data = form_.TCHList[static_cast<std::size_t>(list)];
    const QSignalBlocker block(widget);
    bool same = widget->count() == static_cast<int>(data.items.size());
    for (int row = 0; same && row < widget->count(); ++row) {
      same = widget->item(row)->text() == ToQt(data.items[static_cast<std::size_t>(row)]);
    }
    if (!same) {
      widget->clear();
      for (const std::string& item : data.items) widget->addItem(ToQt(item));
    }
    for (int row = 0; row < widget->count(); ++row) {
      const bool selected = static_cast<std::size_t>(row) < data.selected.size() &&
                            data.selected[static_cast<std::size_t>(row)] != 0;
      widget->item(row)->setSelected(selected);
    }
    widget->setEnabled(data.enabled);
  }
  for (std::size_t i = 0; i < btn_text_.size(); ++i) {
    if (btn_text_[i] == nullptr) continue;
    btn_text_[i]->setText(ToQt(form_.BtnText[i].caption));
    SetShown(btn_text_[i], form_.BtnText[i].enabled, form_.BtnText[i].visible);
  }
  for (std::size_t i = 0; i < btn_settings_.size(); ++i) {
    btn_settings_[i]->setText(ToQt(form_.BtnSettings[i].caption));
    SetShown(btn_settings_[i], form_.BtnSettings[i].enabled, form_.BtnSettings[i].visible);
  }
  for (std::size_t i = 0; i < frame_.size(); ++i) {
    frame_[i]->setTitle(ToQt(form_.Frame[i].caption));
    frame_[i]->setEnabled(form_.Frame[i].enabled);
  }
  frame_[7]->setVisible(form_.Frame[7].visible);
  for (std::size_t i = 0; i < label_.size(); ++i) {
    if (label_[i] == nullptr) continue;
    label_[i]->setText(ToQt(form_.Label[i].caption));
    SetShown(label_[i], form_.Label[i].enabled, form_.Label[i].visible);
  }
  for (std::size_t i = 0; i < label_main_.size(); ++i) {
    label_main_[i]->setText(ToQt(form_.LabelMain[i].caption));
  }

  for (int i = 1; i <= 4; ++i) {
    mnu_com_port_[static_cast<std::size_t>(i)]->setChecked(
        form_.mnuComPort[static_cast<std::size_t>(i)].checked);
  }
  for (int i = 0; i <= 3; ++i) {
    mnu_baud_rate_[static_cast<std::size_t>(i)]->setChecked(
        form_.mnuBaudRate[static_cast<std::size_t>(i)].checked);
  }
  RenderStandardMenu();

  list_model_->Refresh();
  const int row = form_.TestList.list_index;
  if (row >= 0 && row < list_model_->rowCount()) {
    const QModelIndex index = list_model_->index(row);
    test_list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    test_list_->scrollTo(index);
  } else {
    test_list_->selectionModel()->clear();
  }
  rendering_ = false;
}

void MainWindow::RenderStandardMenu() {
  for (std::size_t i = 0; i < mnu_standard_.size(); ++i) {
    const MenuItem& item = form_.mnuStandard[i];
    mnu_standard_[i]->setText(ToQt(item.caption));
    mnu_standard_[i]->setVisible(item.visible);
    mnu_standard_[i]->setEnabled(item.enabled);
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Enter moves the focus on like Tab in every control of this window.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget != nullptr &&
        widget->window() == this && TranslateKey(kKeyReturn) == kKeyTab) {
      focusNextChild();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && !rendering_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or menu taking the focus is not the user leaving the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int i = 0; i < 9; ++i) {
        if (watched == txt_setting_[static_cast<std::size_t>(i)]) {
          Act([&] { TxtSetting_LostFocus(form_, i); });
          break;
        }
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  Act([&] { may_close = Form_Unload(form_); });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (activated_) return;
  activated_ = true;
  QTimer::singleShot(0, this, [this] { Act([&] { Form_Activate(form_); }); });
}

MsgResult MainWindow::ShowMessage(const MessageBoxSpec& message) {
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (message.buttons == MsgButtons::kYesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  if (message.buttons == MsgButtons::kYesNoCancel) {
    buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  const QString title = message.title.empty() ? ToQt(kProgramTitle) : ToQt(message.title);
  QMessageBox box(QtIcon(message.icon), title, MessageText(message.text), buttons, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setDefaultButton(QtButton(message.default_button));
  // The busy cursor must not hide the arrow over a question.
  const bool busy = busy_depth_ > 0;
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int answer = box.exec();
  if (busy) QGuiApplication::restoreOverrideCursor();
  switch (answer) {
    case QMessageBox::Yes:
      return MsgResult::kYes;
    case QMessageBox::No:
      return MsgResult::kNo;
    case QMessageBox::Cancel:
      return MsgResult::kCancel;
    default:
      return message.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kCancel;
  }
}

std::optional<std::string> MainWindow::ChooseFile(const FileDialogSpec& dialog) {
  const QString title = ToQt(dialog.title);
  const QString filter = QtFileFilter(dialog.filter);
  const QString initial = ToQt(dialog.initial_name);
  // The editor asks its own overwrite question.
  const QString path = dialog.for_save
                           ? QFileDialog::getSaveFileName(this, title, initial, filter, nullptr,
                                                          QFileDialog::DontConfirmOverwrite)
                           : QFileDialog::getOpenFileName(this, title, initial, filter);
  if (path.isEmpty()) return std::nullopt;
  return FromQt(path);
}

bool MainWindow::StartViewer(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

void MainWindow::SetBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_depth_;
  } else if (busy_depth_ > 0) {
    QGuiApplication::restoreOverrideCursor();
    --busy_depth_;
  }
}

void MainWindow::FocusControl(const ControlRef& control) {
  QWidget* widget = nullptr;
  if (control.name == "TxtSetting" && control.index >= 0 && control.index < 9) {
    widget = txt_setting_[static_cast<std::size_t>(control.index)];
  } else if (control.name == "TestName") {
    widget = test_name_;
  } else if (control.name == "TestSetName") {
    widget = test_set_name_;
  } else if (control.name == "TestList") {
    widget = test_list_;
  }
  if (widget == nullptr) return;
  // After the focus change that is running now has finished.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

void MainWindow::OpenLimitsDialog() {
  ShowLimitsDialog(this, LimitsInputs(form_), form_.CurrentStepTexts);
}

void MainWindow::OpenNetworkParameterDialog() {
  ShowNetworkDialog(this, form_.set.mcc, form_.set.mnc);
}

void MainWindow::OpenTextDialog() {
  ShowTextDialog(this, TextInputs(form_), form_.CurrentStepTexts);
}

void MainWindow::OpenBerDialog() {
  ShowBerDialog(this, BerInputs(form_), form_.CurrentStepTexts);
}

void MainWindow::StartDownload(const std::string& script_path, int com_port, int baud_rate) {
  MessageBoxSpec box;
  box.text = "The script file is ready for the tester:\r" + script_path + "\r\rPort COM" +
             std::to_string(com_port) + ", " + std::to_string(baud_rate) +
             " baud.\rThis version has no serial download: send the file with the "
             "tester's own transfer tool.";
  box.icon = MsgIcon::kInformation;
  ShowMessage(box);
}

void MainWindow::OpenCommWindow() {
  MessageBoxSpec box;
  box.text = "This version has no communication window.";
  box.icon = MsgIcon::kInformation;
  ShowMessage(box);
}

void MainWindow::CloseMainWindow() {
  QTimer::singleShot(0, this, [this] { close(); });
}

}  // namespace t7366::ui
