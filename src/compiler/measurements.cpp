/*
 * Compiles the measurement part of a loaded step into script commands or listing lines.
 * CompileMeasurements goes through the checked burst items, writing the tolerances that changed,
 * then writes the burst measurement once per TX slot. After that it writes either the BLER loops
 * of a GPRS attach, or the audio loops, timing advance and BER/FER loop. Tolerances pass through
 * the run's change memory, so within a group a limit is written again only when its text differs.
 * Each part reports the connection states that forbid it and stops once the run is aborted.
 */
#include "compiler/measurements.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "compiler/limits_network.h"
#include "compiler/query_text.h"
#include "model/numbers.h"
#include "model/step_fields.h"

namespace t7366 {
namespace {

constexpr std::string_view kTolerance = "AUTotest:LIMIt:TOLerance:";
constexpr std::size_t kPowerToleranceSlot = 10;

std::string Str(std::string_view s) {
  return std::string(s);
}

// A count field as a whole number: 0 when empty or not a number.
long long CountOf(std::string_view text) {
  // Example: "12.5" becomes 12, since nearbyint in the default rounding mode rounds half to even.
  const double value = std::nearbyint(NumberOrZero(text));
  // Beyond what a long long holds (and for NaN) the count is taken as 0.
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<long long>(value);
}

// Reports each condition under which no measurement can be taken.
void CheckMeasurementMode(CompileRun& run) {
  // It neither stops at the first message nor returns anything; callers check Aborted themselves
  // before writing.
  if (run.connection_open == OpenConnection::kNone)
    ReportCompileError(run, "Measurements only in Call-Mode");
  if (run.connection_kind == kGprsAttachGoNoGo) {
    ReportCompileError(run, "Measurements not possible while GPRS attached in Go/NoGo mode");
  }
  if (run.connection_kind == kVgcsCallFromBase) {
    ReportCompileError(run, "Measurements not possible while VGCS call from base");
  }
}

void WriteWait(CompileRun& run) {
  const std::string& wait = run.host.TxtSetting(kWaitTime);
  // The wait is compared as text, so an empty wait or "0" writes nothing.
  if (!(wait > std::string("0"))) return;
  PrintLine(run, "    Wait for ", wait, " sec.");
  WriteCommand(run, "AUTotest:WAIT ", wait);
}

// A listing line that the listing shows between double quotes.
template <typename... Pieces>
void PrintQuotedLine(CompileRun& run, const Pieces&... pieces) {
  PrintLine(run, "\"", pieces..., "\"");
}

void WritePowerTolerance(CompileRun& run) {
  // The tolerance field depends on the TCH power level last read into current_traffic, so a new
  // power level can bring a different tolerance. An empty field writes nothing and leaves the
  // memory unchanged.
  const std::string_view tolerance = Field(run, PowerToleranceField(run.current_traffic[1]));
  std::string& last = run.last_settings[kPowerToleranceSlot];
  if (tolerance.empty() || tolerance == last) return;
  last = tolerance;
  PrintLine(run, "    Limit Power Level: +/- ", tolerance, " dB");
  WriteCommand(run, kTolerance, "POWer ", tolerance);
}

void WriteBlerSetup(CompileRun& run, bool usf) {
  std::string mode = "USF";
  // USF uses one or two slots from the TX slot option; BCS takes the downlink slots field, reading
  // 0 or an empty field as 1.
  long long slots = run.host.OptULSlot(kTwoTxSlots) ? 2 : 1;
  if (!usf) {
    mode = "BCS";
    slots = CountOf(Field(run, kBlerDownlinkSlotsField));
    if (slots == 0) slots = 1;
  }
  const long long blocks = CountOf(Field(run, kBlerBlocksField));
  // A zero block count is reported, and when the run goes on the command carries 0. The last
  // argument is the TCH power level, as in "CALL:GPRS:AUTotest:BLER:USF 2,100,5".
  if (blocks == 0) ReportCompileError(run, "Enter valid BLER block count value");
  PrintLine(run, "    BLER ", mode, " slots ", std::to_string(slots), ", block count ",
            std::to_string(blocks));
  WriteCommand(run, "CALL:GPRS:AUTotest:BLER:", mode, " ", std::to_string(slots), ",",
               std::to_string(blocks), ",", std::to_string(run.current_traffic[1]));
  WriteFailAction(run, false);
}

void CompileBlerLoop(CompileRun& run, bool usf) {
  CheckMeasurementMode(run);
  if (Aborted(run)) return;
  WriteBlerSetup(run, usf);
  const std::string_view mode = usf ? "USF" : "BCS";
  bool any_level = false;
  for (int k = 0; k < kLoopLevelCount; ++k) {
    const std::string_view level = Field(run, BlerLevelField(k));
    // Levels are taken in field order and empty ones are skipped. The listing line shows both
    // limits, while the script sets only the limit of this loop's rate.
    if (level.empty()) continue;
    any_level = true;
    PrintLine(run, "    Measure BLER at RF Power: ", level,
              " dBm, Limit USF: ", Field(run, BlerUsfLimitField(k)),
              " %, Limit FER: ", Field(run, BlerBcsLimitField(k)), " %");
    WriteCommand(run, "SOURce:RFGen:POWer ", level);
    // The limit of the loop's own rate.
    const std::string_view limit = Field(run, usf ? BlerUsfLimitField(k) : BlerBcsLimitField(k));
    if (!limit.empty()) WriteCommand(run, kTolerance, "BER ", limit);
    WriteWait(run);
    WriteCommand(run, usf ? "MEASure:GPRS:AUTotest:BLER:USF?" : "MEASure:GPRS:BLER:BCS?");
    // Each level's jump targets label 0, written once after the loop, where the rate is switched
    // off and the RF generator is set back to last_rf_level.
    WriteJump(run, 0);
  }
  if (!any_level) ReportCompileError(run, "No RF-Level in BLER test");
  PrintQuotedLine(run, "    BLER ", mode, " OFF, set back to RF Power: ", run.last_rf_level,
                  " dBm");
  WriteLabel(run, 0);
  WriteCommand(run, "CALL:GPRS:BLER:", mode, " OFF");
  WriteCommand(run, "SOURce:RFGen:POWer ", run.last_rf_level);
  WriteFailAction(run, false);
}

void CompileAudioLoop(CompileRun& run, std::string_view codec) {
  CheckMeasurementMode(run);
  if (run.connection_open == OpenConnection::kDataCall) {
    ReportCompileError(run, "Audio Measurements not possible while in Data Connect");
  }
  if (run.connection_kind == kVgcsCallFromMobile) {
    ReportCompileError(run, "Audio Measurements not possible while VGCS call from mobile");
  }
  if (Aborted(run)) return;
  // The listing shows the query ended by "End AF-Loop". The script builds it with "CALL:AFLoop
  // OFF" and adds a fail action. codec is empty, ":FR" or ":EFR", appended after AFLOOP.
  if (run.listing) {
    PrintLine(run, "    AUDIO LOOP", codec, ": ",
              BuildQueryText(run, kAudioLoopTextField, "End AF-Loop", kAudioLoopSoftkeysField));
    return;
  }
  WriteCommand(
      run, "AUTotest:AFLOOP", codec, " SELECT",
      BuildQueryText(run, kAudioLoopTextField, "CALL:AFLoop OFF", kAudioLoopSoftkeysField));
  WriteFailAction(run, false);
}

void CompileTimingAdvance(CompileRun& run) {
  // The tolerance and the bits are each written only when they differ from what was last written
  // in the group; the wait and the measurement follow every time.
  if (SettingChanged(run, kStepTextMemory, kTimingAdvanceToleranceField)) {
    std::string t(Field(run, kTimingAdvanceToleranceField));
    if (NormalizeNumber(t, "0.00", 0, 20) > 0) t = "3.69";
    PrintLine(run, "    Limit Timing Advance: +/- ", t, " \xB5s");
    // The same text gives both ends of the window, so "2" writes "TADVance -2, 2".
    WriteCommand(run, kTolerance, "TADVance -", t, ", ", t);
    WriteFailAction(run, false);
  }
  if (SettingChanged(run, kSettingMemory, kTimingAdvanceBits)) {
    const std::string& bits = run.host.TxtSetting(kTimingAdvanceBits);
    PrintLine(run, "    Set Timing Advance: ", bits, " Bits");
    WriteCommand(run, "CONFigure:GSM:MS:TADVance ", bits);
    WriteFailAction(run, false);
  }
  WriteWait(run);
  PrintLine(run, "    Measure Timing Advance");
  WriteCommand(run, "MEASure:RFTR:UTIMe?");
  WriteFailAction(run, false);
}

void CompileBerLoop(CompileRun& run) {
  const long long samples = CountOf(Field(run, kBerSamplesField));
  if (samples == 0) ReportCompileError(run, "Enter valid BER/FER samples value");
  PrintLine(run, "    BER/FER samples ", std::to_string(samples));
  WriteCommand(run, "CALL:BER:LOOP ON,RES");
  bool any_level = false;
  for (int k = 0; k < kLoopLevelCount; ++k) {
    const std::string_view level = Field(run, BerLevelField(k));
    if (level.empty()) continue;
    any_level = true;
    const std::string_view ber = Field(run, BerLimitField(k));
    const std::string_view fer = Field(run, FerLimitField(k));
    PrintLine(run, "    Measure BER at RF Power: ", level, " dBm, Limit BER: ", ber,
              " %, Limit FER: ", fer, " %");
    WriteCommand(run, "SOURce:RFGen:POWer ", level);
    // BER and FER limits go out as one pair. Example: BER "2" with FER "" gives "2,", and the
    // trailing comma is dropped to "2". An empty BER puts the comma at position 0, so then no BER
    // tolerance is written, even with an FER limit.
    std::string limits = Str(ber) + "," + Str(fer);
    if (limits.find(',') > 0) {
      if (fer.empty()) limits.pop_back();
      WriteCommand(run, kTolerance, "BER ", limits);
    }
    WriteWait(run);
    WriteCommand(run, "MEASure:CALL:BER? ", std::to_string(samples));
    WriteJump(run, 0);
  }
  if (!any_level) ReportCompileError(run, "No RF-Level in BER test");
  PrintQuotedLine(run, "    BER Loop OFF, set back to RF Power: ", run.last_rf_level, " dBm");
  // As in the BLER loop, every level jumps to this label, which ends the loop and restores
  // last_rf_level.
  WriteLabel(run, 0);
  WriteCommand(run, "CALL:BER:LOOP OFF,RES");
  WriteCommand(run, "SOURce:RFGen:POWer ", run.last_rf_level);
  WriteFailAction(run, false);
}

}  // namespace

void CompileMeasurements(CompileRun& run, bool first_pass) {
  CompileHost& host = run.host;
  // Only a plain GPRS attach counts here; the Go/NoGo attach is refused by CheckMeasurementMode
  // instead.
  const bool gprs = run.connection_kind == kGprsAttach;
  // "ON," or "OFF," for each burst measurement item, without the last comma.
  std::array<char, (kPowerTimeTemplate - kPowerLevel + 1) * 4> states_buffer;
  std::size_t states_size = 0;
  const auto add_state = [&](std::string_view state) {
    state.copy(states_buffer.data() + states_size, state.size());
    states_size += state.size();
  };
  bool phase_frequency = false;
  bool any_on = false;

  // 1. Burst measurement items and their tolerances.
  for (int i = kPowerLevel; i <= kPowerTimeTemplate; ++i) {
    // Unchecked items still take an OFF state, so the state list keeps one entry per item in item
    // order.
    if (!host.ChkMeas(i)) {
      add_state("OFF,");
      continue;
    }
    CheckMeasurementMode(run);
    if (Aborted(run)) return;
    // Rx level and Rx quality are set OFF under a GPRS attach even when checked, and they write no
    // tolerance.
    if ((i == kRxLevel || i == kRxQual) && gprs) {
      add_state("OFF,");
      continue;
    }
    add_state("ON,");
    any_on = true;
    switch (i) {
      case kPowerLevel:
        WritePowerTolerance(run);
        break;
      case kRmsVector:
        // SettingChanged comes first so that each changed limit is remembered even when an earlier
        // item has already set phase_frequency.
        phase_frequency =
            SettingChanged(run, kStepTextMemory, kRmsVectorLimitField) || phase_frequency;
        break;
      case kPeakVector:
        phase_frequency =
            SettingChanged(run, kStepTextMemory, kPeakVectorLimitField) || phase_frequency;
        break;
      case kFrequency:
        phase_frequency =
            SettingChanged(run, kStepTextMemory, kFrequencyLimitField) || phase_frequency;
        break;
      case kBurstLen:
        if (SettingChanged(run, kStepTextMemory, kBurstLenToleranceField)) {
          const std::string_view tolerance = Field(run, kBurstLenToleranceField);
          PrintLine(run, "    Limit Burst Len: +/- ", tolerance, " \xB5s");
          WriteCommand(run, kTolerance, "BURst ", tolerance);
        }
        break;
      case kRxLevel:
        // The Rx level window bypasses the change memory. Because it is derived from the RF level,
        // it is written for every step that has both an RF level and a tolerance.
        if (const std::string_view tolerance = Field(run, kRxLevelToleranceField);
            !run.last_rf_level.empty() && !tolerance.empty()) {
          PrintLine(run, "    Limit RX-Level: +/- ", tolerance, " dB");
          WriteCommand(run, kTolerance, "RXLevel ", std::to_string(RxLevelLimit(run, false)), ",",
                       std::to_string(RxLevelLimit(run, true)));
        }
        break;
      case kRxQual:
        if (SettingChanged(run, kStepTextMemory, kRxQualLimitField)) {
          const std::string_view limit = Field(run, kRxQualLimitField);
          PrintLine(run, "    Limit RX-Quality: <= ", limit);
          WriteCommand(run, kTolerance, "RXQuality ", limit);
        }
        break;
      default:
        break;
    }
  }

  // 2. Phase and frequency tolerances.
  if (phase_frequency) {
    // PHFR always carries all three limits, so a change in any one of them rewrites all three
    // together.
    const std::string_view peak = Field(run, kPeakVectorLimitField);
    const std::string_view rms = Field(run, kRmsVectorLimitField);
    const std::string_view frequency = Field(run, kFrequencyLimitField);
    PrintLine(run, "    Limit Peak Error: ", peak, " deg");
    PrintLine(run, "    Limit RMS Vector Error: ", rms, " deg");
    PrintLine(run, "    Limit Frequency Error: ", frequency, " Hz");
    WriteCommand(run, kTolerance, "PHFR ", peak, ",", rms, ",", frequency);
  }

  // 3. Burst measurement, once per TX slot.
  if (any_on) {
    int slot = 1;
    // Under a GPRS attach with the two-TX-slot option the loop runs for slots 1 and 2, each with
    // its own BLER USF set-up and switch-off; otherwise it runs once.
    do {
      if (gprs) {
        WriteBlerSetup(run, true);
        PrintLine(run, "    GPRS TX Slot: ", std::to_string(slot));
        WriteCommand(run, "CALL:GPRS:TXSlot ", std::to_string(slot));
      }
      if (first_pass) {
        // The state list goes out only when first_pass is set. states_size - 1 drops the final
        // comma, turning "ON,OFF,ON," into "ON,OFF,ON".
        WriteCommand(run, "AUTotest:LIMit:STATe:ALL ",
                     std::string_view(states_buffer.data(), states_size - 1));
      }
      const std::string_view count = Field(run, kAverageCountField);
      const std::string average = count.empty() ? std::string("CONT") : Str(count);
      WriteWait(run);
      PrintLine(run, "    Burst Average Loop: ", average);
      if (gprs) PrintLine(run, "    BLER USF OFF");
      WriteCommand(run, "MEASure:BURSt:AVERage:ALL? ", average);
      if (gprs) WriteCommand(run, "CALL:GPRS:BLER:USF OFF");
      WriteFailAction(run, false);
      ++slot;
    } while (host.OptULSlot(kTwoTxSlots) && gprs && slot <= 2);
  }

  // 4. GPRS measurement mode: BLER loops only.
  if (gprs) {
    // A GPRS attach ends here, so audio, timing advance and BER/FER are not compiled for it.
    if (host.ChkMeas(kBlerUsf)) CompileBlerLoop(run, true);
    if (host.ChkMeas(kBlerBcs)) CompileBlerLoop(run, false);
    return;
  }

  // 5. Audio loops.
  static constexpr std::pair<int, std::string_view> kAudio[] = {
      {kAudioLoop, ""}, {kAudioLoopFr, ":FR"}, {kAudioLoopEfr, ":EFR"}};
  for (const auto& [box, codec] : kAudio) {
    if (host.ChkMeas(box)) CompileAudioLoop(run, codec);
  }
  if (Aborted(run)) return;

  // 6. Timing advance.
  if (host.ChkMeas(kTimingAdvance)) {
    CheckMeasurementMode(run);
    if (Aborted(run)) return;
    CompileTimingAdvance(run);
  }

  // 7. BER/FER loop.
  if (host.ChkMeas(kBerFer)) {
    CheckMeasurementMode(run);
    if (run.connection_kind == kVgcsCallFromMobile) {
      ReportCompileError(run, "BER/FER Measurements not possible while VGCS call from mobile");
    }
    if (Aborted(run)) return;
    CompileBerLoop(run);
  }
}

}  // namespace t7366
