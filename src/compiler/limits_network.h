// Operations shared by the compiler's parts: network commands of a group,
// power control level checks per band, reading the traffic channel and
// power level lists, channel codes, the Rx level limits, fail and repeat
// actions.
#pragma once

#include <string>
#include <string_view>

#include "compiler/compile_run.h"

namespace t7366 {

// The network type word of a system index ("TYPE GSM" ... "QUADband").
std::string_view NetworkTypeWord(int system);

// MCC and MNC for the 7250R, then "CALL:NETWork:" and the type word.
void WriteNetworkCommands(CompileRun& run, int system);

// The ChkBCCH box (0..3) whose band has the code `band` (1..4): box band - 1,
// except under system 8, which gives its boxes "GSM 850" and "GSM 1900" the
// codes 4 and 3. -1 for any other code.
int BcchBoxOfBand(int system, int band);

// kind 0 checks a BCCH level for band `band` (CurrentBcchBand); any other
// kind a TCH level for the channel row `band`. Reports invalid levels.
void CheckPowerLevel(CompileRun& run, int kind, int band, int level);

// Reads the next entry of TxtSetting(kTchChannels) or
// TxtSetting(kTchPowerLevels) (k) after `cursor`, stores it in current_traffic and returns it.
// `cursor` becomes the entry's terminating blank, or 0 at the list's end.
// An exhausted list reports "No Traffic Channels or Power Levels in this
// Test Step"; an entry that is not a whole number is reported and read as 0.
int NextTrafficListItem(CompileRun& run, int k, int& cursor);

// The tester's channel number 1..12 of a channel row.
int TchChannelCode(const CompileRun& run, int row);

// Rx level limit: RF level + 110 -/+ the tolerance of field 35, in 0..63.
int RxLevelLimit(const CompileRun& run, bool upper);

// The BCCH power level of the loaded step as a whole number; a text that is
// none is reported and read as 0.
int BcchPowerLevel(CompileRun& run);

void WriteFailAction(CompileRun& run, bool to_label3);
void WriteRepeatCommand(CompileRun& run);

}  // namespace t7366
