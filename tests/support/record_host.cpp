#include "support/record_host.h"

#include "model/band_plan.h"
#include "model/step_record.h"

namespace t7366::test {
namespace {

const std::string kEmpty;

template <std::size_t N>
void LoadFlags(std::array<bool, N>& controls, const std::array<int, N>& positions,
               std::string_view flags) {
  for (std::size_t i = 0; i < N; ++i) controls[i] = GetOptionFlag(flags, positions[i]);
}

}  // namespace

void RecordHost::SaveTestSetAs() {
  ++save_as_calls;
  if (!save_as_name.empty()) set_.file_name = save_as_name;
}

const std::string& RecordHost::RowText(int row) const {
  if (row < 0 || row >= RowCount()) return kEmpty;
  return set_.rows[static_cast<std::size_t>(row)];
}

const std::string& RecordHost::TxtSetting(int i) const {
  if (i < 0 || i >= kSettingCount) return kEmpty;
  return settings_[static_cast<std::size_t>(i)];
}

std::string RecordHost::ChkBCCHCaption(int i) const {
  return BcchCaption(set_.system, i);
}

std::string RecordHost::TchChannelRowText(int row) const {
  if (row < 0 || row >= TchChannelRowCount()) return {};
  return channel_rows_[static_cast<std::size_t>(row)];
}

void RecordHost::SelectRow(int row) {
  selected_row = row;
  const std::string& text = RowText(row);
  // A header loads as no step: every control empty, the texts kept.
  const std::string_view record = IsHeaderRow(text) ? std::string_view() : text;
  const StepRecordView parts = DecodeStepRecord(record);
  LoadFlags(call_, kCallFlagPositions, parts.flags);
  LoadFlags(release_, kReleaseFlagPositions, parts.flags);
  LoadFlags(meas_, kMeasFlagPositions, parts.flags);
  LoadFlags(fail_, kFailFlagPositions, parts.flags);
  two_slots_ = GetOptionFlag(parts.flags, kTxSlotFlagPosition);
  bool any_call = false;
  for (bool c : call_) any_call = any_call || c;
  // The BCCH options count only with a connect option.
  if (any_call) {
    LoadFlags(bcch_, kBcchFlagPositions, parts.flags);
  } else {
    bcch_.fill(false);
  }
  name_ = parts.name;
  for (std::size_t i = 0; i < settings_.size(); ++i) settings_[i] = parts.settings[i];
  if (!record.empty()) texts_ = parts.texts;
  channel_rows_ = StepChannelRows(set_.system, bcch_, [this, row] {
    for (int r = row - 1; r >= 0; --r) {
      const std::string_view flags = RecordFlags(RowText(r));
      for (int i = 0; i < kBcchCount; ++i) {
        if (GetOptionFlag(flags, kBcchFlagPositions[static_cast<std::size_t>(i)])) return i;
      }
    }
    return -1;
  });
}

MsgResult RecordHost::ShowMessage(const MessageBoxSpec& box) {
  messages.push_back(box);
  if (on_message) on_message(box);
  if (answers.empty()) return box.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kYes;
  const MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

bool RecordHost::ShowOutput(const std::string& path, bool listing, const std::string& note) {
  viewed.push_back(path);
  viewed_listing.push_back(listing);
  viewed_notes.push_back(note);
  return viewer_available;
}

}  // namespace t7366::test
