/*
 * Moves one step between its row in form.set.rows and the main window's controls. StoreStep reads
 * the check boxes and option buttons into StepOptionFlags, composes the flag text and writes a new
 * record through SetRowText only when that record differs from the row. LoadStep decodes the row,
 * sets each option control through LoadOptionControl, fills the setting boxes and derives the two
 * TCH list selections from the setting texts. It keeps StepLoading set for the whole load so
 * StoreStep does nothing meanwhile. RebuildChannelList refills the TCH channel rows from the BCCH
 * boxes and runs at the end of every load.
 */
#include "editor/step_transfer.h"

#include "editor/option_rules.h"
#include "editor/test_list.h"
#include "model/band_plan.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

// Copies the checked state of the first N controls into `set`; `controls` must hold at least N
// entries.
template <typename Controls, std::size_t N>
void ReadChecks(std::array<bool, N>& set, const Controls& controls) {
  for (std::size_t i = 0; i < N; ++i) set[i] = IsChecked(controls[i]);
}

// The TCH list numbers a setting text names: every number n for which the
// text holds a blank, n written in decimal and a blank (" 0 2 5 " names 0, 2
// and 5). Only numbers below 32 can stand for a row.
std::array<bool, 32> TchListNumbers(std::string_view text) {
  std::array<bool, 32> named{};
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i + 1;
    std::size_t end = start;
    int value = 0;
    // At most three digits are read, so `value` cannot grow large; three digits are never accepted
    // below, so " 100 " and " 1000 " name nothing.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - start < 3) {
      value = value * 10 + (text[end] - '0');
      ++end;
    }
    const std::size_t digits = end - start;
    // Only the plain decimal form counts: " 7 " names 7, but " 07 " names nothing.
    const bool canonical = digits == 1 || (digits == 2 && text[start] != '0');
    if (canonical && end < text.size() && text[end] == ' ' && value < 32) {
      named[static_cast<std::size_t>(value)] = true;
    }
    // Going on from the first digit, not from after the closing blank, lets " 2 5 " name both
    // numbers: the blank after 2 is the blank that opens 5.
    i = start;  // the closing blank opens the next entry
  }
  return named;
}

}  // namespace

void StoreStep(MainForm& form, int row) {
  if (row < 0 || row >= static_cast<int>(form.set.rows.size())) return;
  // With no row selected nothing is stored. While LoadStep is filling the controls, a store would
  // write back a half-loaded step.
  if (form.TestList.list_index < 0 || form.StepLoading) return;
  const std::string& old = form.set.rows[static_cast<std::size_t>(row)];
  if (IsHeaderRow(old)) return;

  StepOptionFlags options;
  ReadChecks(options.call, form.ChkCall);
  ReadChecks(options.release, form.ChkRelease);
  ReadChecks(options.fail, form.OptFail);
  ReadChecks(options.meas, form.ChkMeas);
  ReadChecks(options.bcch, form.ChkBCCH);
  // Only the two-slot button is read; LoadStep always sets the one-slot button to its opposite.
  options.two_tx_slots = IsChecked(form.OptULSlot[kTwoTxSlots]);
  std::string flags = ComposeOptionFlags(options);

  // Most stores find the row unchanged: compare in place before assembling.
  StepRecordView view;
  view.name = form.TestName.text;
  view.flags = flags;
  for (std::size_t i = 0; i < view.settings.size(); ++i) view.settings[i] = form.TxtSetting[i].text;
  view.texts = form.CurrentStepTexts;
  if (RecordMatches(old, view)) return;

  // `flags` is moved only here, after the comparison above has used it.
  StepRecordParts parts;
  parts.name = form.TestName.text;
  parts.flags = std::move(flags);
  for (std::size_t i = 0; i < parts.settings.size(); ++i)
    parts.settings[i] = form.TxtSetting[i].text;
  parts.texts = form.CurrentStepTexts;
  // The modified mark is set before SetRowText, which also drops the scan results from this row
  // down and records the change in the row journal.
  form.set.modified = true;
  SetRowText(form, row, ComposeStepRecord(parts));
}

void LoadOptionControl(MainForm& form, OptionControl control, int i, std::string_view flags,
                       int position) {
  // Empty flags come from a header row, a row outside the list or an empty row; every option
  // control is then unchecked and disabled.
  const bool empty = flags.empty();
  const bool on = !empty && GetOptionFlag(flags, position);
  auto check = [&](CheckArray array) {
    SetCheck(form, array, i, on ? 1 : 0);
    Check(form, array, i).enabled = !empty;
  };
  const auto index = static_cast<std::size_t>(i);
  switch (control) {
    case OptionControl::kCall:
      check(CheckArray::kCall);
      break;
    case OptionControl::kRelease:
      check(CheckArray::kRelease);
      break;
    case OptionControl::kMeas:
      check(CheckArray::kMeas);
      break;
    case OptionControl::kBcch:
      check(CheckArray::kBcch);
      break;
    case OptionControl::kFail:
      SetOption(form, OptionArray::kFail, i, on);
      form.OptFail[index].enabled = !empty;
      break;
    case OptionControl::kULSlot:
      SetOption(form, OptionArray::kULSlot, i, on);
      form.OptULSlot[index].enabled = !empty;
      break;
  }
}

void LoadStep(MainForm& form, int row) {
  const auto [connection, in_coupler] = ConnectionInForce(form, row);
  // The row is read in place: nothing changes the rows while a step loads
  // (storing waits for StepLoading, the walks ignore it).
  std::string_view record;
  // An out-of-range index or a header row leaves `record` empty, and so does an empty step row;
  // all three give has_step false.
  if (row >= 0 && row < static_cast<int>(form.set.rows.size()) &&
      !IsHeaderRow(form.set.rows[static_cast<std::size_t>(row)])) {
    record = form.set.rows[static_cast<std::size_t>(row)];
  }
  const bool has_step = !record.empty();
  const StepRecordView parts = DecodeStepRecord(record);

  // From here until the end, StoreStep ignores the control changes this load makes.
  form.StepLoading = true;
  SetTestName(form, std::string(parts.name));
  form.TestName.enabled = has_step;
  const std::string_view flags = parts.flags;

  for (int i = 0; i < kCallCount; ++i) {
    LoadOptionControl(form, OptionControl::kCall, i, flags,
                      kCallFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kReleaseCount; ++i) {
    LoadOptionControl(form, OptionControl::kRelease, i, flags,
                      kReleaseFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kFailCount; ++i) {
    LoadOptionControl(form, OptionControl::kFail, i, flags,
                      kFailFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kMeasCount; ++i) {
    LoadOptionControl(form, OptionControl::kMeas, i, flags,
                      kMeasFlagPositions[static_cast<std::size_t>(i)]);
  }
  // Both uplink slot buttons take the same flag. The next line then sets the one-slot button to
  // the opposite of the two-slot button, so with empty flags the one-slot button ends up on,
  // though disabled.
  LoadOptionControl(form, OptionControl::kULSlot, kOneTxSlot, flags, kTxSlotFlagPosition);
  LoadOptionControl(form, OptionControl::kULSlot, kTwoTxSlots, flags, kTxSlotFlagPosition);
  SetOption(form, OptionArray::kULSlot, kOneTxSlot, !form.OptULSlot[kTwoTxSlots].value);

  ShowOptionsForConnection(form, connection);
  ApplyModelAvailability(form, form.set.model);

  // The BCCH boxes are loaded only when UpdateBcchFrame returns true; otherwise they keep their
  // state.
  if (UpdateBcchFrame(form)) {
    for (int i = 0; i < kBcchCount; ++i) {
      LoadOptionControl(form, OptionControl::kBcch, i, flags,
                        kBcchFlagPositions[static_cast<std::size_t>(i)]);
    }
  }
  // A BCCH box that keeps its value raises no click, so the channel rows are
  // rebuilt here: they never depend on the step shown before.
  RebuildChannelList(form);

  for (int i = 0; i < kSettingCount; ++i) {
    TextBox& box = form.TxtSetting[static_cast<std::size_t>(i)];
    box.text.assign(parts.settings[static_cast<std::size_t>(i)]);  // keeps the box's storage
    // Setting 6 stays disabled in a COUPLER group, even for a step.
    box.enabled = has_step && !(i == kSpareSetting6 && in_coupler);
  }
  // With no step shown, the texts of the step shown before are kept.
  if (has_step) form.CurrentStepTexts.assign(parts.texts);

  for (int k : {kTchChannels, kTchPowerLevels}) {
    MultiList& list = form.TCHList[static_cast<std::size_t>(k)];
    // This reads the text loaded into the setting box above, so the boxes must be filled first; "
    // 0 2 5 " selects the rows whose numbers are 0, 2 and 5.
    const std::array<bool, 32> named =
        TchListNumbers(form.TxtSetting[static_cast<std::size_t>(k)].text);
    for (int j = 0; j < static_cast<int>(list.items.size()); ++j) {
      const int number = TchRowToNumber(j);
      // A row whose number is 32 or more is never selected.
      SetTchSelected(form, k, j, number < 32 && named[static_cast<std::size_t>(number)]);
    }
    list.enabled = has_step;
  }

  // The GSM system frame belongs to the test set and the BCCH frame to
  // UpdateBcchFrame.
  for (int i = kFrameDisconnect; i <= kFrameUserQueries; ++i) {
    form.Frame[static_cast<std::size_t>(i)].enabled = has_step;
  }
  for (int i = kLabelTestName; i <= kLabelTchPowerLevels; ++i) {
    form.Label[static_cast<std::size_t>(i)].enabled = has_step;
  }
  form.BtnSettings[kBtnLimits].enabled = has_step;
  form.StepLoading = false;
}

void RebuildChannelList(MainForm& form) {
  const int system = form.set.system;
  // The other systems keep the rows their choice filled in (OptSystem_Click).
  if (system < kSystem850_900_1800Plus1900 || system > kSystem900_1800Plus850_1900) return;
  MultiList& list = form.TCHList[kTchChannels];
  // The selection of at most the first six rows is remembered. It is put back by position, not by
  // item text.
  std::array<bool, 6> was_selected{};
  for (std::size_t j = 0; j < was_selected.size() && j < list.selected.size(); ++j) {
    was_selected[j] = list.selected[j] != 0;
  }
  std::array<bool, kBcchCount> checked{};
  for (std::size_t i = 0; i < checked.size(); ++i) checked[i] = IsChecked(form.ChkBCCH[i]);
  // The nearest BCCH option above the selected row is handed to StepChannelRows as a callable.
  list.items = StepChannelRows(
      system, checked, [&form] { return NearestBcchOption(form, form.TestList.list_index - 1); });
  // Every new row starts unselected; then the remembered positions are selected again through
  // SetTchSelected.
  list.selected.assign(list.items.size(), 0);
  for (std::size_t j = 0; j < list.items.size() && j < was_selected.size(); ++j) {
    if (was_selected[j]) SetTchSelected(form, kTchChannels, static_cast<int>(j), true);
  }
}

}  // namespace t7366
