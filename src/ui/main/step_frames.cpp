#include "ui/main/step_frames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/common/qt_text.h"
#include "ui/common/widget_sync.h"
#include "ui/main/name_validator.h"

namespace t7366::ui {
namespace {

QCheckBox* MakeCheck(QWidget* parent, QCheckBox*& slot) {
  slot = new QCheckBox(parent);
  return slot;
}

QPushButton* MakeButton(QWidget* parent, QPushButton*& slot) {
  slot = new QPushButton(parent);
  slot->setAutoDefault(false);
  return slot;
}

QRadioButton* MakeOption(QWidget* parent, QRadioButton*& slot) {
  // The form decides which option is selected, not the toolkit.
  slot = new QRadioButton(parent);
  slot->setAutoExclusive(false);
  return slot;
}

bool IsChecked(const CheckBox& box) {
  return box.value != 0;
}
bool IsChecked(const OptionButton& button) {
  return button.value;
}

template <typename Widgets, typename Controls>
void SyncChecks(const Widgets& widgets, const Controls& boxes) {
  static_assert(std::tuple_size_v<Widgets> == std::tuple_size_v<Controls>);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    QAbstractButton* box = widgets[i];
    if (box == nullptr) continue;
    SyncCaption(box, boxes[i].caption);
    SyncChecked(box, IsChecked(boxes[i]));
    SyncEnabled(box, boxes[i].enabled);
    SyncVisible(box, boxes[i].visible);
  }
}

template <typename Widgets, typename Controls>
void SyncStatics(const Widgets& widgets, const Controls& controls) {
  static_assert(std::tuple_size_v<Widgets> == std::tuple_size_v<Controls>);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (widgets[i] == nullptr) continue;
    SyncCaption(widgets[i], controls[i].caption);
    SyncEnabled(widgets[i], controls[i].enabled);
    SyncVisible(widgets[i], controls[i].visible);
  }
}

}  // namespace

StepFrames::StepFrames(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  test_name_ = new QLineEdit(this);
  test_name_->setObjectName(QStringLiteral("TestName"));
  test_name_->setValidator(new NameValidator(test_name_));
  label_[kLabelTestName] = new QLabel(this);
  label_[kLabelTestName]->setBuddy(test_name_);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(label_[kLabelTestName]);
  name_row->addWidget(test_name_, 1);
  grid->addLayout(name_row, 0, 0, 1, 3);

  for (QGroupBox*& frame : frame_) frame = new QGroupBox(this);
  MakeButton(this, btn_settings_[kBtnParameter]);
  BuildConnect();
  BuildDisconnect();
  BuildMeasurements();
  BuildUserQueries();
  BuildOnFail();
  BuildSettings();
  BuildGsmSystem();
  BuildSelectBcch();

  // Column 0: connect, BCCH, GSM system; column 1: measurements; column 2:
  // disconnect, fail action, user queries, settings.
  auto* col0 = new QVBoxLayout;
  col0->addWidget(frame_[kFrameConnect]);
  col0->addWidget(frame_[kFrameSelectBcch]);
  col0->addWidget(frame_[kFrameGsmSystem]);
  col0->addStretch(1);
  auto* col1 = new QVBoxLayout;
  col1->addWidget(frame_[kFrameMeasurements]);
  col1->addStretch(1);
  auto* col2 = new QVBoxLayout;
  col2->addWidget(frame_[kFrameDisconnect]);
  col2->addWidget(frame_[kFrameOnFail]);
  col2->addWidget(frame_[kFrameUserQueries]);
  col2->addWidget(frame_[kFrameSettings], 1);
  grid->addLayout(col0, 1, 0);
  grid->addLayout(col1, 1, 1);
  grid->addLayout(col2, 1, 2);
  grid->setRowStretch(1, 1);
}

void StepFrames::BuildConnect() {
  QGroupBox* frame = frame_[kFrameConnect];
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < kCallCount; ++i)
    layout->addWidget(MakeCheck(frame, chk_call_[Slot(i)]), i, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnConnectText]), kCallCount, 0, Qt::AlignLeft);
  layout->setRowStretch(kCallCount + 1, 1);
}

void StepFrames::BuildDisconnect() {
  QGroupBox* frame = frame_[kFrameDisconnect];
  auto* layout = new QVBoxLayout(frame);
  for (QCheckBox*& box : chk_release_) layout->addWidget(MakeCheck(frame, box));
  layout->addWidget(MakeButton(frame, btn_text_[kBtnReleaseText]), 0, Qt::AlignLeft);
  layout->addStretch(1);
}

void StepFrames::BuildMeasurements() {
  QGroupBox* frame = frame_[kFrameMeasurements];
  auto* layout = new QGridLayout(frame);
  int row = 0;
  for (int i : {kPowerLevel, kRmsVector, kPeakVector, kFrequency, kBurstLen, kRxLevel, kRxQual,
                kPowerTimeTemplate}) {
    layout->addWidget(MakeCheck(frame, chk_meas_[Slot(i)]), row++, 0, 1, 2);
  }
  layout->addWidget(MakeCheck(frame, chk_meas_[kBerFer]), row, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnBer]), row++, 1);
  for (int i : {kAudioLoop, kAudioLoopFr, kAudioLoopEfr}) {
    layout->addWidget(MakeCheck(frame, chk_meas_[Slot(i)]), row++, 0);
  }
  layout->addWidget(MakeButton(frame, btn_text_[kBtnAudioText]), row - 3, 1);
  layout->addWidget(MakeCheck(frame, chk_meas_[kTimingAdvance]), row, 0);
  auto* timing_advance = new QHBoxLayout;
  txt_setting_[kTimingAdvanceBits] = new QLineEdit(frame);
  txt_setting_[kTimingAdvanceBits]->setMaximumWidth(60);
  label_[kLabelBits] = new QLabel(frame);
  timing_advance->addWidget(txt_setting_[kTimingAdvanceBits]);
  timing_advance->addWidget(label_[kLabelBits]);
  layout->addLayout(timing_advance, row++, 1);
  layout->addWidget(MakeCheck(frame, chk_meas_[kBlerUsf]), row, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnBler]), row++, 1);
  layout->addWidget(MakeCheck(frame, chk_meas_[kBlerBcs]), row++, 0);
  for (int i = 0; i < kSlotCount; ++i) {
    layout->addWidget(MakeOption(frame, opt_ul_slot_[Slot(i)]), row, i);
  }
  ++row;
  layout->addWidget(MakeButton(frame, btn_settings_[kBtnLimits]), row++, 0, Qt::AlignLeft);
  layout->setRowStretch(row, 1);
}

void StepFrames::BuildUserQueries() {
  QGroupBox* frame = frame_[kFrameUserQueries];
  auto* layout = new QGridLayout(frame);
  layout->addWidget(MakeCheck(frame, chk_meas_[kQuestionBox]), 0, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnQuestionText]), 0, 1);
  layout->addWidget(MakeCheck(frame, chk_meas_[kInputBox]), 1, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnInputText]), 1, 1);
  layout->addWidget(MakeCheck(frame, chk_meas_[kInfo]), 2, 0);
  layout->setRowStretch(3, 1);
}

void StepFrames::BuildOnFail() {
  QGroupBox* frame = frame_[kFrameOnFail];
  auto* layout = new QVBoxLayout(frame);
  for (QRadioButton*& option : opt_fail_) layout->addWidget(MakeOption(frame, option));
  layout->addStretch(1);
}

void StepFrames::BuildSettings() {
  QGroupBox* frame = frame_[kFrameSettings];
  auto* layout = new QGridLayout(frame);
  // The timing advance sits in the measurements; the storage-only settings
  // get boxes too, which their visible flags keep hidden.
  for (int i = 0; i < kSettingCount; ++i) {
    if (i != kTimingAdvanceBits) txt_setting_[Slot(i)] = new QLineEdit(frame);
  }
  for (int i : {kLabelRfLevel, kLabelDbm, kLabelWait, kLabelBcchPowerLevel, kLabelSec,
                kLabelRepeatFactor, kLabelTchChannels, kLabelTchPowerLevels}) {
    label_[Slot(i)] = new QLabel(frame);
  }
  label_[kLabelRfLevel]->setBuddy(txt_setting_[kRfLevel]);
  layout->addWidget(label_[kLabelRfLevel], 0, 0);
  layout->addWidget(txt_setting_[kRfLevel], 0, 1);
  layout->addWidget(label_[kLabelDbm], 0, 2);
  layout->addWidget(label_[kLabelBcchPowerLevel], 1, 0);
  layout->addWidget(txt_setting_[kBcchPowerLevel], 1, 1);
  layout->addWidget(label_[kLabelRepeatFactor], 2, 0);
  layout->addWidget(txt_setting_[kRepeatFactor], 2, 1);
  layout->addWidget(label_[kLabelWait], 3, 0);
  layout->addWidget(txt_setting_[kWaitTime], 3, 1);
  layout->addWidget(label_[kLabelSec], 3, 2);
  for (int i : {kTchChannels, kTchPowerLevels}) {
    auto* list = new QListWidget(frame);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setObjectName(QStringLiteral("TCHList%1").arg(i));
    tch_list_[Slot(i)] = list;
  }
  layout->addWidget(label_[kLabelTchChannels], 4, 0);
  layout->addWidget(label_[kLabelTchPowerLevels], 4, 1, 1, 2);
  layout->addWidget(tch_list_[kTchChannels], 5, 0);
  layout->addWidget(tch_list_[kTchPowerLevels], 5, 1, 1, 2);
  layout->setRowStretch(5, 1);
  for (int i : {kRfLevel, kBcchPowerLevel, kRepeatFactor, kWaitTime}) {
    txt_setting_[Slot(i)]->setMaximumWidth(90);
  }
  layout->setColumnStretch(3, 1);
  for (int i = 0; i < kSettingCount; ++i) {
    txt_setting_[Slot(i)]->setObjectName(QStringLiteral("TxtSetting%1").arg(i));
  }
}

void StepFrames::BuildGsmSystem() {
  QGroupBox* frame = frame_[kFrameGsmSystem];
  auto* layout = new QGridLayout(frame);
  for (int i = 1; i <= kLastGsmSystem; ++i) {
    layout->addWidget(MakeOption(frame, opt_system_[Slot(i)]), (i - 1) % 4, (i - 1) / 4);
  }
}

void StepFrames::BuildSelectBcch() {
  QGroupBox* frame = frame_[kFrameSelectBcch];
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < kBcchCount; ++i) {
    layout->addWidget(MakeCheck(frame, chk_bcch_[Slot(i)]), i / 2, i % 2);
  }
}

void StepFrames::Render(const MainForm& form) {
  SyncText(test_name_, form.TestName.text);
  SyncEnabled(test_name_, form.TestName.enabled);
  SyncVisible(test_name_, form.TestName.visible);

  SyncChecks(chk_call_, form.ChkCall);
  SyncChecks(chk_release_, form.ChkRelease);
  SyncChecks(chk_meas_, form.ChkMeas);
  SyncChecks(chk_bcch_, form.ChkBCCH);
  SyncChecks(opt_fail_, form.OptFail);
  SyncChecks(opt_ul_slot_, form.OptULSlot);
  SyncChecks(opt_system_, form.OptSystem);

  static_assert(std::tuple_size_v<decltype(txt_setting_)> ==
                std::tuple_size_v<decltype(form.TxtSetting)>);
  for (std::size_t i = 0; i < form.TxtSetting.size(); ++i) {
    SyncText(txt_setting_[i], form.TxtSetting[i].text);
    SyncEnabled(txt_setting_[i], form.TxtSetting[i].enabled);
    SyncVisible(txt_setting_[i], form.TxtSetting[i].visible);
  }
  for (int list : {kTchChannels, kTchPowerLevels}) {
    RenderTchList(list, form.TCHList[Slot(list)]);
  }
  SyncStatics(btn_text_, form.BtnText);
  SyncStatics(btn_settings_, form.BtnSettings);
  SyncStatics(frame_, form.Frame);
  SyncStatics(label_, form.Label);
}

void StepFrames::RenderTchList(int list, const MultiList& data) {
  QListWidget* widget = tch_list_[Slot(list)];
  std::vector<std::string>& drawn = drawn_tch_items_[Slot(list)];
  const QSignalBlocker block(widget);
  if (drawn != data.items) {
    widget->clear();
    for (const std::string& item : data.items) widget->addItem(ToQt(item));
    drawn = data.items;
  }
  for (int row = 0; row < widget->count(); ++row) {
    const auto r = static_cast<std::size_t>(row);
    const bool selected = r < data.selected.size() && data.selected[r] != 0;
    QListWidgetItem* item = widget->item(row);
    if (item->isSelected() != selected) item->setSelected(selected);
  }
  SyncEnabled(widget, data.enabled);
}

}  // namespace t7366::ui
