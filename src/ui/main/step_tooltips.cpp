#include "ui/main/step_tooltips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "ui/main/step_frames.h"

namespace t7366::ui {
namespace {

constexpr std::pair<int, const char*> kCallTips[] = {
    {kCallFromMobile, "Tester waits for a call dialled on the phone (Text: prompt and number)"},
    {kCallFromBase, "Tester calls the phone and waits for it to answer (Text: prompt)"},
    {kGprsAttach, "Tester waits for the phone to attach to GPRS (7252 only)"},
    {kLocationUpdate, "Tester waits for the phone to register (location update); no call"},
    {kDataCallFromMobile, "Tester waits for a data call dialled on the phone (not on the 7150)"},
    {kVgcsCallFromMobile, "Tester waits for a VGCS group call from the phone (7250R only)"},
    {kVgcsCallFromBase,
     "Tester calls the phone into a VGCS group; Text: group ID and priority (7250R only)"},
    {kDataCallFromBase, "Tester makes a data call to the phone (not on the 7150)"},
    {kSmsCallFromMobile,
     "Tester waits for an SMS sent from the phone; Text: the SMS text (not on the 7150)"},
    {kSmsCallFromBase,
     "Tester sends an SMS to the phone; Text: message, softkeys and class 0 to 3 (not on the "
     "7150)"},
};

constexpr std::pair<int, const char*> kReleaseTips[] = {
    {kReleaseFromMobile,
     "Tester waits for the call to be ended on the phone (with a VGCS call: emergency release "
     "from the base)"},
    {kReleaseFromBase, "Tester ends the call from the base station"},
    {kGprsDetach, "Tester waits for the phone to detach from GPRS (7252 only)"},
};

constexpr std::pair<int, const char*> kMeasTips[] = {
    {kPowerLevel,
     "Measures the transmit power against the tolerance of its level (Limits, 0 to 6 dB)"},
    {kRmsVector, "Measures the RMS phase error against its limit (Limits, 0 to 25 deg)"},
    {kPeakVector, "Measures the peak phase error against its limit (Limits, 0 to 100 deg)"},
    {kFrequency, "Measures the frequency error against its limit (Limits, 0 to 200000 Hz)"},
    {kBurstLen, "Measures the burst length against its tolerance (Limits, 0 to 20 \u00b5s)"},
    {kRxLevel,
     "Checks the Rx level the phone reports: RF level + 110 within the tolerance (Limits, 0 to "
     "10 dB)"},
    {kRxQual, "Checks the Rx quality the phone reports against its limit (Limits, 0 to 7)"},
    {kPowerTimeTemplate, "Checks the transmitted burst against the power/time template"},
    {kBerFer, "Runs a bit and frame error rate loop at up to 8 RF levels (BER: levels and limits)"},
    {kQuestionBox, "Asks the operator a question answered with softkeys (Text: question)"},
    {kInputBox, "Asks the operator to type a number or a text (Text: prompt)"},
    {kInfo, "Shows the step's name on the tester's display"},
    {kAudioLoop, "Loops the phone's speech back for the operator to hear (Text: prompts)"},
    {kAudioLoopFr,
     "Loops the phone's full-rate speech back for the operator to hear (Text: prompts)"},
    {kAudioLoopEfr,
     "Loops the phone's enhanced full-rate speech back for the operator to hear (Text: prompts)"},
    {kTimingAdvance,
     "Sets the timing advance and measures the phone's timing (Limits, 0 to 20 \u00b5s; not on "
     "the 7150)"},
    {kBlerUsf, "Measures the GPRS block error rate with USF at up to 8 RF levels (BLER)"},
    {kBlerBcs, "Measures the GPRS block error rate with BCS at up to 8 RF levels (BLER)"},
};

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

constexpr std::pair<int, const char*> kFailTips[] = {
    {kFailEndOfTest, "When the step fails, the tester ends the test"},
    {kFailNextStep,
     "When the step fails, the tester goes on with the next step (a failed call set-up: the next "
     "call)"},
    {kFailContinue, "When a check fails, the tester goes on with the rest of the step"},
};

constexpr std::pair<int, const char*> kSlotTips[] = {
    {kOneTxSlot, "The GPRS burst measurements run on one uplink slot"},
    {kTwoTxSlots, "The GPRS burst measurements run on each of two uplink slots"},
};

constexpr std::pair<int, const char*> kSettingTips[] = {
    {kBcchPowerLevel,
     "Power control level given to the phone on the BCCH: 0 to 19 or 29 to 31 (valid ones depend "
     "on the band)"},
    {kTimingAdvanceBits, "Timing advance the tester orders the phone to use: 0 to 63 bits"},
    {kRepeatFactor, "How often the tester repeats the step when it fails: 0 to 255 (0: never)"},
    {kWaitTime, "Seconds the tester waits before each measurement: 0 to 10"},
};

constexpr std::pair<int, const char*> kTextButtonTips[] = {
    {kBtnBer, "RF levels, BER and FER limits and samples of the BER/FER loop"},
    {kBtnConnectText, "What the tester shows the operator for the connection"},
    {kBtnReleaseText, "What the tester shows the operator for the release"},
    {kBtnAudioText, "What the tester shows the operator around the audio loop"},
    {kBtnBler, "RF levels, limits, block count and slots of the BLER loop"},
    {kBtnQuestionText, "The question, its softkeys and its print text"},
    {kBtnInputText, "The prompt, text or number input, and its print text"},
};

template <typename Accessor, std::size_t N>
void SetTips(const StepFrames& frames, Accessor accessor,
             const std::pair<int, const char*> (&tips)[N]) {
  for (const auto& [index, tip] : tips)
    (frames.*accessor)(index)->setToolTip(QString::fromUtf8(tip));
}

}  // namespace

QString RfLevelToolTip(int min_dbm, int max_dbm) {
  return QStringLiteral(
             "RF level the tester sends the phone: %1 to %2 dBm for this model and "
             "system")
      .arg(min_dbm)
      .arg(max_dbm);
}

void SetStepToolTips(StepFrames& frames) {
  SetTips(frames, &StepFrames::ChkCall, kCallTips);
  SetTips(frames, &StepFrames::ChkRelease, kReleaseTips);
  SetTips(frames, &StepFrames::ChkMeas, kMeasTips);
  SetTips(frames, &StepFrames::OptSystem, kSystemTips);
  SetTips(frames, &StepFrames::OptFail, kFailTips);
  SetTips(frames, &StepFrames::OptULSlot, kSlotTips);
  SetTips(frames, &StepFrames::TxtSetting, kSettingTips);
  SetTips(frames, &StepFrames::BtnText, kTextButtonTips);
  for (int i = 0; i < kBcchCount; ++i) {
    frames.ChkBCCH(i)->setToolTip(QStringLiteral(
        "The call's control channel (BCCH) is on this band; one per step, needed with several "
        "bands"));
  }
  frames.TCHList(kTchChannels)
      ->setToolTip(QStringLiteral(
          "Traffic channels the step uses in turn, with a handover to each; the measurements "
          "repeat on each"));
  frames.TCHList(kTchPowerLevels)
      ->setToolTip(QStringLiteral(
          "TCH power levels the phone is ordered to in turn; the measurements repeat at each"));
  frames.TestName()->setToolTip(
      QStringLiteral("The step's name in the list, shown on the tester with Info"));
  frames.BtnSettings(kBtnLimits)
      ->setToolTip(QStringLiteral("Tolerances of this step's measurements"));
  frames.BtnSettings(kBtnParameter)
      ->setToolTip(QStringLiteral("Network codes (MCC and MNC) of the test set"));
}

}  // namespace t7366::ui
