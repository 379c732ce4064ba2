/*
 * Turns a step's radio settings into output: it picks the BCCH band from the checked boxes, sets
 * up a connection, and writes the handovers between steps and the loops over the rest of a step's
 * channel and power level lists. Each change goes to one of three places: a listing line or
 * banner, a handover command in the script, or, when the connection is a GPRS attach, one combined
 * channel set-up record. That record is requested through run.channel_setup_pending (1 plain, 2
 * with label 1 before it). Only WriteChannelSetup writes it and then clears the request, so
 * several changes in one step give one record.
 */
#include "compiler/channels.h"

#include <string>

#include "compiler/limits_network.h"
#include "compiler/measurements.h"

namespace t7366 {
namespace {

bool GprsMeasurementMode(const CompileRun& run) {
  return run.connection_kind == kGprsAttach;
}

std::string ChannelRowText(const CompileRun& run, int row) {
  // Rows outside the channel list give an empty text, so the listing shows nothing after "Traffic
  // Channel:".
  if (row < 0 || row >= run.host.TchChannelRowCount()) return {};
  return run.host.TchChannelRowText(row);
}

// The band number the listing names after ", BCCH: GSM": the band code
// times 900, except where that names no band (system 5, and band 4 of
// system 8); there the number is read off the caption of the box the user
// checked for that band, the box the power level message names too.
std::string ListingBcchNumber(const CompileRun& run) {
  if ((run.selected_system == kSystem850_900_1900 || run.bcch_band == 4) && run.bcch_band >= 1) {
    const std::string caption =
        run.host.ChkBCCHCaption(BcchBoxOfBand(run.selected_system, run.bcch_band));
    // Everything after the first blank is used, or the whole caption when it has no blank.
    const std::size_t blank = caption.find(' ');
    return blank == std::string::npos ? caption : caption.substr(blank + 1);
  }
  // Band 1 gives "900" and band 2 gives "1800".
  return std::to_string(run.bcch_band * 900);
}

void PowerLevelChange(CompileRun& run) {
  // The power level list is advanced first, so the check, banner and command all use the new level
  // in current_traffic[1]; the channel in current_traffic[0] stays as it is.
  NextTrafficListItem(run, kTchPowerLevels, run.power_level_cursor);
  CheckPowerLevel(run, -1, run.current_traffic[0], run.current_traffic[1]);
  if (run.listing) {
    PrintBanner(run, "Handover to TCH Power Level: " + std::to_string(run.current_traffic[1]), '-');
  } else if (GprsMeasurementMode(run)) {
    // Pending 2 puts label 1 before the set-up record, as the plain script branch writes label 1
    // before its command.
    run.channel_setup_pending = 2;
    WriteChannelSetup(run);
  } else {
    WriteLabel(run, 1);
    WriteCommand(run, "CALL:HANDover:TCH:PLEVel ", std::to_string(run.current_traffic[1]));
  }
}

}  // namespace

void SelectBcchBand(CompileRun& run) {
  CompileHost& host = run.host;
  const int system = run.selected_system;
  // Single-band systems always use band 1.
  if (system >= kSystem850_900 && system <= kSystem1900) {
    run.bcch_band = 1;
  } else if (system == kSystem850_900_1800 || system == kSystem850_900_1900) {
    // In two-band systems, band 2 is used only when the second box is checked; otherwise band 1.
    run.bcch_band = host.ChkBCCH(kBcchSecondBand) ? 2 : 1;
  } else if (system == kSystem850_900_1800Plus1900 || system == kSystem850_900_1900Plus1800) {
    // The network type of the band in force: the system with that band
    // alone, or with the first two bands.
    const bool system6 = system == kSystem850_900_1800Plus1900;
    if (host.ChkBCCH(kBcchThirdBand)) {
      // Network commands are written only when entering band 3 from another band or from 0, the
      // value RunCompile sets before the first step, so consecutive steps on band 3 write them
      // once.
      if (run.bcch_band != 3) {
        WriteNetworkCommands(run, system6 ? kSystem1900 : kSystem1800);
      }
      run.bcch_band = 3;
    } else {
      // Commands for the first two bands are likewise written only when leaving band 3 or starting
      // from 0; moving between bands 1 and 2 writes none.
      if (run.bcch_band < 1 || run.bcch_band > 2) {
        WriteNetworkCommands(run, system6 ? kSystem850_900_1800 : kSystem850_900_1900);
      }
      run.bcch_band = host.ChkBCCH(kBcchFirstBand) ? 1 : 2;
    }
  } else if (system == kSystem900_1800Plus850_1900) {
    // The last checked box wins, and band 1 is the default when none is checked; for example,
    // boxes 0 and 2 checked give s = 3.
    int s = 1;
    for (int i = 0; i < kBcchCount; ++i) {
      if (host.ChkBCCH(i)) s = i + 1;
    }
    // The third and fourth boxes stand for bands 4 and 3, so the example's s = 3 becomes band 4.
    if (s == 3) {
      s = 4;
    } else if (s == 4) {
      s = 3;
    }
    // Commands are written only when the band crosses between bands 1–2 and bands 3–4, or on the
    // first step (band 0).
    if (s <= 2 && (run.bcch_band == 0 || run.bcch_band >= 3)) {
      WriteNetworkCommands(run, kSystem850_900_1800);
    } else if (s >= 3 && (run.bcch_band == 0 || run.bcch_band <= 2)) {
      WriteNetworkCommands(run, kSystem850_900_1900);
    }
    run.bcch_band = s;
  }
  // This runs after the band is set, so a step with none of these four boxes checked still gets
  // band 1 or 2 as well as the error.
  if (system >= kSystem850_900_1800 && !host.ChkBCCH(kBcchFirstBand) &&
      !host.ChkBCCH(kBcchSecondBand) && !host.ChkBCCH(kBcchThirdBand) &&
      !host.ChkBCCH(kBcchGsm1900)) {
    ReportCompileError(run, "Control Channel must be selected");
  }
}

void SetUpConnection(CompileRun& run) {
  const std::string& bcch_level = run.host.TxtSetting(kBcchPowerLevel);
  if (!run.listing) {
    // Both the BCCH and the TCH power level are checked before the set-up record is written with
    // them.
    CheckPowerLevel(run, 0, run.bcch_band, BcchPowerLevel(run));
    NextTrafficListItem(run, kTchChannels, run.channel_cursor);
    NextTrafficListItem(run, kTchPowerLevels, run.power_level_cursor);
    CheckPowerLevel(run, -1, run.current_traffic[0], run.current_traffic[1]);
    // Pending 1 writes the record without a label.
    run.channel_setup_pending = 1;
    WriteChannelSetup(run);
  } else {
    std::string line = "    Setup BCCH Power Level: " + bcch_level;
    if (run.selected_system >= kSystem850_900_1800) {
      // Band 3 ends the line at ", BCCH: GSM1900" and starts a fresh line for the traffic channel;
      // other bands append the number from ListingBcchNumber.
      if (run.bcch_band == 3) {
        PrintLine(run, line, ", BCCH: GSM1900");
        line.clear();
      } else {
        line += ", BCCH: GSM" + ListingBcchNumber(run);
      }
    }
    NextTrafficListItem(run, kTchChannels, run.channel_cursor);
    line += ", Traffic Channel:" + ChannelRowText(run, run.current_traffic[0]);
    NextTrafficListItem(run, kTchPowerLevels, run.power_level_cursor);
    line += ", TCH Power Level: " + std::to_string(run.current_traffic[1]);
    PrintLine(run, line);
  }
  // Stores the BCCH power level in the change memory, ignoring the result, so the next handover
  // step sends a BCCH level only when it differs from this one.
  SettingChanged(run, kSettingMemory, kBcchPowerLevel);
}

void CompileHandoverStep(CompileRun& run) {
  const bool gprs = GprsMeasurementMode(run);
  if (SettingChanged(run, kSettingMemory, kBcchPowerLevel)) {
    CheckPowerLevel(run, 0, run.bcch_band, BcchPowerLevel(run));
    const std::string& level = run.host.TxtSetting(kBcchPowerLevel);
    if (run.listing) {
      PrintBanner(run, "Handover to BCCH Power Level: " + level, '-');
    } else if (gprs) {
      run.channel_setup_pending = 1;
    } else {
      WriteCommand(run, "CALL:HANDover:CCCH:PLEVel ", level);
    }
  }
  // Read before advancing, so only a move to another row counts as a channel change.
  const int old_channel = run.current_traffic[0];
  NextTrafficListItem(run, kTchChannels, run.channel_cursor);
  const bool channel_changed = run.current_traffic[0] != old_channel;
  if (channel_changed) {
    if (run.listing) {
      PrintBanner(run, "Handover to Traffic Channel:" + ChannelRowText(run, run.current_traffic[0]),
                  '-');
    } else if (gprs) {
      run.channel_setup_pending = 1;
    } else {
      WriteCommand(run, "AUTotest:HANDover:TCH CHN",
                   std::to_string(TchChannelCode(run, run.current_traffic[0])));
    }
  }
  const int old_level = run.current_traffic[1];
  NextTrafficListItem(run, kTchPowerLevels, run.power_level_cursor);
  // A new channel also re-sends the power level, even when the level number is unchanged.
  if (run.current_traffic[1] != old_level || channel_changed) {
    CheckPowerLevel(run, -1, run.current_traffic[0], run.current_traffic[1]);
    if (run.listing) {
      PrintBanner(run, "Handover to TCH Power Level: " + std::to_string(run.current_traffic[1]),
                  '-');
    } else if (gprs) {
      run.channel_setup_pending = 1;
    } else {
      WriteCommand(run, "CALL:HANDover:TCH:PLEVel ", std::to_string(run.current_traffic[1]));
    }
  }
  // In GPRS mode this writes a single record covering every change marked above.
  WriteChannelSetup(run);
}

void CompileHandoverLoops(CompileRun& run) {
  bool several_levels = false;
  // The remaining power levels on the first channel come first; several_levels records that the
  // step has more than one level.
  while (run.power_level_cursor > 0) {
    PowerLevelChange(run);
    several_levels = true;
    CompileMeasurements(run, false);
  }
  while (run.channel_cursor > 0) {
    NextTrafficListItem(run, kTchChannels, run.channel_cursor);
    const int row = run.current_traffic[0];
    // A row the channel list does not have is skipped.
    if (row < 0 || row >= run.host.TchChannelRowCount()) continue;
    if (run.listing) {
      PrintBanner(run, "Handover to Traffic Channel:" + ChannelRowText(run, row), '-');
    } else if (GprsMeasurementMode(run)) {
      run.channel_setup_pending = 2;
    } else {
      WriteLabel(run, 1);
      WriteCommand(run, "AUTotest:HANDover:TCH CHN", std::to_string(TchChannelCode(run, row)));
    }
    // With several levels, each channel restarts the level list at its first item and measures
    // after every level. With one level, the channel's set-up record (pending in GPRS mode) is
    // written and measured once.
    if (several_levels) {
      run.power_level_cursor = 1;
      while (run.power_level_cursor > 0) {
        PowerLevelChange(run);
        CompileMeasurements(run, false);
      }
    } else {
      WriteChannelSetup(run);
      CompileMeasurements(run, false);
    }
  }
}

void WriteChannelSetup(CompileRun& run) {
  // Pending 0 writes nothing, so callers may call this unconditionally.
  if (run.channel_setup_pending < 1) return;
  if (run.channel_setup_pending == 2) WriteLabel(run, 1);
  // The record holds the BCCH band number, the traffic channel's code, the BCCH power level text
  // and the TCH power level, in that order.
  WriteCommand(run, "AUTotest:CHANnel:ALL CHN", std::to_string(run.bcch_band), ",CHN",
               std::to_string(TchChannelCode(run, run.current_traffic[0])), ",",
               run.host.TxtSetting(kBcchPowerLevel), ",", std::to_string(run.current_traffic[1]));
  // Cleared so that a later call in the same step does not repeat the record.
  run.channel_setup_pending = 0;
}

}  // namespace t7366
