/*
 * Sets the tooltips of the step editor's widgets from two kinds of tables: local pairs of index
 * and text for the GSM system choices and the text buttons, and the OptionField and SettingField
 * arrays of the step model, whose strings go through ToQt. Both SetTips overloads take a pointer
 * to a StepFrames member that returns the widget at an index, so one loop serves each option
 * group. The RF level is left out of the settings loop, because RfLevelToolTip builds its text
 * from the range of the tester model and system, which the caller supplies.
 */
#include "ui/main/step_tooltips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "model/step_fields.h"
#include "ui/common/qt_text.h"
#include "ui/main/step_frames.h"

namespace t7366::ui {
namespace {

// The tooltip of each GSM system choice, keyed by the OptSystem index of its button.
constexpr std::pair<int, const char*> kSystemTips[] = {
    {kSystem850_900, "Network of the whole test set: GSM 850/900, power levels 0 to 19"},
    {kSystem1800, "Network of the whole test set: DCS 1800, power levels 0 to 15 and 29 to 31"},
    {kSystem1900, "Network of the whole test set: PCS 1900, power levels 0 to 15, 30 and 31"},
    {kSystem850_900_1800,
     "Network of the whole test set: GSM 850/900 and DCS 1800; each call chooses its BCCH band"},
    {kSystem850_900_1900,
     "Network of the whole test set: GSM 850/900 and PCS 1900; each call chooses its BCCH band"},
    {kSystem850_900_1800Plus1900,
     "Network of the whole test set: 850/900/1800 or 1900; each call chooses its BCCH band"},
    {kSystem850_900_1900Plus1800,
     "Network of the whole test set: 850/900/1900 or 1800; each call chooses its BCCH band"},
    {kSystem900_1800Plus850_1900,
     "Network of the whole test set: 900/1800 or 850/1900; each call chooses its BCCH band"},
};

// Keyed by the BtnText index of each text button, not by position in the array.
constexpr std::pair<int, const char*> kTextButtonTips[] = {
    {kBtnBer, "RF levels, BER and FER limits and samples of the BER/FER loop"},
    {kBtnConnectText, "What the tester shows the operator for the connection"},
    {kBtnReleaseText, "What the tester shows the operator for the release"},
    {kBtnAudioText, "What the tester shows the operator around the audio loop"},
    {kBtnBler, "RF levels, limits, block count and slots of the BLER loop"},
    {kBtnQuestionText, "The question, its softkeys and its print text"},
    {kBtnInputText, "The prompt, text or number input, and its print text"},
};

// `accessor` is a pointer to a const StepFrames member taking an index, called as
// (frames.*accessor)(index), so the same template serves check boxes, radio buttons and push
// buttons.
template <typename Accessor, std::size_t N>
void SetTips(const StepFrames& frames, Accessor accessor,
             const std::pair<int, const char*> (&tips)[N]) {
  for (const auto& [index, tip] : tips)
    (frames.*accessor)(index)->setToolTip(QString::fromUtf8(tip));
}

// The tooltips of an option array, from its table.
template <typename Accessor, std::size_t N>
void SetTips(const StepFrames& frames, Accessor accessor, const std::array<OptionField, N>& table) {
  // Uses each entry's own index field, so a table need not list its options in widget order.
  for (const OptionField& option : table)
    (frames.*accessor)(option.index)->setToolTip(ToQt(option.tooltip));
}

}  // namespace

// The setting's own tooltip followed by the range, e.g. (-100, -40) gives "<tooltip>: -100 to -40
// dBm for this model and system".
QString RfLevelToolTip(int min_dbm, int max_dbm) {
  return QStringLiteral("%1: %2 to %3 dBm for this model and system")
      .arg(ToQt(kSettingFields[kRfLevel].tooltip))
      .arg(min_dbm)
      .arg(max_dbm);
}

void SetStepToolTips(StepFrames& frames) {
  SetTips(frames, &StepFrames::ChkCall, kCallOptions);
  SetTips(frames, &StepFrames::ChkRelease, kReleaseOptions);
  SetTips(frames, &StepFrames::ChkMeas, kMeasOptions);
  SetTips(frames, &StepFrames::ChkBCCH, kBcchOptions);
  SetTips(frames, &StepFrames::OptFail, kFailOptions);
  SetTips(frames, &StepFrames::OptULSlot, kSlotOptions);
  SetTips(frames, &StepFrames::OptSystem, kSystemTips);
  SetTips(frames, &StepFrames::BtnText, kTextButtonTips);
  // The settings' boxes, and the lists that stand for settings 3 and 4; the
  // RF level's tooltip names its range (StepFrames::Render).
  for (const SettingField& setting : kSettingFields) {
    const int i = setting.index;
    // These two settings are edited as lists rather than line edits, so their tooltip goes on the
    // TCHList widget at the same index.
    if (i == kTchChannels || i == kTchPowerLevels) {
      frames.TCHList(i)->setToolTip(ToQt(setting.tooltip));
    } else if (!setting.tooltip.empty() && i != kRfLevel) {
      frames.TxtSetting(i)->setToolTip(ToQt(setting.tooltip));
    }
  }
  frames.TestName()->setToolTip(
      QStringLiteral("The step's name in the list, shown on the tester with Info"));
  // The two settings buttons have fixed texts that come from no table.
  frames.BtnSettings(kBtnLimits)
      ->setToolTip(QStringLiteral("Tolerances of this step's measurements"));
  frames.BtnSettings(kBtnParameter)
      ->setToolTip(QStringLiteral("Network codes (MCC and MNC) of the test set"));
}

}  // namespace t7366::ui
