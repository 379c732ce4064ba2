// The controls of the step shown, in their frames: the step name, Connect,
// Select BCCH, GSM System, Measurements, Disconnect, On Fail Goto, User
// Queries and Settings, with the buttons that open the dialogs. The widget
// builds them and draws them from the form; the window connects their
// signals to the form's handlers.
//
// The widget arrays have one slot per control of the form's arrays, indexed
// alike, and gaps stay null (BtnText 5 and 7, Label 9 and 10, OptSystem 0,
// TCHList 0 to 2). "P&arameter", BtnSettings(kBtnParameter), is built and
// drawn here with its array but placed by the window in the test set line.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "editor/main_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace t7366::ui {

// A widget array with one slot per control of a form array.
template <typename Widget, typename FormArray>
using WidgetArray = std::array<Widget*, std::tuple_size_v<FormArray>>;

class StepFrames : public QWidget {
  Q_OBJECT

 public:
  explicit StepFrames(QWidget* parent);

  // Sets every widget that differs from the form (signals blocked).
  void Render(const MainForm& form);

  QLineEdit* TestName() const { return test_name_; }
  QCheckBox* ChkCall(int i) const { return chk_call_.at(Slot(i)); }
  QCheckBox* ChkRelease(int i) const { return chk_release_.at(Slot(i)); }
  QCheckBox* ChkMeas(int i) const { return chk_meas_.at(Slot(i)); }
  QCheckBox* ChkBCCH(int i) const { return chk_bcch_.at(Slot(i)); }
  QRadioButton* OptFail(int i) const { return opt_fail_.at(Slot(i)); }
  QRadioButton* OptULSlot(int i) const { return opt_ul_slot_.at(Slot(i)); }
  QRadioButton* OptSystem(int i) const { return opt_system_.at(Slot(i)); }
  QLineEdit* TxtSetting(int i) const { return txt_setting_.at(Slot(i)); }
  QListWidget* TCHList(int i) const { return tch_list_.at(Slot(i)); }
  QPushButton* BtnText(int i) const { return btn_text_.at(Slot(i)); }
  QPushButton* BtnSettings(int i) const { return btn_settings_.at(Slot(i)); }
  QGroupBox* Frame(int i) const { return frame_.at(Slot(i)); }
  QLabel* Label(int i) const { return label_.at(Slot(i)); }

  // The controls in the order the Tab key visits them: the frames as they
  // are read, column by column, top to bottom.
  std::vector<QWidget*> TabOrder() const;

 private:
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }
  void BuildConnect();
  void BuildDisconnect();
  void BuildMeasurements();
  void BuildUserQueries();
  void BuildOnFail();
  void BuildSettings();
  void BuildGsmSystem();
  void BuildSelectBcch();
  void RenderTchList(int list, const MultiList& data);
  void BuildTabOrder();
  int SettingBoxWidth() const;

  QLineEdit* test_name_ = nullptr;
  WidgetArray<QCheckBox, decltype(MainForm::ChkCall)> chk_call_{};
  WidgetArray<QCheckBox, decltype(MainForm::ChkRelease)> chk_release_{};
  WidgetArray<QCheckBox, decltype(MainForm::ChkMeas)> chk_meas_{};
  WidgetArray<QCheckBox, decltype(MainForm::ChkBCCH)> chk_bcch_{};
  WidgetArray<QRadioButton, decltype(MainForm::OptFail)> opt_fail_{};
  WidgetArray<QRadioButton, decltype(MainForm::OptULSlot)> opt_ul_slot_{};
  WidgetArray<QRadioButton, decltype(MainForm::OptSystem)> opt_system_{};
  WidgetArray<QLineEdit, decltype(MainForm::TxtSetting)> txt_setting_{};
  WidgetArray<QListWidget, decltype(MainForm::TCHList)> tch_list_{};
  WidgetArray<QPushButton, decltype(MainForm::BtnText)> btn_text_{};
  WidgetArray<QPushButton, decltype(MainForm::BtnSettings)> btn_settings_{};
  WidgetArray<QGroupBox, decltype(MainForm::Frame)> frame_{};
  WidgetArray<QLabel, decltype(MainForm::Label)> label_{};
  // The TCH list items as last drawn: they change with the GSM system only.
  std::array<std::vector<std::string>, std::tuple_size_v<decltype(MainForm::TCHList)>>
      drawn_tch_items_;
};

}  // namespace t7366::ui
