/*
 * Builds every control of the step shown in its group frame, lays the frames out in three columns,
 * and redraws them from a MainForm on each Render call. Widgets live in arrays indexed like the
 * form's control arrays, so Render walks both in step, setting caption, check, enabled and visible
 * state, and skips null slots. The Build calls must run before the layout, the tab order and the
 * tooltips, since those read the widgets the Build calls fill. Option buttons are not
 * auto-exclusive: the form chooses the selection and Render draws it, while ArrowKeysInGroup and
 * KeepOneTabStop give each group its keys.
 */
#include "ui/main/step_frames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "editor/option_rules.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_sync.h"
#include "ui/main/name_validator.h"
#include "ui/main/step_tooltips.h"

namespace t7366::ui {
namespace {

// The rows of the measurements frame, top to bottom: the options whose
// frame is the measurements (model/step_options.h), in the order the frame
// reads.
constexpr int kMeasurementRows[] = {kPowerLevel,    kRmsVector, kPeakVector,  kFrequency,
                                    kBurstLen,      kRxLevel,   kRxQual,      kPowerTimeTemplate,
                                    kBerFer,        kAudioLoop, kAudioLoopFr, kAudioLoopEfr,
                                    kTimingAdvance, kBlerUsf,   kBlerBcs};

// Each Make function stores the new widget in the member slot it is given and returns it, so a
// Build step can create, record and place a control in one expression.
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
  // Without auto-exclusion, checking one button leaves its siblings as they are; Render then draws
  // whichever the form holds.
  slot->setAutoExclusive(false);
  return slot;
}

// A control that comes and goes with the step shown keeps its place, so
// that nothing around it moves when another step is selected.
void KeepPlace(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// The option buttons of a group are one stop of the Tab key, the selected
// one (else the first that can take the focus), unless the focus is in the
// group already; the arrow keys move inside it (ArrowKeysInGroup).
// Moves the focus to the previous (Up, Left) or next (Down, Right) option
// button of a group that can take it, in the order the buttons were added.
class ArrowKeysInGroup : public QObject {
 public:
  using QObject::QObject;
  // Null buttons are skipped, since the widget arrays keep null gaps (slot 0 of the system options
  // is never built).
  void Add(QAbstractButton* button) {
    if (button == nullptr) return;
    buttons_.push_back(button);
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false passes every other event on to the button unchanged.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
    if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    // Keys other than the arrows, and objects not in this group, go on as usual.
    if (step == 0 || at == buttons_.end()) return false;
    const auto count = static_cast<std::ptrdiff_t>(buttons_.size());
    // Walks from the neighbour in the key's direction, skipping hidden or disabled buttons; for
    // example, with buttons 0 to 3 and button 2 hidden, Down on 1 moves to 3.
    for (std::ptrdiff_t i = at - buttons_.begin() + step; i >= 0 && i < count; i += step) {
      QAbstractButton* next = buttons_[static_cast<std::size_t>(i)];
      if (next->isVisible() && next->isEnabled()) {
        // The focus reason follows the direction, as Tab or Shift+Tab would give.
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
      }
    }
    // The key is consumed even then, so it does not reach the button or its parents.
    return true;  // at the end of the group the focus stays
  }

 private:
  std::vector<QAbstractButton*> buttons_;
};

template <typename Buttons>
void KeepOneTabStop(const Buttons& buttons) {
  QAbstractButton* stop = nullptr;
  for (QAbstractButton* button : buttons) {
    if (button == nullptr || button->isHidden() || !button->isEnabled()) continue;
    if (button->hasFocus()) return;
    if (stop == nullptr || (button->isChecked() && !stop->isChecked())) stop = button;
  }
  for (QAbstractButton* button : buttons) {
    if (button == nullptr) continue;
    const Qt::FocusPolicy policy = button == stop ? Qt::StrongFocus : Qt::ClickFocus;
    // The policy is compared first, so an unchanged one is not set again on every Render.
    if (button->focusPolicy() != policy) button->setFocusPolicy(policy);
  }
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

// All frames exist before any Build call, since each Build fills one frame by index and the
// columns below place them.
StepFrames::StepFrames(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  test_name_ = new QLineEdit(this);
  test_name_->setObjectName(QStringLiteral("TestName"));
  // The validator is parented to the line edit, so it is freed with it.
  test_name_->setValidator(new NameValidator(test_name_));
  label_[kLabelTestName] = new QLabel(this);
  // The buddy lets the label's mnemonic, once Render gives it a caption with an & shortcut, move
  // the focus into the name box.
  label_[kLabelTestName]->setBuddy(test_name_);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(label_[kLabelTestName]);
  name_row->addWidget(test_name_, 1);
  // The name spans the three columns of row 0; the frames sit in row 1.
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

  // Column 0: connect, GSM system, BCCH (shown with the multiband systems
  // only, so it goes last); column 1: measurements; column 2: disconnect,
  // fail action, user queries, settings. Each column keeps its widgets at
  // the top, and the controls that come and go with the step keep their
  // place (KeepPlace), so nothing moves when another step is selected.
  auto* col0 = new QVBoxLayout;
  col0->addWidget(frame_[kFrameConnect]);
  col0->addWidget(frame_[kFrameGsmSystem]);
  col0->addWidget(frame_[kFrameSelectBcch]);
  col0->addStretch(1);
  auto* col1 = new QVBoxLayout;
  col1->addWidget(frame_[kFrameMeasurements]);
  col1->addStretch(1);
  auto* col2 = new QVBoxLayout;
  col2->addWidget(frame_[kFrameDisconnect]);
  col2->addWidget(frame_[kFrameOnFail]);
  col2->addWidget(frame_[kFrameUserQueries]);
  // The settings frame takes the column's stretch, so its TCH lists grow downward.
  col2->addWidget(frame_[kFrameSettings], 1);
  grid->addLayout(col0, 1, 0);
  grid->addLayout(col1, 1, 1);
  grid->addLayout(col2, 1, 2);
  // Row 1 takes all the spare height, keeping the name row at its natural size.
  grid->setRowStretch(1, 1);

  for (QPushButton* button : btn_text_) {
    if (button != nullptr) KeepPlace(button);
  }
  // These measurement checks, unlike the others, keep their place when hidden.
  for (int i : {kAudioLoop, kAudioLoopFr, kAudioLoopEfr, kRxLevel, kRxQual, kBerFer, kTimingAdvance,
                kBlerUsf, kBlerBcs}) {
    KeepPlace(chk_meas_[Slot(i)]);
  }
  for (QRadioButton* option : opt_ul_slot_) KeepPlace(option);
  KeepPlace(txt_setting_[kTimingAdvanceBits]);
  KeepPlace(label_[kLabelBits]);
  KeepPlace(btn_settings_[kBtnParameter]);

  // Arrow keys move between the option buttons of a group; which one is
  // selected stays the form's choice (a click or Space).
  auto group = [this](auto& buttons) {
    // The filter object is parented to this widget, so it lives as long as the frames though
    // nothing else holds it.
    auto* keys = new ArrowKeysInGroup(this);
    for (QRadioButton* button : buttons) keys->Add(button);
  };
  group(opt_fail_);
  group(opt_ul_slot_);
  group(opt_system_);

  // Tooltips and tab order come last, as both read the widgets the Build calls created.
  SetStepToolTips(*this);
  BuildTabOrder();
}

// Follows the layout: the name, then column 0, then column 1 with each measurement's side control
// right after its check, then column 2. Null slots are left out, so the list holds only built
// widgets.
std::vector<QWidget*> StepFrames::TabOrder() const {
  std::vector<QWidget*> order;
  auto add = [&order](auto* widget) {
    if (widget != nullptr) order.push_back(widget);
  };
  add(test_name_);
  for (QCheckBox* box : chk_call_) add(box);
  add(btn_text_[kBtnConnectText]);
  for (QRadioButton* option : opt_system_) add(option);
  for (QCheckBox* box : chk_bcch_) add(box);
  for (int i : kMeasurementRows) {
    add(chk_meas_[Slot(i)]);
    if (i == kBerFer) add(btn_text_[kBtnBer]);
    if (i == kAudioLoop) add(btn_text_[kBtnAudioText]);
    if (i == kTimingAdvance) add(txt_setting_[kTimingAdvanceBits]);
    if (i == kBlerUsf) add(btn_text_[kBtnBler]);
  }
  for (QRadioButton* option : opt_ul_slot_) add(option);
  add(btn_settings_[kBtnLimits]);
  for (QCheckBox* box : chk_release_) add(box);
  add(btn_text_[kBtnReleaseText]);
  for (QRadioButton* option : opt_fail_) add(option);
  add(chk_meas_[kQuestionBox]);
  add(btn_text_[kBtnQuestionText]);
  add(chk_meas_[kInputBox]);
  add(btn_text_[kBtnInputText]);
  add(chk_meas_[kInfo]);
  for (int i : {kRfLevel, kBcchPowerLevel, kRepeatFactor, kWaitTime}) add(txt_setting_[Slot(i)]);
  add(tch_list_[kTchChannels]);
  add(tch_list_[kTchPowerLevels]);
  return order;
}

void StepFrames::BuildTabOrder() {
  const std::vector<QWidget*> order = TabOrder();
  // Each pair chains one widget after the one before it; with the order A, B, C this calls
  // setTabOrder(A, B), then setTabOrder(B, C).
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void StepFrames::BuildConnect() {
  QGroupBox* frame = frame_[kFrameConnect];
  auto* layout = new QGridLayout(frame);
  // Row i holds call check i; the text button goes in the row after the last, and the row after
  // that takes the spare height.
  for (int i = 0; i < kCallCount; ++i)
    layout->addWidget(MakeCheck(frame, chk_call_[Slot(i)]), i, 0);
  layout->addWidget(MakeButton(frame, btn_text_[kBtnConnectText]), kCallCount, 0, Qt::AlignLeft);
  layout->setRowStretch(kCallCount + 1, 1);
}

void StepFrames::BuildDisconnect() {
  QGroupBox* frame = frame_[kFrameDisconnect];
  auto* layout = new QVBoxLayout(frame);
  for (QCheckBox*& box : chk_release_) layout->addWidget(MakeCheck(frame, box));
  // Room for the caption the first option takes under a VGCS call.
  const QCheckBox longest(QStringLiteral("Emergency Call from Base"));
  // Measured on a temporary check box holding that text, which is destroyed on return; only its
  // width is kept.
  chk_release_[kReleaseFromMobile]->setMinimumWidth(longest.sizeHint().width());
  layout->addWidget(MakeButton(frame, btn_text_[kBtnReleaseText]), 0, Qt::AlignLeft);
  layout->addStretch(1);
}

void StepFrames::BuildMeasurements() {
  QGroupBox* frame = frame_[kFrameMeasurements];
  auto* layout = new QGridLayout(frame);
  int row = 0;
  // Rows follow kMeasurementRows; a side control goes in column 1 of its check's row.
  for (int i : kMeasurementRows) {
    layout->addWidget(MakeCheck(frame, chk_meas_[Slot(i)]), row, 0);
    if (i == kBerFer) layout->addWidget(MakeButton(frame, btn_text_[kBtnBer]), row, 1);
    // One button for the three audio loops, beside the first.
    if (i == kAudioLoop) layout->addWidget(MakeButton(frame, btn_text_[kBtnAudioText]), row, 1);
    if (i == kTimingAdvance) {
      auto* timing_advance = new QHBoxLayout;
      txt_setting_[kTimingAdvanceBits] = new QLineEdit(frame);
      // The same width as the settings boxes, from SettingBoxWidth.
      txt_setting_[kTimingAdvanceBits]->setFixedWidth(SettingBoxWidth());
      label_[kLabelBits] = new QLabel(frame);
      timing_advance->addWidget(txt_setting_[kTimingAdvanceBits]);
      timing_advance->addWidget(label_[kLabelBits]);
      timing_advance->addStretch(1);
      layout->addLayout(timing_advance, row, 1);
    }
    if (i == kBlerUsf) layout->addWidget(MakeButton(frame, btn_text_[kBtnBler]), row, 1);
    ++row;
  }
  // The uplink slot options fill one row after the measurements, option i in column i.
  for (int i = 0; i < kSlotCount; ++i) {
    layout->addWidget(MakeOption(frame, opt_ul_slot_[Slot(i)]), row, i);
  }
  ++row;
  // row++ places the button, then moves past it, so the stretch goes to the empty row below.
  layout->addWidget(MakeButton(frame, btn_settings_[kBtnLimits]), row++, 0, Qt::AlignLeft);
  layout->setRowStretch(row, 1);
}

void StepFrames::BuildUserQueries() {
  QGroupBox* frame = frame_[kFrameUserQueries];
  auto* layout = new QGridLayout(frame);
  int row = 0;
  // Unlike the measurements, this frame takes its rows from kMeasOptions: every option whose frame
  // is the user queries, in that table's order.
  for (const OptionField& option : kMeasOptions) {
    if (option.frame != kFrameUserQueries) continue;
    layout->addWidget(MakeCheck(frame, chk_meas_[Slot(option.index)]), row, 0);
    if (option.index == kQuestionBox) {
      layout->addWidget(MakeButton(frame, btn_text_[kBtnQuestionText]), row, 1);
    }
    if (option.index == kInputBox) {
      layout->addWidget(MakeButton(frame, btn_text_[kBtnInputText]), row, 1);
    }
    ++row;
  }
  layout->setRowStretch(row, 1);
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
  // The lists allow several selected rows; their object names are "TCHList" followed by the form
  // index.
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
    txt_setting_[Slot(i)]->setFixedWidth(SettingBoxWidth());
  }
  // Wide enough for the longest entry and a scroll bar, no wider.
  const int list_width = fontMetrics().horizontalAdvance(QStringLiteral(" C 1800 ")) + 40;
  for (int i : {kTchChannels, kTchPowerLevels}) tch_list_[Slot(i)]->setMinimumWidth(list_width);
  // Column 3 stays empty and takes the spare width, keeping the boxes and labels to the left.
  layout->setColumnStretch(3, 1);
  // This names the timing advance box too, which BuildMeasurements made, so BuildMeasurements must
  // run before this; a null slot here would crash.
  for (int i = 0; i < kSettingCount; ++i) {
    txt_setting_[Slot(i)]->setObjectName(QStringLiteral("TxtSetting%1").arg(i));
  }
}

void StepFrames::BuildGsmSystem() {
  QGroupBox* frame = frame_[kFrameGsmSystem];
  auto* layout = new QGridLayout(frame);
  for (int i = 1; i <= kLastGsmSystem; ++i) {
    // Systems 1 to kLastGsmSystem fill columns of four, top to bottom; for example, system 6 goes
    // to row 1, column 1. Slot 0 stays null.
    layout->addWidget(MakeOption(frame, opt_system_[Slot(i)]), (i - 1) % 4, (i - 1) / 4);
  }
}

void StepFrames::BuildSelectBcch() {
  QGroupBox* frame = frame_[kFrameSelectBcch];
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < kBcchCount; ++i) {
    // Check i goes to row i/2, column i%2; for example, check 3 goes to row 1, column 1.
    layout->addWidget(MakeCheck(frame, chk_bcch_[Slot(i)]), i / 2, i % 2);
  }
}

int StepFrames::SettingBoxWidth() const {
  // The sample text's width in the widget's font plus 20 pixels, so the boxes follow the font
  // size.
  return fontMetrics().horizontalAdvance(QStringLiteral("-117.0")) + 20;
}

// Draws the whole form: the name, the check and option arrays, the settings boxes, the TCH lists,
// then the buttons, frames and labels. The tab stops are chosen after visibility and checks are
// set, since KeepOneTabStop reads both.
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
  // The index runs over the form's array; the static_assert above makes it a valid widget index
  // too.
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

  KeepOneTabStop(opt_fail_);
  KeepOneTabStop(opt_ul_slot_);
  KeepOneTabStop(opt_system_);
  // The RF level tooltip follows the form's current range and is set only when its text changed.
  const QString rf_tip = RfLevelToolTip(CurrentRfLevelMin(form), CurrentRfLevelMax(form));
  if (txt_setting_[kRfLevel]->toolTip() != rf_tip) txt_setting_[kRfLevel]->setToolTip(rf_tip);
}

// Rebuilds the items only when the form's list differs from the one last drawn, then sets each
// row's selection from data.selected. The signal blocker keeps the window's handlers from taking
// these changes as the user's.
void StepFrames::RenderTchList(int list, const MultiList& data) {
  QListWidget* widget = tch_list_[Slot(list)];
  std::vector<std::string>& drawn = drawn_tch_items_[Slot(list)];
  const QSignalBlocker block(widget);
  if (drawn != data.items) {
    widget->clear();
    for (const std::string& item : data.items) widget->addItem(ToQt(item));
    // The copy lets the next Render compare against what is drawn without reading the widget back.
    drawn = data.items;
  }
  bool changed = false;
  QListWidgetItem* first_selected = nullptr;
  for (int row = 0; row < widget->count(); ++row) {
    const auto r = static_cast<std::size_t>(row);
    // Rows past the end of data.selected count as unselected, and any nonzero entry counts as
    // selected; for example, {0, 1} on three items selects row 1 only.
    const bool selected = r < data.selected.size() && data.selected[r] != 0;
    QListWidgetItem* item = widget->item(row);
    if (selected && first_selected == nullptr) first_selected = item;
    if (item->isSelected() != selected) {
      item->setSelected(selected);
      changed = true;
    }
  }
  // A step with other channels or levels shows the first of them (a click
  // in the list changes nothing here, so the list stays where it was).
  if (changed) {
    if (first_selected != nullptr) {
      widget->scrollToItem(first_selected, QAbstractItemView::PositionAtTop);
    } else {
      widget->scrollToTop();
    }
  }
  SyncEnabled(widget, data.enabled);
}

}  // namespace t7366::ui
