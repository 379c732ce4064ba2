/*
 * Power control level rules, traffic list reading and the small shared writers that the group and
 * step compilers call. CheckPowerLevel picks a LevelRule from the run's selected system, its
 * current BCCH band and whether the level belongs to a second band, and reports any level that
 * rule refuses. NextTrafficListItem walks the blank-separated channel and power level lists with a
 * cursor the caller keeps. It leaves the value read in current_traffic, where the measurement
 * writers find it. The writers emit script commands or listing lines depending on run.listing.
 */
#include "compiler/limits_network.h"

#include <array>
#include <cmath>
#include <optional>

#include "model/numbers.h"
#include "model/step_fields.h"

namespace t7366 {
namespace {

// kNone stands for a system index that has no band rule here; ValidLevel refuses every level under
// it, so each such level is reported.
enum class LevelRule { kGsm, kDcs, kPcs, kNone };

bool ValidLevel(LevelRule rule, int level) {
  switch (rule) {
    case LevelRule::kGsm:
      return level <= 19;
    case LevelRule::kDcs:
      return level <= 15 || (level >= 29 && level <= 31);
    case LevelRule::kPcs:
      return level <= 15 || level == 30 || level == 31;
    case LevelRule::kNone:
      return false;
  }
  return false;
}

// second_band picks the rule of a dual system's second band. In the triple systems bcch_band
// decides the pair: under kSystem850_900_1800Plus1900, band 3 gives PCS and any other band falls
// back to the GSM/DCS choice.
LevelRule RuleOf(int system, int bcch_band, bool second_band) {
  const LevelRule as4 = second_band ? LevelRule::kDcs : LevelRule::kGsm;
  const LevelRule as5 = second_band ? LevelRule::kPcs : LevelRule::kGsm;
  switch (system) {
    case 0:
    case kSystem850_900:
      return LevelRule::kGsm;
    case kSystem1800:
      return LevelRule::kDcs;
    case kSystem1900:
      return LevelRule::kPcs;
    case kSystem850_900_1800:
      return as4;
    case kSystem850_900_1900:
      return as5;
    case kSystem850_900_1800Plus1900:
      return bcch_band == 3 ? LevelRule::kPcs : as4;
    case kSystem850_900_1900Plus1800:
      return bcch_band == 3 ? LevelRule::kDcs : as5;
    case kSystem900_1800Plus850_1900:
      // A bcch_band of 3 or above selects the GSM/PCS choice, lower bands the GSM/DCS choice.
      return bcch_band >= 3 ? as5 : as4;
    default:
      return LevelRule::kNone;
  }
}

// A list entry or a level text as a whole number (rounded half to even, as
// the tester's integer conversion does); nullopt for anything else.
std::optional<int> WholeNumber(std::string_view text) {
  const std::optional<float> value = ParseNumber(text);
  if (!value) return std::nullopt;
  return ToInt16(static_cast<double>(*value));
}

}  // namespace

std::string_view NetworkTypeWord(int system) {
  static constexpr std::array<std::string_view, kLastGsmSystem + 1> kWords = {
      "TYPE GSM",    "TYPE GSM", "TYPE DCS1800", "TYPE DCS1900", "TYPE GSMPCN",
      "TYPE GSMPCS", "TRIple",   "TRIple",       "QUADband"};
  // An index outside the table gives an empty word, so the network command then ends at its colon.
  if (system < 0 || system > kLastGsmSystem) return {};
  return kWords[static_cast<std::size_t>(system)];
}

void WriteNetworkCommands(CompileRun& run, int system) {
  const std::string_view word = NetworkTypeWord(system);
  const bool model_7250r = run.host.TesterModel() == kModel7250R;
  // The listing shows MCC and MNC zero-padded (MCC 1 as 001), while the script sends the plain
  // numbers; both come before the network type.
  if (run.listing) {
    if (model_7250r) {
      PrintLine(run, "    MCC is ", ZeroPadded(run.host.NetworkMcc(), 3));
      PrintLine(run, "    MNC is  ", ZeroPadded(run.host.NetworkMnc(), 2));
    }
    PrintLine(run, "    Network Type is ", word);
    return;
  }
  if (model_7250r) {
    WriteCommand(run, "CALL:CELL:LAI:MCC ", std::to_string(run.host.NetworkMcc()));
    WriteCommand(run, "CALL:CELL:LAI:MNC ", std::to_string(run.host.NetworkMnc()));
  }
  WriteCommand(run, "CALL:NETWork:", word);
}

int BcchBoxOfBand(int system, int band) {
  if (band < 1 || band > 4) return -1;
  if (system == kSystem900_1800Plus850_1900 && band >= 3) return 6 - band;
  return band - 1;
}

void CheckPowerLevel(CompileRun& run, int kind, int band, int level) {
  // BCCH levels count band codes above 1 as the second band, TCH levels count channel rows above
  // 2. Example: TCH row 3 under kSystem850_900_1800 uses the DCS rule, so level 30 passes and 20
  // is reported.
  const int kind_code = kind == 0 ? 1 : 2;
  const LevelRule rule = RuleOf(run.selected_system, run.bcch_band, band > kind_code);
  if (ValidLevel(rule, level)) return;
  if (kind_code == 1) {
    const int box = BcchBoxOfBand(run.selected_system, band);
    // A band code without a box leaves the caption empty, as a row outside the host's list leaves
    // the TCH row text empty below.
    const std::string caption = box >= 0 ? run.host.ChkBCCHCaption(box) : "";
    ReportCompileError(
        run, "BCCH Power-Level " + std::to_string(level) + " is not valid for BCCH " + caption);
  } else {
    const std::string row =
        band >= 0 && band < run.host.TchChannelRowCount() ? run.host.TchChannelRowText(band) : "";
    ReportCompileError(run,
                       "TCH Power-Level " + std::to_string(level) + " is not valid for TCH" + row);
  }
}

int NextTrafficListItem(CompileRun& run, int k, int& cursor) {
  const std::string& list = run.host.TxtSetting(k);
  // Each entry ends with a blank. Example: list "5 7 " from cursor 0 reads 5 and sets cursor 2. It
  // then reads 7 and sets cursor 0, because that blank is the list's last character, so the next
  // call starts over. A last entry without a blank is not found and is reported.
  const std::size_t start = cursor < 0 ? 0 : static_cast<std::size_t>(cursor);
  const std::size_t blank = start > list.size() ? std::string::npos : list.find(' ', start);
  if (blank == std::string::npos) {
    ReportCompileError(run, "No Traffic Channels or Power Levels in this Test Step");
    cursor = 0;
    return 0;
  }
  const std::string_view entry = std::string_view(list).substr(start, blank - start);
  const std::optional<int> number = WholeNumber(entry);
  if (!number) {
    // An empty entry (two blanks in a row) comes only from a file made by hand.
    ReportCompileError(run, entry.empty() ? std::string("Traffic Channel or Power Level is empty")
                                          : "Traffic Channel or Power Level is not a number: " +
                                                std::string(entry));
  }
  const int value = number.value_or(0);
  run.current_traffic[k == kTchChannels ? 0 : 1] = value;
  cursor = blank + 1 == list.size() ? 0 : static_cast<int>(blank + 1);
  return value;
}

// A BCCH band of 3 or more moves the row up by 6. The two mixed systems then swap blocks of three:
// x 3..5 with 6..8 under kSystem850_900_1900Plus1800, and 6..8 with 9..11 under
// kSystem900_1800Plus850_1900. Example: row 0 with band 3 under the latter gives x 6, then 9, so
// code 10.
int TchChannelCode(const CompileRun& run, int row) {
  int x = row;
  if (run.bcch_band >= 3) x = row + 6;
  if (run.selected_system == kSystem850_900_1900Plus1800) {
    if (x >= 6) {
      x -= 3;
    } else if (x >= 3) {
      x += 3;
    }
  } else if (run.selected_system == kSystem900_1800Plus850_1900) {
    if (x >= 9) {
      x -= 3;
    } else if (x >= 6) {
      x += 3;
    }
  }
  return x + 1;
}

int RxLevelLimit(const CompileRun& run, bool upper) {
  // The tolerance is rounded and the RF level is cut at its decimal point. Example: RF "-85.5"
  // with tolerance "3" gives -85 + 110 = 25, so 22 lower and 28 upper. A result not above 0, NaN
  // included, gives 0.
  const double tolerance = std::nearbyint(LeadingNumber(Field(run, kRxLevelToleranceField)));
  const std::string_view rf = run.last_rf_level;
  const double dbm = std::trunc(LeadingNumber(rf.substr(0, rf.find('.'))));
  const double level = dbm + 110 + (upper ? tolerance : -tolerance);
  if (!(level > 0)) return 0;
  if (level > 63) return 63;
  return static_cast<int>(level);
}

int BcchPowerLevel(CompileRun& run) {
  const std::string& text = run.host.TxtSetting(kBcchPowerLevel);
  const std::optional<int> number = WholeNumber(text);
  if (!number) {
    ReportCompileError(run, text.empty() ? std::string("BCCH Power-Level is empty")
                                         : "BCCH Power-Level is not a number: " + text);
  }
  return number.value_or(0);
}

void WriteFailAction(CompileRun& run, bool to_label3) {
  if (run.listing) return;
  // An end-of-test fail option wins over to_label3, which wins over the next-step option; with
  // none of them nothing is written.
  if (run.host.OptFail(kFailEndOfTest)) {
    WriteCommand(run, "AUTotest:FAIL:BREak");
  } else if (to_label3) {
    WriteJump(run, 3);
  } else if (run.host.OptFail(kFailNextStep)) {
    WriteJump(run, 2);
  }
}

void WriteRepeatCommand(CompileRun& run) {
  if (run.listing) return;
  const std::string& factor = run.host.TxtSetting(kRepeatFactor);
  // The factor is compared as text, so an empty factor or "0" writes nothing.
  if (factor > std::string("0")) WriteCommand(run, "AUTotest:FAIL:REPeat ", factor);
}

}  // namespace t7366
