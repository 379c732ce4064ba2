#include "compare/step_fields.h"

#include <algorithm>
#include <array>
#include <span>

#include "model/step_fields.h"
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

// How many parts a family's dialog shows in boxes of their own: up to the
// last part the table names.
int PartCount(const TextFieldFamily& family) {
  if (family.shape == TextFieldShape::kNumber) return 0;
  int count = 0;
  for (std::size_t i = 0; i < family.parts.size(); ++i) {
    if (!family.parts[i].empty()) count = static_cast<int>(i) + 1;
  }
  return count;
}

constexpr char kPartSeparator = '|';

// The parts of text field n that differ, or the whole field when none does
// (a trailing "|" that no part shows).
void AddTextChanges(int n, std::string_view a, std::string_view b, std::vector<FieldRef>& changed) {
  const TextParts pa = TextFieldParts(n, a);
  const TextParts pb = TextFieldParts(n, b);
  const std::size_t before = changed.size();
  for (int k = 0; k < pa.count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (pa.parts[at] != pb.parts[at]) changed.push_back({FieldKind::kText, n, k + 1});
  }
  if (changed.size() == before) changed.push_back({FieldKind::kText, n, 0});
}

}  // namespace

TextParts TextFieldParts(int number, std::string_view field) {
  TextParts split;
  const TextFieldInfo info = DescribeTextField(number);
  if (info.family == nullptr) return split;
  split.count = PartCount(*info.family);
  if (split.count == 0) return split;
  if (info.family->shape == TextFieldShape::kText) {
    // As the Text dialog reads it: without a "|" the whole is the text.
    const std::size_t bar = field.find(kPartSeparator);
    if (bar == std::string_view::npos) {
      split.parts[1] = field;
    } else {
      split.parts[0] = field.substr(0, bar);
      split.parts[1] = field.substr(bar + 1);
    }
    return split;
  }
  for (int k = 0; k + 1 < split.count; ++k) {
    const std::size_t bar = field.find(kPartSeparator);
    if (bar == std::string_view::npos) {
      split.parts[static_cast<std::size_t>(k)] = field;
      return split;
    }
    split.parts[static_cast<std::size_t>(k)] = field.substr(0, bar);
    field.remove_prefix(bar + 1);
  }
  split.parts[static_cast<std::size_t>(split.count - 1)] = field;
  return split;
}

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
      if (fa != fb) AddTextChanges(static_cast<int>(n) + 1, fa, fb, changed);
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
    if (text.empty()) return;
    const TextParts split = TextFieldParts(n, text);
    bool shown = false;
    for (int k = 0; k < split.count; ++k) {
      if (split.parts[static_cast<std::size_t>(k)].empty()) continue;
      field({FieldKind::kText, n, k + 1});
      shown = true;
    }
    if (!shown) field({FieldKind::kText, n, 0});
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
