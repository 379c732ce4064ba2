/*
 * Implements RecordHost's out-of-line members. Row, setting and channel-row lookups return an
 * empty string for any index outside their range. SaveTestSetAs counts its calls and renames the
 * set. SelectRow loads one row's record into the option, setting, name and text fields that the
 * Chk/Opt/Txt getters read. ShowMessage and ShowOutput record every call and answer from the
 * test's queue or flags.
 */
#include "support/record_host.h"

#include "model/band_plan.h"
#include "model/step_record.h"

namespace t7366::test {
namespace {

// RowText and TxtSetting return const references, so a bad index needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

void RecordHost::SaveTestSetAs() {
  ++save_as_calls;
  // An empty save_as_name only counts the call; the set keeps its file name.
  if (!save_as_name.empty()) set_.file_name = save_as_name;
}

const std::string& RecordHost::RowText(int row) const {
  // Both ends are checked: row -1, or row 3 of a three-row set, gives kEmpty.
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
  const StepOptionFlags options = DecodeOptionFlags(parts.flags);
  call_ = options.call;
  release_ = options.release;
  meas_ = options.meas;
  fail_ = options.fail;
  two_slots_ = options.two_tx_slots;
  bool any_call = false;
  for (bool c : call_) any_call = any_call || c;
  // The BCCH options count only with a connect option.
  bcch_ = options.bcch;
  if (!any_call) bcch_.fill(false);
  name_ = parts.name;
  for (std::size_t i = 0; i < settings_.size(); ++i) settings_[i] = parts.settings[i];
  if (!record.empty()) texts_ = parts.texts;
  // The callback walks back from the row above the selected one and returns the BCCH option of the
  // nearest earlier row that has one (a non-negative value), or -1 if no earlier row has one.
  channel_rows_ = StepChannelRows(set_.system, bcch_, [this, row] {
    for (int r = row - 1; r >= 0; --r) {
      const int option = RecordBcchOption(RowText(r));
      if (option >= 0) return option;
    }
    return -1;
  });
}

MsgResult RecordHost::ShowMessage(const MessageBoxSpec& box) {
  messages.push_back(box);
  if (on_message) on_message(box);
  // on_message has already run by now. With no queued answer, a box offering only OK gets kOk and
  // any other button set gets kYes.
  if (answers.empty()) return box.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kYes;
  const MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

bool RecordHost::ShowOutput(const std::string& path, bool listing, const std::string& note) {
  viewed.push_back(path);
  viewed_listing.push_back(listing);
  viewed_notes.push_back(note);
  // The three vectors grow together, so index n of each describes the same call.
  return viewer_available;
}

}  // namespace t7366::test
