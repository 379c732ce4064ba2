#include "editor/step_transfer.h"

#include "editor/option_rules.h"
#include "editor/test_list.h"
#include "model/band_plan.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

bool IsChecked(const CheckBox& box) {
  return box.value == 1 || box.value == 2;
}

template <std::size_t N>
void AddCheckFlags(std::string& flags, const std::array<CheckBox, N>& boxes,
                   const std::array<int, N>& positions) {
  for (std::size_t i = 0; i < N; ++i) {
    if (IsChecked(boxes[i])) SetOptionFlag(flags, positions[i]);
  }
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
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - start < 3) {
      value = value * 10 + (text[end] - '0');
      ++end;
    }
    const std::size_t digits = end - start;
    const bool canonical = digits == 1 || (digits == 2 && text[start] != '0');
    if (canonical && end < text.size() && text[end] == ' ' && value < 32) {
      named[static_cast<std::size_t>(value)] = true;
    }
    i = start;  // the closing blank opens the next entry
  }
  return named;
}

}  // namespace

void StoreStep(MainForm& form, int row) {
  if (row < 0 || row >= static_cast<int>(form.set.rows.size())) return;
  if (form.TestList.list_index < 0 || form.StepLoading) return;
  const std::string& old = form.set.rows[static_cast<std::size_t>(row)];
  if (IsHeaderRow(old)) return;

  std::string flags;
  AddCheckFlags(flags, form.ChkCall, kCallFlagPositions);
  AddCheckFlags(flags, form.ChkRelease, kReleaseFlagPositions);
  for (std::size_t i = 0; i < form.OptFail.size(); ++i) {
    if (form.OptFail[i].value) SetOptionFlag(flags, kFailFlagPositions[i]);
  }
  AddCheckFlags(flags, form.ChkMeas, kMeasFlagPositions);
  AddCheckFlags(flags, form.ChkBCCH, kBcchFlagPositions);
  if (form.OptULSlot[1].value) SetOptionFlag(flags, kTxSlotFlagPosition);

  // Most stores find the row unchanged: compare in place before assembling.
  StepRecordView view;
  view.name = form.TestName.text;
  view.flags = flags;
  for (std::size_t i = 0; i < view.settings.size(); ++i) view.settings[i] = form.TxtSetting[i].text;
  view.texts = form.CurrentStepTexts;
  if (RecordMatches(old, view)) return;

  StepRecordParts parts;
  parts.name = form.TestName.text;
  parts.flags = std::move(flags);
  for (std::size_t i = 0; i < parts.settings.size(); ++i)
    parts.settings[i] = form.TxtSetting[i].text;
  parts.texts = form.CurrentStepTexts;
  form.set.modified = true;
  SetRowText(form, row, ComposeStepRecord(parts));
}

void LoadStepField(MainForm& form, FieldTarget target, int setting, const std::string& record,
                   std::size_t& cursor) {
  TextBox& box = target == FieldTarget::kTestName
                     ? form.TestName
                     : form.TxtSetting[static_cast<std::size_t>(setting)];
  auto set_text = [&](const std::string& text) {
    if (target == FieldTarget::kTestName) {
      SetTestName(form, text);
    } else {
      box.text = text;
    }
  };
  if (record.empty()) {
    set_text({});
    box.enabled = false;
    return;
  }
  box.enabled = true;
  // `cursor` is the 1-based position of the last separator taken, so the
  // field starts at the 0-based index `cursor`.
  if (cursor < record.size() && record[cursor] == kBullet) {
    set_text({});
    return;
  }
  const std::size_t end =
      cursor < record.size() ? record.find(kMiddleDot, cursor) : std::string::npos;
  if (end == std::string::npos) {
    // A record cut short: the missing field reads as empty rather than
    // keeping the text of the step shown before.
    set_text({});
    return;
  }
  std::string_view field = std::string_view(record).substr(cursor, end - cursor);
  if (field.ends_with(kFiveTabs)) field.remove_suffix(kFiveTabs.size());
  if (target == FieldTarget::kTestName) {
    SetTestName(form, std::string(field));
  } else {
    box.text.assign(field);  // keeps the box's storage from step to step
  }
  cursor = end + 1;
}

void LoadOptionControl(MainForm& form, OptionControl control, int i, std::string_view flags,
                       int position) {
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
  const std::string no_record;
  const std::string* source = &no_record;
  if (row >= 0 && row < static_cast<int>(form.set.rows.size()) &&
      !IsHeaderRow(form.set.rows[static_cast<std::size_t>(row)])) {
    source = &form.set.rows[static_cast<std::size_t>(row)];
  }
  const std::string& record = *source;
  const bool has_step = !record.empty();

  form.StepLoading = true;
  std::size_t cursor = 0;
  LoadStepField(form, FieldTarget::kTestName, 0, record, cursor);
  std::string flags;
  if (has_step) {
    const std::size_t bullet = record.find(kBullet, cursor);
    const std::size_t end = bullet == std::string::npos ? record.size() : bullet;
    flags = record.substr(cursor, end - cursor);
    cursor = end + 1;
  }

  for (int i = 0; i < 10; ++i) {
    LoadOptionControl(form, OptionControl::kCall, i, flags,
                      kCallFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 3; ++i) {
    LoadOptionControl(form, OptionControl::kRelease, i, flags,
                      kReleaseFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 3; ++i) {
    LoadOptionControl(form, OptionControl::kFail, i, flags,
                      kFailFlagPositions[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 18; ++i) {
    LoadOptionControl(form, OptionControl::kMeas, i, flags,
                      kMeasFlagPositions[static_cast<std::size_t>(i)]);
  }
  LoadOptionControl(form, OptionControl::kULSlot, 0, flags, kTxSlotFlagPosition);
  LoadOptionControl(form, OptionControl::kULSlot, 1, flags, kTxSlotFlagPosition);
  SetOption(form, OptionArray::kULSlot, 0, !form.OptULSlot[1].value);

  ShowOptionsForConnection(form, connection);
  ApplyModelAvailability(form, form.set.model);

  if (UpdateBcchFrame(form)) {
    for (int i = 0; i < 4; ++i) {
      LoadOptionControl(form, OptionControl::kBcch, i, flags,
                        kBcchFlagPositions[static_cast<std::size_t>(i)]);
    }
  }
  // A BCCH box that keeps its value raises no click, so the channel rows are
  // rebuilt here: they never depend on the step shown before.
  RebuildChannelList(form);

  for (int i = 0; i < 9; ++i) {
    LoadStepField(form, FieldTarget::kSetting, i, record, cursor);
    if (i == 6 && in_coupler) form.TxtSetting[6].enabled = false;
  }

  if (has_step) {
    const std::size_t from = cursor > 0 ? cursor - 1 : 0;
    const std::size_t bullet =
        from < record.size() ? record.find(kBullet, from) : std::string::npos;
    form.CurrentStepTexts.assign(
        record, bullet != std::string::npos ? bullet + 1 : std::min(cursor, record.size()));
  }

  for (int k : {3, 4}) {
    MultiList& list = form.TCHList[static_cast<std::size_t>(k)];
    const std::array<bool, 32> named =
        TchListNumbers(form.TxtSetting[static_cast<std::size_t>(k)].text);
    for (int j = 0; j < static_cast<int>(list.items.size()); ++j) {
      const int number = TchRowToNumber(j);
      SetTchSelected(form, k, j, number < 32 && named[static_cast<std::size_t>(number)]);
    }
    list.enabled = has_step;
  }

  for (int i = 1; i <= 6; ++i) form.Frame[static_cast<std::size_t>(i)].enabled = has_step;
  for (int i = 0; i <= 8; ++i) form.Label[static_cast<std::size_t>(i)].enabled = has_step;
  form.BtnSettings[0].enabled = has_step;
  form.StepLoading = false;
}

void RebuildChannelList(MainForm& form) {
  const int system = form.set.system;
  if (system < 6 || system > 8) return;
  MultiList& list = form.TCHList[3];
  std::array<bool, 6> was_selected{};
  for (std::size_t j = 0; j < was_selected.size() && j < list.selected.size(); ++j) {
    was_selected[j] = list.selected[j] != 0;
  }
  list.items.clear();
  list.selected.clear();

  auto for_band = [system](int bcch) {
    if (bcch == 2)
      return system == 8 ? ChannelVariant::kSecondBandPair : ChannelVariant::kSingleBand;
    if (bcch == 3) return ChannelVariant::kSecondBandPair;
    if (bcch == 0 || bcch == 1) return ChannelVariant::kFirstBandPair;
    return ChannelVariant::kNone;
  };
  ChannelVariant variant;
  if (form.ChkBCCH[2].value == 1) {
    variant = for_band(2);
  } else if (form.ChkBCCH[0].value == 1 || form.ChkBCCH[1].value == 1) {
    variant = ChannelVariant::kFirstBandPair;
  } else {
    variant = for_band(NearestBcchOption(form, form.TestList.list_index - 1));
  }
  list.items = VariantChannelRows(system, variant);
  list.selected.assign(list.items.size(), 0);
  for (std::size_t j = 0; j < list.items.size() && j < was_selected.size(); ++j) {
    if (was_selected[j]) SetTchSelected(form, 3, static_cast<int>(j), true);
  }
}

}  // namespace t7366
