#include "compare/step_fields.h"

#include <algorithm>
#include <array>
#include <span>

#include "model/step_options.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366 {
namespace {

// The check box arrays in the order their flags are stored.
constexpr std::array<std::span<const int>, 4> kCheckPositions = {
    kCallFlagPositions, kReleaseFlagPositions, kMeasFlagPositions, kBcchFlagPositions};

// The highest flag position any control uses, plus one.
constexpr int KnownPositionCount() {
  int count = kTxSlotFlagPosition + 1;
  for (const std::span<const int> positions : kCheckPositions) {
    for (const int p : positions) count = std::max(count, p + 1);
  }
  for (const int p : kFailFlagPositions) count = std::max(count, p + 1);
  return count;
}
constexpr int kKnownPositions = KnownPositionCount();

bool IsKnownPosition(int position) {
  if (OptionGroupOfPosition(position) >= 0) return true;
  for (const std::span<const int> positions : kCheckPositions) {
    if (std::find(positions.begin(), positions.end(), position) != positions.end()) return true;
  }
  return false;
}

bool OnlyFlagCharacters(std::string_view flags) {
  return std::all_of(flags.begin(), flags.end(), [](char c) { return c == '0' || c == '1'; });
}

// The option fields of two flag strings that differ (or, with the same
// flags on both sides, that are set), in the order of the arrays.
template <typename Visit>
void ForEachOptionField(std::string_view a, std::string_view b, Visit&& visit) {
  for (const std::span<const int> positions : kCheckPositions) {
    for (const int p : positions) visit(FieldRef{FieldKind::kOption, p});
  }
  visit(FieldRef{FieldKind::kOptionChoice, kGroupOnFail});
  visit(FieldRef{FieldKind::kOptionChoice, kGroupUplinkSlots});
  // Flags no control uses (written by hand or by a later version).
  const int longest = static_cast<int>(std::max(a.size(), b.size()));
  for (int p = kKnownPositions; p < longest; ++p) {
    if (!IsKnownPosition(p)) visit(FieldRef{FieldKind::kOption, p});
  }
}

// Calls visit(n, field) for each middle-dot terminated field of the texts.
template <typename Visit>
void ForEachTextField(std::string_view texts, Visit&& visit) {
  std::size_t start = 0;
  int n = 0;
  ForEachByte(texts, kMiddleDot, [&](std::size_t dot) {
    visit(++n, texts.substr(start, dot - start));
    start = dot + 1;
  });
}

// The fields of the texts, seen in place, with the rest after the last dot.
struct TextFields {
  std::vector<std::string_view> fields;
  std::string_view tail;
};

TextFields SplitTexts(std::string_view texts) {
  TextFields split;
  std::size_t end = 0;
  ForEachTextField(texts, [&](int, std::string_view field) {
    split.fields.push_back(field);
    end = static_cast<std::size_t>(field.data() - texts.data()) + field.size() + 1;
  });
  split.tail = texts.substr(end);
  return split;
}

}  // namespace

int OptionGroupOfPosition(int position) {
  if (position == kTxSlotFlagPosition) return kGroupUplinkSlots;
  for (const int p : kFailFlagPositions) {
    if (p == position) return kGroupOnFail;
  }
  return -1;
}

int OptionChoice(std::string_view flags, int group) {
  if (group == kGroupUplinkSlots) {
    return GetOptionFlag(flags, kTxSlotFlagPosition) ? kTwoTxSlots : kOneTxSlot;
  }
  for (int i = 0; i < kFailCount; ++i) {
    if (GetOptionFlag(flags, kFailFlagPositions[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

bool IsWholeRecord(std::string_view record) {
  const std::size_t dot = record.find(kMiddleDot);
  if (dot == std::string_view::npos || dot < kFiveTabs.size()) return false;
  const std::string_view name = record.substr(0, dot);
  if (!name.ends_with(kFiveTabs) || HoldsByte(name, kBullet)) return false;
  const std::size_t flags_end = record.find(kBullet, dot + 1);
  if (flags_end == std::string_view::npos) return false;
  if (!OnlyFlagCharacters(record.substr(dot + 1, flags_end - dot - 1))) return false;
  std::size_t cursor = flags_end + 1;
  // The new step record has no settings: its texts follow at once.
  if (cursor < record.size() && record[cursor] == kBullet) return true;
  for (int i = 0; i < kSettingCount; ++i) {
    const std::size_t end = record.find(kMiddleDot, cursor);
    if (end == std::string_view::npos) return false;
    if (record.substr(cursor, end - cursor).find(kBullet) != std::string_view::npos) return false;
    cursor = end + 1;
  }
  return cursor < record.size() && record[cursor] == kBullet;
}

std::string_view StepTextField(std::string_view texts, int n) {
  std::string_view found;
  if (n < 1) return found;
  std::size_t start = 0;
  int k = 0;
  for (std::size_t dot = texts.find(kMiddleDot); dot != std::string_view::npos;
       dot = texts.find(kMiddleDot, start)) {
    if (++k == n) return texts.substr(start, dot - start);
    start = dot + 1;
  }
  return found;
}

std::string_view StepTextTail(std::string_view texts) {
  const std::size_t last = texts.rfind(kMiddleDot);
  return last == std::string_view::npos ? texts : texts.substr(last + 1);
}

std::vector<FieldRef> ChangedFields(std::string_view old_record, std::string_view new_record) {
  std::vector<FieldRef> changed;
  if (old_record == new_record) return changed;
  if (!IsWholeRecord(old_record) || !IsWholeRecord(new_record)) {
    changed.push_back({FieldKind::kRecord, 0});
    return changed;
  }
  const StepRecordView a = DecodeStepRecord(old_record);
  const StepRecordView b = DecodeStepRecord(new_record);
  if (a.name != b.name) changed.push_back({FieldKind::kName, 0});
  if (a.flags != b.flags) {
    const std::size_t before = changed.size();
    ForEachOptionField(a.flags, b.flags, [&](FieldRef field) {
      const bool differs =
          field.kind == FieldKind::kOptionChoice
              ? OptionChoice(a.flags, field.index) != OptionChoice(b.flags, field.index)
              : GetOptionFlag(a.flags, field.index) != GetOptionFlag(b.flags, field.index);
      if (differs) changed.push_back(field);
    });
    // Flags that differ only in what no position reads (trailing "0"s, or
    // two "On Fail Goto" flags where one counts).
    if (changed.size() == before) changed.push_back({FieldKind::kFlags, 0});
  }
  for (int i = 0; i < kSettingCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (a.settings[at] != b.settings[at]) changed.push_back({FieldKind::kSetting, i});
  }
  if (a.texts != b.texts) {
    const TextFields ta = SplitTexts(a.texts);
    const TextFields tb = SplitTexts(b.texts);
    const std::size_t count = std::max(ta.fields.size(), tb.fields.size());
    for (std::size_t n = 0; n < count; ++n) {
      const std::string_view fa = n < ta.fields.size() ? ta.fields[n] : std::string_view();
      const std::string_view fb = n < tb.fields.size() ? tb.fields[n] : std::string_view();
      if (fa != fb) changed.push_back({FieldKind::kText, static_cast<int>(n) + 1});
    }
    if (ta.tail != tb.tail) changed.push_back({FieldKind::kTextTail, 0});
  }
  // Empty fields added or dropped at the end of the texts ("a·" and "a··")
  // read the same; the records still differ.
  if (changed.empty()) changed.push_back({FieldKind::kRecord, 0});
  return changed;
}

void ForEachSetField(std::string_view record, const std::function<void(FieldRef)>& field) {
  if (!IsWholeRecord(record)) {
    field({FieldKind::kRecord, 0});
    return;
  }
  const StepRecordView parts = DecodeStepRecord(record);
  ForEachOptionField(parts.flags, parts.flags, [&](FieldRef option) {
    bool set = GetOptionFlag(parts.flags, option.index);
    if (option.kind == FieldKind::kOptionChoice) {
      // "1 TX-Slot" is what a flag never set means: nothing to show.
      const int choice = OptionChoice(parts.flags, option.index);
      set = option.index == kGroupUplinkSlots ? choice == kTwoTxSlots : choice >= 0;
    }
    if (set) field(option);
  });
  for (int i = 0; i < kSettingCount; ++i) {
    if (!parts.settings[static_cast<std::size_t>(i)].empty()) field({FieldKind::kSetting, i});
  }
  ForEachTextField(parts.texts, [&](int n, std::string_view text) {
    if (!text.empty()) field({FieldKind::kText, n});
  });
  if (!StepTextTail(parts.texts).empty()) field({FieldKind::kTextTail, 0});
}

int DifferingParts(std::string_view a, std::string_view b) {
  const StepRecordView pa = DecodeStepRecord(a);
  const StepRecordView pb = DecodeStepRecord(b);
  int differing = (pa.flags != pb.flags) + (pa.texts != pb.texts);
  for (std::size_t i = 0; i < pa.settings.size(); ++i) {
    differing += pa.settings[i] != pb.settings[i];
  }
  return differing;
}

}  // namespace t7366
