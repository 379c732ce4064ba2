#include "record_host.h"

#include <optional>

#include "model/band_plan.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366::test {
namespace {

// Gives the reference-returning lookups something to return when the index is out of range.
const std::string kEmpty;

// The first BCCH option of a row's flags (none for headers and other rows).
std::optional<int> QueryBcchOption(std::string_view row) {
  const std::string_view flags = RecordFlags(row);
  // Scans the four BCCH positions in order, so the lowest set option wins. For example, a row with
  // options 1 and 2 set gives 1.
  for (int i = 0; i < 4; ++i) {
    if (GetOptionFlag(flags, kBcchFlagPositions[static_cast<std::size_t>(i)])) return i;
  }
  return std::nullopt;
}

// Box 2 maps to the second band pair on system 8 and to a single band on any other system. Box 3
// maps to the second band pair, and any other box (0 or 1) maps to the first band pair.
ChannelVariant VariantOfBox(int box, int system) {
  if (box == 2) return system == 8 ? ChannelVariant::kSecondBandPair : ChannelVariant::kSingleBand;
  if (box == 3) return ChannelVariant::kSecondBandPair;
  return ChannelVariant::kFirstBandPair;
}

}  // namespace

void RecordHost::SaveTestSetAs() {
  ++save_as_calls;
  // The call is counted either way. An empty save_as_name leaves the set's file name as it was.
  if (!save_as_name.empty()) set_.file_name = save_as_name;
}

const std::string& RecordHost::RowText(int row) const {
  // A negative or too-large row gives the shared empty string instead of indexing past the vector.
  if (row < 0 || row >= RowCount()) return kEmpty;
  return set_.rows[static_cast<std::size_t>(row)];
}

const std::string& RecordHost::TxtSetting(int i) const {
  // There are nine settings; any index outside 0..8 reads the shared empty string.
  if (i < 0 || i >= 9) return kEmpty;
  return settings_[static_cast<std::size_t>(i)];
}

std::string RecordHost::ChkBCCHCaption(int i) const {
  return BcchCaption(set_.system, i);
}

std::string RecordHost::TchChannelRowText(int row) const {
  // Returns by value, so the out-of-range case can return a temporary empty string.
  if (row < 0 || row >= TchChannelRowCount()) return {};
  return channel_rows_[static_cast<std::size_t>(row)];
}

void RecordHost::SelectRow(int row) {
  // The requested index is kept even when out of range. In that case RowText returns empty, and
  // the row decodes like a header.
  selected_row = row;
  const std::string& record = RowText(row);
  // Out-of-range and header rows get an empty flag view and skip the name, settings and texts
  // parsing below.
  const bool empty = record.empty() || IsHeaderRow(record);
  const std::string_view flags = empty ? std::string_view() : RecordFlags(record);
  // Reads control i from positions[i]. Each position table must therefore hold at least as many
  // entries as its array: 10 call, 3 release, 18 meas, 3 fail, 4 BCCH.
  const auto load = [&](auto& controls, const auto& positions) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      controls[i] = GetOptionFlag(flags, positions[i]);
    }
  };
  load(call_, kCallFlagPositions);
  load(release_, kReleaseFlagPositions);
  load(meas_, kMeasFlagPositions);
  load(fail_, kFailFlagPositions);
  two_slots_ = GetOptionFlag(flags, kTxSlotFlagPosition);
  bool any_call = false;
  for (bool c : call_) any_call = any_call || c;
  // BCCH options count only when at least one call option is set. Otherwise they are cleared,
  // which sends FillChannelRows to search the earlier rows.
  if (any_call) {
    load(bcch_, kBcchFlagPositions);
  } else {
    bcch_.fill(false);
  }
  // Settings and name are reset so a header row shows none of the previous row's values. texts_ is
  // only assigned further down, when a second bullet is found.
  for (auto& s : settings_) s.clear();
  name_.clear();
  if (!empty) {
    // The name is everything before the first middle dot, or the whole record when there is none,
    // because substr with npos takes the rest. One five-tab run is then removed from it.
    const std::size_t dot = record.find(kMiddleDot);
    name_ = record.substr(0, dot);
    if (const std::size_t tabs = name_.find(kFiveTabs); tabs != std::string::npos) {
      name_.erase(tabs, kFiveTabs.size());
    }
    // The settings section runs from the first bullet at or after that dot up to the next bullet
    // or the record end. Each setting must end with a middle dot. For example, "a·b·c" fills
    // settings 0 and 1 with "a" and "b", drops "c", and leaves the other seven empty.
    const std::size_t first_bullet = record.find(kBullet, dot == std::string::npos ? 0 : dot);
    if (first_bullet != std::string::npos) {
      const std::size_t second_bullet = record.find(kBullet, first_bullet + 1);
      const std::string_view section = std::string_view(record).substr(
          first_bullet + 1, second_bullet == std::string::npos ? std::string::npos
                                                               : second_bullet - first_bullet - 1);
      std::size_t start = 0;
      for (auto& s : settings_) {
        const std::size_t end = section.find(kMiddleDot, start);
        if (end == std::string_view::npos) break;
        s = section.substr(start, end - start);
        start = end + 1;
      }
      // The step texts are everything after the second bullet.
      if (second_bullet != std::string::npos) texts_ = record.substr(second_bullet + 1);
    }
  }
  // This runs last because the channel rows depend on the bcch_ values set above.
  FillChannelRows(row);
}

void RecordHost::FillChannelRows(int row) {
  const int system = set_.system;
  // Systems outside 6..8 get their fixed rows whatever the flags say.
  if (system < 6 || system > 8) {
    channel_rows_ = FixedChannelRows(system);
    return;
  }
  std::optional<int> box;
  // Option 2 takes precedence over options 0 and 1. A row whose only BCCH option is 3 falls
  // through to the backward search.
  if (bcch_[2]) {
    box = 2;
  } else if (bcch_[0] || bcch_[1]) {
    box = 0;
  } else {
    // Walks back from the previous row and stops at the first row with any BCCH option, whether or
    // not that row has a call option. For example, if row 3 has option 3 and row 4 has none, row 5
    // gets the second band pair. If no earlier row has an option, the channel rows end up empty.
    for (int r = row - 1; r >= 0 && !box; --r) box = QueryBcchOption(RowText(r));
  }
  channel_rows_ =
      box ? VariantChannelRows(system, VariantOfBox(*box, system)) : std::vector<std::string>();
}

// Records the box and lets on_message act while it is "open". It then returns the next queued
// answer; with an empty queue it returns OK for OK-only boxes and Yes for any other.
MsgResult RecordHost::ShowMessage(const MessageBoxSpec& box) {
  messages.push_back(box);
  if (on_message) on_message(box);
  if (answers.empty()) return box.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kYes;
  const MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

// Records the path and reports success only when viewer_available is set.
bool RecordHost::StartViewer(const std::string& path) {
  viewed.push_back(path);
  return viewer_available;
}

}  // namespace t7366::test
